// ScrollTargetPerformer: turns a SwipeYDetector's vertical swipes into a vertical scroll of `target`.
// While the finger is down the target follows freely (it may be dragged past either end); on release
// outside [ClampYPosition.x, ClampYPosition.y] it snaps back to the nearer end over 0.2 s and the glide
// is dropped, inside it the detector's glide steps move it on, clamped to the range. x and z never change.
//
// Units: EventSwipe's step and distance are the detector's (screen heights with allowScreenHeight, else
// pixels). The target's y and the range are world y; a target on a canvas has its world y in screen
// pixels, so a step in screen heights moves it by that many screen heights of pixels.
// Activate subscribes once (it deactivates first); Deactivate unsubscribes and stops the snap. Main thread.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

namespace platform
{
class Transform;
}
class SwipeYDetector;

class ScrollTargetPerformer : public ActiveObject
{
public:
    // (step, distance moved since the finger went down), both in the detector's units.
    platform::Event<float, float> EventSwipe;
    platform::Event<> EventUp;
    platform::Event<> EventDown;

    platform::Ref<::SwipeYDetector> swipeYDetector;
    platform::Ref<platform::Transform> target;
    bool Lock = false;
    // x: lowest y, y: highest y.
    platform::Vector2 ClampYPosition{0.0f, 0.0f};

    void SetClampForPositions(float aMinY, float aMaxY) { ClampYPosition = {aMinY, aMaxY}; }

    void Activate() override;
    void Deactivate() override;

    float DistSwipeMoved() const { return _distSwipeMoved; }

    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnDown();
    void OnSwipe(float aDeltaY);
    void OnUp();
    void OnSlowdown(float aDeltaY);
    void MoveTo(float aY);
    void KillTweens();
    // World y per detector unit.
    float Scale() const;

    float _distSwipeMoved = 0.0f;
    bool _needSlowdown = false;
    bool _subscribed = false;
    platform::EventSubscription _down = 0, _swipe = 0, _up = 0, _slow = 0;
};
