/*
 * Drives a body along its way points one tween at a time, with a pause after each leg. LegStep is
 * the hub: it starts the leg to _indPoint, and that leg's completion advances the index and
 * schedules the next LegStep. StartMove enters this chain from a tap or from Init, and OnGuard
 * redirects it by changing the index and duration before calling LegStep again. _curMoveDelay
 * carries the duration of the coming leg between them. Guards and arrows have no effect until Init
 * has found them.
 */
#include "actors/movers/MoveRigidbody.h"

#include "actors/base/ActorServices.h"
#include "actors/base/EaseField.h"
#include "actors/base/MarkerIgnorPlatformTiggered.h"
#include "actors/base/Triggers.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Rigidbody.h>
#include <platform/tween/TweenShortcuts.h>

#include <algorithm>

using namespace platform;

namespace
{
float PlaneDistance(const Vector3& a, const Vector3& b)
{
    return glm::length(Vector2(a.x - b.x, a.y - b.y));
}
} // namespace

void MoveRigidbody::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Body", Body);
    aVisitor.Field("StartDurationMove", StartDurationMove);
    aVisitor.Field("DurationMove", DurationMove);
    aVisitor.Field("EdgesDelay", EdgesDelay);
    ActorFields::Ease(aVisitor, "Ease", Ease);
    aVisitor.Field("Targets", Targets);
    aVisitor.Field("MoveOnStart", MoveOnStart);
    aVisitor.Field("Loop", Loop);
    aVisitor.Field("TriggerDelay", TriggerDelay);
    aVisitor.Field("NeedTriggered", NeedTriggered);
    aVisitor.Field("ListIgnorTagTriggered", ListIgnorTagTriggered);
    aVisitor.Field("IgnorTestSpeed", IgnorTestSpeed);
}

void MoveRigidbody::Init()
{
    _triggersTestList.clear();
    Transform* parent = transform().parent();
    GameObject& scope = parent ? parent->gameObject() : gameObject();
    for (TriggerEnterEvent* guard : scope.GetComponentsInChildren<TriggerEnterEvent>())
        _triggersTestList.emplace_back(guard);

    _arrowControl.Reset(GetComponentInChildren<IArrowControl>());
    if (IArrowControl* arrows = _arrowControl.Get())
    {
        arrows->Init();
        if (_indPoint == 0)
            arrows->FlashFirst();
        else
            arrows->FlashSecond();
    }

    // The first leg has its own duration; the completion of a leg switches to DurationMove.
    _curMoveDelay = StartDurationMove;
    // Stays 0 with fewer than two way points or when the first two coincide; OnGuard then leaves
    // the duration alone instead of dividing by it.
    _distBtwTargets = 0.0f;
    if (Targets.size() >= 2 && Targets[0] && Targets[1])
        _distBtwTargets = PlaneDistance(Targets[0]->position(), Targets[1]->position());

    for (const Ref<TriggerEnterEvent>& guard : _triggersTestList)
        if (TriggerEnterEvent* g = guard.Get())
            g->EventTriggerEnter.Subscribe(this, [this](Collider* aOther) { OnGuard(aOther); });

    // Comes after the set-up, because StartMove launches the first leg at once with _curMoveDelay.
    if (MoveOnStart)
        StartMove(false);
}

void MoveRigidbody::OnTapDown()
{
    if (_allowWakeup)
        _hasMouseDown = true;
}

void MoveRigidbody::OnMouseDown()
{
    OnTapDown();
}

void MoveRigidbody::OnMouseUp()
{
    // A release counts only if its press was also taken while wake-up was allowed.
    if (!_allowWakeup || !_hasMouseDown)
        return;
    _hasMouseDown = false;
    StartMove(true);
}

void MoveRigidbody::StartMove(bool aWithSound)
{
    // Nothing sets _hasStarted back, so later taps neither start a second chain nor raise the
    // event again.
    if (_hasStarted)
        return;
    _hasStarted = true;
    _testTrigger = true;
    LightArrow();
    LegStep();
    _eventWakeuped.Raise(aWithSound);
}

