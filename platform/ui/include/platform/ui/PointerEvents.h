// Pointer events of the UI and the interfaces that receive them.
//
// A component receives an event by implementing the interface; the UI sends each event to the nearest
// object, from the hit element up through its parents, with an enabled component implementing it.
// Order for one pointer: Enter (when it first hovers), Down, then while held: InitializePotentialDrag,
// BeginDrag (once it has moved dragThreshold pixels from the press and something can be dragged), Drag
// per move, and at release: Up (always to the object that got Down, even if it moved, was hidden or the
// pointer left it; not when it was destroyed), Click (when released over the same click receiver and no
// drag took the press over), EndDrag, Exit when it stops hovering. A drag beginning on an object other
// than the press receiver cancels the press: that receiver gets Up at once and no Click follows.
// Events run during the frame-start dispatch, before any game hook, also at time scale 0; handlers may
// change or destroy the tree (the dispatch re-checks what it holds after every call).
#pragma once

#include <platform/core/Math.h>
#include <platform/core/Ref.h>

namespace platform
{

class GameObject;

struct PointerEventData
{
    // Touch finger id; the mouse is -1.
    int pointerId = -1;
    // Pixels, y up.
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    bool dragging = false;
    bool eligibleForClick = false;
    // The element under the pointer at the press and the object that received the press.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    // Clicks in a row on the same object within 0.3 s (unscaled).
    int clickCount = 0;
};

class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& aEvent) = 0;
};
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& aEvent) = 0;
};
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& aEvent) = 0;
};
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& aEvent) = 0;
};
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& aEvent) = 0;
};
class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& aEvent) = 0;
};
class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& aEvent) = 0;
};
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& aEvent) = 0;
};
class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& aEvent) = 0;
};

// What the widget toolkit's UI camera sends to widget objects (hover, press, click, drag), the same
// dispatch underneath: OnPress(true) with Down, OnPress(false) with Up, OnClick with Click, OnHover with
// Enter/Exit (mouse hover, and a touch while it is held), OnDrag per move after the drag threshold.
class IWidgetEvents
{
public:
    virtual ~IWidgetEvents() = default;
    virtual void OnHover(bool /*aIsOver*/) {}
    virtual void OnPress(bool /*aIsDown*/) {}
    virtual void OnClick() {}
    virtual void OnDrag(Vector2 /*aDelta*/) {}
};

} // namespace platform
