// FlyingCoin: one coin of the template coin flight. Spawn puts it at a start point; it waits its delay
// (invisible), pops out to a random point around the start along spawnCurve, waits there, then flies to
// the target along flyCurve and finishes. Positions are local to the coin container. Its object carries a
// ZilEntity: the coin is in the engine's coin family while it flies. Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/anim/AnimationCurve.h>
#include <platform/tween/Tween.h>

class FlyingCoin : public UIElement
{
public:
    enum class State
    {
        Delay = 0,
        Spawn = 1,
        Wait = 2,
        Fly = 3,
        Finish = 4,
    };

    // ---- editor fields ----
    platform::Vector2 randomScale{0.5f, 1.0f};
    float spawnDelay = 0.15f;
    float spawnRandomness = 0.1f;
    float spawnAngle = 360.0f;
    platform::Vector2 spawnDistance{5.0f, 20.0f};
    float spawnDuration = 1.0f;
    platform::AnimationCurve spawnCurve;
    float waitTime = 0.25f;
    float waitTimeRandomness = 0.2f;
    float flyingDuration = 5.0f;
    platform::AnimationCurve flyCurve;

    bool IsFree = true;
    State CurrentState = State::Delay;
    State PrevState = State::Delay;

    void Spawn(const platform::Vector3& aPosition, const platform::Vector3& aTarget);
    void UpdateLogic(float aDeltaTime);
    void Free();
    platform::Vector3 WaitPlace() const { return _waitPlace; }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Place(const platform::Vector3& aFrom, const platform::Vector3& aTo, float aProgress);

    float _delay = 0.0f, _waitTime = 0.0f, _spawnTime = 0.0f, _flyTime = 0.0f;
    platform::Vector3 _initialPos{0.0f}, _targetPlace{0.0f}, _waitPlace{0.0f};
    platform::Tween _tweenAlpha;
};
