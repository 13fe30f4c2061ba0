/*
 * Moves a target up and down from a swipe detector's events. OnDown stops a running tween and
 * allows the glide, OnSwipe adds each step without a limit, OnUp either starts the snap or lets
 * the glide go on, and OnSlowdown applies the glide steps. The _needSlowdown flag carries that
 * choice from one handler to the next. The performer raises its own down, swipe and up events
 * after its own work, so swipe listeners find the target already moved.
 */
#include "meta/scenes/ScrollTargetPerformer.h"

#include "actors/base/PointerDetectors.h"

#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Screen.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/RectTransform.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kSnapSeconds = 0.2f;
}

void ScrollTargetPerformer::Activate()
{
    Deactivate();
    KillTweens();
    _needSlowdown = false;
    SwipeYDetector* detector = swipeYDetector.Get();
    // Without a detector the performer stays unsubscribed, and none of the handlers below will
    // run.
    if (detector == nullptr)
        return;
    detector->Activate();
    _down = detector->EventDown.Subscribe(this, [this] { OnDown(); });
    _swipe = detector->EventSwipe.Subscribe(this, [this](float aDelta) { OnSwipe(aDelta); });
    _up = detector->EventUp.Subscribe(this, [this] { OnUp(); });
    _slow = detector->EventSlowdown.Subscribe(this, [this](float aDelta) { OnSlowdown(aDelta); });
    _subscribed = true;
}

void ScrollTargetPerformer::Deactivate()
{
    if (SwipeYDetector* detector = swipeYDetector.Get())
    {
        detector->Deactivate();
        // The ids belong to the last Activate. The flag keeps a repeated Deactivate, or one before
        // the first Activate, from passing old or zero ids to the events.
        if (_subscribed)
        {
            detector->EventDown.Unsubscribe(_down);
            detector->EventSwipe.Unsubscribe(_swipe);
            detector->EventUp.Unsubscribe(_up);
            detector->EventSlowdown.Unsubscribe(_slow);
        }
    }
    _subscribed = false;
    KillTweens();
    _needSlowdown = false;
}

void ScrollTargetPerformer::OnDestroy()
{
    Deactivate();
}

// On a screen 1920 pixels high, a step of 0.1 moves a canvas target by 192. A target without a
// RectTransform, a detector that reports pixels, or a screen height of 0 gives a factor of 1.
float ScrollTargetPerformer::Scale() const
{
    const SwipeYDetector* detector = swipeYDetector.Get();
    const platform::Transform* moved = target.Get();
    const bool screenHeights = detector != nullptr && detector->allowScreenHeight && platform::Screen::height() > 0;
    const bool onCanvas = moved != nullptr && moved->gameObject().GetComponent<platform::RectTransform>() != nullptr;
    return screenHeights && onCanvas ? static_cast<float>(platform::Screen::height()) : 1.0f;
}

void ScrollTargetPerformer::KillTweens()
{
    // Works by target and not by a stored tween, so a move that another class started on the same
    // transform stops too.
    if (platform::Transform* moved = target.Get())
        platform::Tweens::Kill(moved);
}

void ScrollTargetPerformer::MoveTo(float aY)
{
    platform::Transform* moved = target.Get();
    // Lock holds the target still against swipe and glide steps, but OnSwipe goes on adding up the
    // distance and raising its event.
    if (moved == nullptr || Lock)
        return;
    platform::Vector3 position = moved->position();
    position.y = aY;
    moved->SetPosition(position);
}

void ScrollTargetPerformer::OnDown()
{
    KillTweens();
    _needSlowdown = true;
    _distSwipeMoved = 0.0f;
    EventDown.Raise();
}

void ScrollTargetPerformer::OnSwipe(float aDeltaY)
{
    if (const platform::Transform* moved = target.Get())
        MoveTo(moved->position().y + aDeltaY * Scale());
    // Adds sizes without sign: 0.1 up and 0.1 back down counts as 0.2, although the target is
    // where it began.
    _distSwipeMoved += std::fabs(aDeltaY);
    EventSwipe.Raise(aDeltaY, _distSwipeMoved);
}

void ScrollTargetPerformer::OnUp()
{
    // Cleared before EventUp is raised, so a listener that needs the distance on release has to
    // keep it from EventSwipe.
    _distSwipeMoved = 0.0f;
    KillTweens();
    if (platform::Transform* moved = target.Get())
    {
        const float y = moved->position().y;
        const float low = ClampYPosition.x;
        const float high = ClampYPosition.y;
        // With a range of -500 to 0, a release at 30 snaps to 0 and one at -620 to -500; at -200
        // no tween starts and the glide stays allowed.
        if (y > high || y < low)
        {
            platform::DoMoveY(*moved, y > high ? high : low, kSnapSeconds);
            // Glide steps would otherwise pull at the same y while the snap runs.
            _needSlowdown = false;
        }
    }
    EventUp.Raise();
}

void ScrollTargetPerformer::OnSlowdown(float aDeltaY)
{
    if (!_needSlowdown)
        return;
    if (const platform::Transform* moved = target.Get())
    {
        // std::clamp requires its lower bound not to exceed the upper one; sorting the two ends
        // keeps that true for a range given in reverse.
        const float low = std::min(ClampYPosition.x, ClampYPosition.y);
        const float high = std::max(ClampYPosition.x, ClampYPosition.y);
        MoveTo(std::clamp(moved->position().y + aDeltaY * Scale(), low, high));
    }
}

// ClampYPosition is not visited: the range depends on the content and is set from code.
void ScrollTargetPerformer::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("swipeYDetector", swipeYDetector);
    aVisitor.Field("target", target);
    aVisitor.Field("Lock", Lock);
}
