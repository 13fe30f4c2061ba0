// MoveRigidbody: a platform that a tap (or MoveOnStart) sets moving between way points, pausing
// EdgesDelay at each, and that turns back at its guard triggers (the TriggerEnterEvents under its parent).
// A bounce keeps the usual speed: the return leg lasts dist(platform, new target) x DurationMove /
// dist(first two way points), in the x-y plane. Guards are ignored TriggerDelay s after a bounce, and
// for bodies that carry MarkerIgnorPlatformTiggered or a tag in ListIgnorTagTriggered. Stop (at a level's
// end) halts the leg where it is; a pause already waiting at a way point is cancelled too.
#pragma once

#include "actors/base/ISpeedDetectItem.h"
#include "actors/base/ITapAction.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/tween/Ease.h>
#include <platform/tween/Tween.h>

#include <functional>
#include <string>
#include <vector>

namespace platform
{
class Collider;
class Rigidbody;
class Transform;
} // namespace platform

class TriggerEnterEvent;

// The direction arrows of a platform (drawn by the shooting props' arrows when a level has them).
class IArrowControl
{
public:
    virtual ~IArrowControl() = default;
    virtual void Init() = 0;
    virtual void FlashFirst() = 0;
    virtual void FlashSecond() = 0;
    virtual void LightFirst() = 0;
    virtual void LightSecond() = 0;
};

class MoveRigidbody : public platform::Behaviour, public ITapAction, public ISpeedDetectItem
{
public:
    // ---- editor fields ----
    platform::Ref<platform::Rigidbody> Body;
    float StartDurationMove = 0.0f;
    float DurationMove = 0.5f;
    float EdgesDelay = 0.1f;
    platform::Ease Ease = platform::Ease::Linear;
    std::vector<platform::Ref<platform::Transform>> Targets;
    bool MoveOnStart = false;
    bool Loop = false;
    float TriggerDelay = 2.0f;
    bool NeedTriggered = true;
    std::vector<std::string> ListIgnorTagTriggered;
    bool IgnorTestSpeed = false;

    // ITapAction
    platform::Event<bool>& EventWakeuped() override { return _eventWakeuped; }
    void Init() override;
    void OnTapDown() override;
    bool GetIsStartAction() const override { return _hasStarted; }
    bool AllowWakeup() const override { return _allowWakeup; }
    void SetAllowWakeup(bool aAllow) override { _allowWakeup = aAllow; }
    // ISpeedDetectItem
    float GetVelocity() const override;
    bool IsIgnorTestSpeed() const override { return IgnorTestSpeed; }

    void StartMove(bool aWithSound);
    void Stop();
    MoveRigidbody& OnOver(std::function<void()> aCallback);

    int TargetIndex() const { return _indPoint; }
    float CurrentMoveDuration() const { return _curMoveDelay; }
    bool GuardsArmed() const { return _testTrigger; }

    void OnMouseDown() override;
    void OnMouseUp() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void LegStep();
    void OnGuard(platform::Collider* aOther);
    void LightArrow();

    platform::Event<bool> _eventWakeuped;
    std::vector<platform::Ref<TriggerEnterEvent>> _triggersTestList;
    platform::Ref<IArrowControl> _arrowControl;
    platform::Tween _leg;
    platform::RoutineHandle _edgePause;
    std::function<void()> _callbackOnOver;
    float _curMoveDelay = 0.0f;
    float _distBtwTargets = 0.0f;
    int _indPoint = 0;
    bool _hasStarted = false;
    bool _testTrigger = false;
    bool _hasMouseDown = false;
    bool _allowWakeup = false;
};