void MoveRigidbody::LegStep()
{
    // OnGuard can call in the middle of a leg or a pause. Both are cancelled first, or the old
    // chain would go on beside the new one.
    _leg.Kill();
    StopRoutine(_edgePause);
    _edgePause = {};
    Rigidbody* body = Body.Get();
    if (body && _indPoint < static_cast<int>(Targets.size()))
    {
        Transform* target = Targets[static_cast<size_t>(_indPoint)].Get();
        // An empty way point becomes a leg to the body's own position: it stays put for the
        // duration and the chain goes on.
        const Vector3 end = target ? target->position() : body->position();
        _leg = DoMove(*body, end, _curMoveDelay).SetEase(Ease).SetUpdate(UpdateType::Fixed).OnComplete(
            [self = Ref<MoveRigidbody>(this)] {
                MoveRigidbody* platform = self.Get();
                if (!platform)
                    return;
                platform->_curMoveDelay = platform->DurationMove;
                ++platform->_indPoint;
                platform->_edgePause =
                    ActorServices::DelaySeconds(*platform, platform->EdgesDelay, [platform] { platform->LegStep(); });
            });
    }
    else if (body)
    {
        // Reached once the index has passed the last way point. With Loop the body rests there for
        // two pauses, 0.2 s by default: one EdgesDelay led here and another precedes the leg to
        // the first point. Without Loop the chain ends and the callback is told.
        _indPoint = 0;
        if (Loop)
            _edgePause = ActorServices::DelaySeconds(*this, EdgesDelay, [this] { LegStep(); });
        else if (_callbackOnOver)
            _callbackOnOver();
    }
    LightArrow();
}

void MoveRigidbody::LightArrow()
{
    if (IArrowControl* arrows = _arrowControl.Get())
    {
        if (_indPoint == 0)
            arrows->LightFirst();
        else
            arrows->LightSecond();
    }
}

void MoveRigidbody::OnGuard(Collider* aOther)
{
    if (!_hasStarted || !_testTrigger || !NeedTriggered || !aOther)
        return;
    GameObject& other = aOther->gameObject();
    if (other.GetComponent<MarkerIgnorPlatformTiggered>())
        return;
    if (std::find(ListIgnorTagTriggered.begin(), ListIgnorTagTriggered.end(), other.tag()) !=
        ListIgnorTagTriggered.end())
        return;
    _testTrigger = false;
    // Turns back to the previous way point: 2 becomes 1 and 1 becomes 0, while 0 has none before
    // it and goes to 1.
    _indPoint = _indPoint == 0 ? 1 : _indPoint - 1;
    Transform* target =
        _indPoint < static_cast<int>(Targets.size()) ? Targets[static_cast<size_t>(_indPoint)].Get() : nullptr;
    Rigidbody* body = Body.Get();
    // With way points 4 apart, DurationMove 0.5 and the platform 1 away from its new target, the
    // leg lasts 1 * 0.5 / 4 = 0.125 s.
    if (target && body && _distBtwTargets > 0.0f)
        _curMoveDelay = PlaneDistance(body->position(), target->position()) * DurationMove / _distBtwTargets;
    LegStep();
    ActorServices::DelaySeconds(*this, TriggerDelay, [this] { _testTrigger = true; });
}

void MoveRigidbody::Stop()
{
    _leg.Kill();
    StopRoutine(_edgePause);
    _edgePause = {};
    if (IArrowControl* arrows = _arrowControl.Get())
    {
        if (_indPoint == 0)
            arrows->FlashFirst();
        else
            arrows->FlashSecond();
    }
}

MoveRigidbody& MoveRigidbody::OnOver(std::function<void()> aCallback)
{
    _callbackOnOver = std::move(aCallback);
    return *this;
}

float MoveRigidbody::GetVelocity() const
{
    const Rigidbody* body = Body.Get();
    return body ? glm::length(body->velocity()) : 0.0f;
}
