// Pointer input turned into events (the pointer is the left mouse button or the first touch, in screen
// pixels with y up).
//   TouchDetector: a touch panel of the in-level interface; forwards the UI's presses and releases on it
//     while active (inactive until something activates it; nothing is replayed).
//   MouseTrigger: forwards the press on its object's collider and the release of that press.
//   SwipeYDetector: while active, each frame one of: the press (EventDown; no swipe that frame), the held
//     pointer's vertical delta (EventSwipe; over the screen height with allowScreenHeight), the release
//     (EventUp), or after release the last delta times SlowDownKoeffOnUp (EventSlowdown) until it is 0.
//     A factor of 1 or more would never end, so it counts as 0 (one EventSlowdown(0), then quiet).
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/ui/PointerEvents.h>

class TouchDetector : public ActiveObject, public platform::IPointerDownHandler, public platform::IPointerUpHandler
{
public:
    using TouchPanelDelegate = void (*)();

    platform::Event<platform::PointerEventData&> EventPointerDown;
    platform::Event<platform::PointerEventData&> EventPointerUp;

    void OnPointerDown(platform::PointerEventData& aEvent) override;
    void OnPointerUp(platform::PointerEventData& aEvent) override;
};

class MouseTrigger : public platform::Behaviour
{
public:
    platform::Event<> EventOnMouseDown;
    platform::Event<> EventOnMouseUp;

    void OnMouseDown() override;
    void OnMouseUp() override;
};

class SwipeYDetector : public ActiveObject
{
public:
    platform::Event<float> EventSwipe;
    platform::Event<float> EventSlowdown;
    platform::Event<> EventDown;
    platform::Event<> EventUp;

    // ---- editor fields ----
    bool allowScreenHeight = false;
    float SlowDownKoeffOnUp = 0.0f;

    float DeltaY() const { return _deltaY; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    float _deltaY = 0.0f;
    float _lastY = 0.0f;
    bool _warned = false;
};
