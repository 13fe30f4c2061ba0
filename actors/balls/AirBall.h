// The air-ball levels: balls of the tubes led into a balloon that swallows them, grows a little with each
// and counts down the number on it. The controller wins the level at zero, switches the tubes and cups off
// a pause after the first ball, and fails the level once no ball has come for FailWaitFrames steps after it.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

namespace platform
{
class Collider;
class Text;
} // namespace platform
class MoveUpPerformer;

class AirBall : public platform::Behaviour
{
public:
    platform::Event<> EventFirstTriggered;
    platform::Event<> EventTriggered;
    platform::Event<> EventFull;

    float koefScale = 0.01f;
    int CountNeed = 50;
    bool ShowOverCount = true;
    platform::Ref<platform::Transform> Balloon;
    platform::Ref<platform::Text> CountText;

    int Counter() const { return _counter; }
    bool HasTriggered() const { return _hasTriggered; }

    void StartMoveUp();

    void Start() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ShowCount();

    platform::Ref<MoveUpPerformer> _moveUpPerformer;
    int _counter = 0;
    bool _hasTriggered = false;
};

class AirBallController : public ActiveObject
{
public:
    int FailWaitFrames = 120;
    float DelayAllDeactivate = 0.0f;

    bool IsWaitingFail() const { return _startWaitFail; }
    int FailWaitCounter() const { return _failWaitCounter; }

    void Activate() override;
    void StartAiballUp();

    void FixedUpdate() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnFirst();
    void Unsubscribe();
    void SwitchTubesOff();

    platform::Ref<AirBall> _airBall;
    bool _startWaitFail = false;
    int _failWaitCounter = 0;
};
