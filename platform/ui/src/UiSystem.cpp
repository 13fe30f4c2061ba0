/*
 * Turns mouse and touch input into component events, lays out the canvases and builds the draw
 * list. At frame start the clock advances and input is read; after the late update the layout pass
 * runs from each root canvas down. Hit tests and drawing share a flat element list in draw order,
 * which hit tests read backwards to find the topmost object. elementsFresh tells whether that list
 * can be reused within a frame. Event handlers may run any code, so targets are kept as Refs and
 * the pointer state is looked up again after events were sent.
 */
#include "platform/ui/UiSystem.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/Widgets.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/input/Input.h>
#include <platform/input/Screen.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform
{
namespace
{

// The system attached last. The destructor clears it only if it still points to the one being
// destroyed.
UiSystem* gCurrent = nullptr;

// At most this many components of one object receive one event (more are ignored).
constexpr std::size_t kMaxReceivers = 8;

// Stable and allocation-free (std::stable_sort takes a buffer); sibling lists are short and mostly sorted.
template <class It, class Less>
void InsertionSort(It aBegin, It aEnd, Less aLess)
{
    for (It i = aBegin; i != aEnd; ++i)
    {
        auto value = *i;
        It j = i;
        // Moves past strictly greater items only, which keeps equal ones in their old order. With
        // depths 0, 2, 1 the last item passes the 2 and stops at the 0.
        while (j != aBegin && aLess(value, *(j - 1)))
        {
            *j = *(j - 1);
            --j;
        }
        *j = value;
    }
}

bool IsLiveBehaviour(const Component& aComponent)
{
    return aComponent.IsAlive() && aComponent.isActiveAndEnabled();
}

// Whether the object carries an enabled component that takes pointer input.
bool HasInputComponent(const GameObject& aObject)
{
    const std::size_t n = aObject.componentCount();
    for (std::size_t i = 0; i < n; ++i)
    {
        Component* c = aObject.GetComponentAt(i);
        if (c == nullptr || !IsLiveBehaviour(*c))
            continue;
        // These interfaces make an object a hit target even without a graphic that takes raycasts.
        // Handlers for the end or the preparation of a drag do not count by themselves.
        if (dynamic_cast<IPointerDownHandler*>(c) || dynamic_cast<IPointerClickHandler*>(c) ||
            dynamic_cast<IPointerUpHandler*>(c) || dynamic_cast<IDragHandler*>(c) ||
            dynamic_cast<IBeginDragHandler*>(c) || dynamic_cast<IPointerEnterHandler*>(c) ||
            dynamic_cast<IPointerExitHandler*>(c) || dynamic_cast<IWidgetEvents*>(c))
            return true;
    }
    return false;
}

// The object itself or its nearest parent with an enabled component implementing I.
template <class I>
GameObject* FindReceiver(GameObject* aObject)
{
    for (GameObject* o = aObject; o != nullptr;)
    {
        const std::size_t n = o->componentCount();
        for (std::size_t i = 0; i < n; ++i)
        {
            Component* c = o->GetComponentAt(i);
            // A disabled component does not stop the search, so the event can pass on to a parent.
            if (c != nullptr && IsLiveBehaviour(*c) && dynamic_cast<I*>(c) != nullptr)
                return o;
        }
        Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls aCall on every component of aObject implementing I. aEvenInactive also reaches hidden or disabled
// receivers (releases go to the pressed object whatever became of it, short of destruction).
template <class I, class F>
void Send(GameObject* aObject, F&& aCall, bool aEvenInactive = false)
{
    if (aObject == nullptr || !aObject->IsAlive())
        return;
    // Receivers are gathered before the first call, because a handler may add or remove components
    // and upset a running walk over them.
    std::array<Ref<Component>, kMaxReceivers> receivers;
    std::size_t count = 0;
    const std::size_t n = aObject->componentCount();
    for (std::size_t i = 0; i < n && count < kMaxReceivers; ++i)
    {
        Component* c = aObject->GetComponentAt(i);
        // Enabled state is checked only while gathering. A component that an earlier receiver
        // disables still gets this event; one that is destroyed does not.
        if (c == nullptr || !c->IsAlive() || (!aEvenInactive && !c->isActiveAndEnabled()))
            continue;
        if (dynamic_cast<I*>(c) != nullptr)
            receivers[count++] = Ref<Component>(c);
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        // The cast cannot give null here, since the gathering loop kept only components that
        // implement I.
        if (Component* c = receivers[i].Get())
            aCall(*dynamic_cast<I*>(c));
    }
}

} // namespace

// ---- state ----

struct UiSystem::Impl
{
    // One object in draw order. The pointers are raw, so the list is meant for short use and is
    // rebuilt rather than kept up to date.
    struct Element
    {
        GameObject* object;
        RectTransform* rect;
        int mask;     // index into masks, -1 none
        float alpha;  // product of the group alphas above and on it
        bool blocks;  // false under a group with blocksRaycasts off
    };
    // Masks form chains through parent indices, ending at -1, so an element needs to name only its
    // innermost one. Indices stay valid when the vector grows during collection.
    struct Mask
    {
        RectTransform* rect;
        int parent;
    };
    // State of one finger, or of the mouse under id -1. The receivers are separate because one
    // press can concern several objects, such as a button and the scrolling list around it.
    struct Pointer
    {
        int id = -1;
        bool down = false;
        // Decided when the press starts and kept until release, even if the pointer leaves the UI
        // meanwhile.
        bool heldByUi = false;
        // Kept apart from data.dragging because widgets have their own receiver. Once set it also
        // rules out the widget click.
        bool widgetDragging = false;
        PointerEventData data;
        Ref<GameObject> press;
        Ref<GameObject> click;
        Ref<GameObject> drag;
        Ref<GameObject> widget;
        Ref<GameObject> hover;
        Ref<GameObject> widgetHover;
        Ref<GameObject> lastClick;
        // The clock starts at 0, so this start value already lies more than 0.3 s back and the
        // first click cannot count as a repeat.
        double lastClickTime = -1.0;
    };

    std::vector<Ref<Canvas>> canvases;
    // Refilled by OrderCanvases before each use; the raw pointers are not meant to last between
    // passes.
    std::vector<Canvas*> ordered;
    std::vector<Element> elements;
    std::vector<Mask> masks;
    // Used as a stack by the recursive walks, which saves an allocation per level. A user notes
    // the size at its start and must shrink back to it when done.
    std::vector<Transform*> childScratch;
    std::vector<Pointer> pointers;
    Ref<GameObject> lastHovered;
    bool elementsFresh = false;
    // No real screen has this size, so the first layout pass sees a change and resolves the widget
    // anchors.
    Vector2 lastScreen{-1.0f, -1.0f};
    // Sum of unscaled frame times, so double clicks do not depend on the game's time scale.
    double clock = 0.0;

    Pointer& PointerFor(int aId)
    {
        for (Pointer& p : pointers)
            if (p.id == aId)
                return p;
        // May move the whole vector. A Pointer reference held across a call that can add a pointer
        // would dangle, which is why callers fetch theirs again after sending events.
        pointers.emplace_back();
        pointers.back().id = aId;
        pointers.back().data.pointerId = aId;
        return pointers.back();
    }

    void OrderCanvases()
    {
        ordered.clear();
        for (const Ref<Canvas>& c : canvases)
        {
            Canvas* canvas = c.Get();
            // Nested canvases are left out because Collect reaches them through their root;
            // listing them would collect them twice.
            if (canvas != nullptr && canvas->isActiveAndEnabled() && canvas->isRootCanvas())
                ordered.push_back(canvas);
        }
        // Ascending, so a canvas with a higher sortingOrder is collected later, drawn on top and
        // hit first. On a tie the one enabled last wins.
        InsertionSort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
            if (a->sortingOrder != b->sortingOrder)
                return a->sortingOrder < b->sortingOrder;
            return a->enableOrder() < b->enableOrder();
        });
    }

    // Children of aParent in draw order (depth, then child order), appended to the scratch list.
    std::size_t PushChildren(const Transform& aParent)
    {
        const std::size_t start = childScratch.size();
        for (Transform* child : aParent.children())
            childScratch.push_back(child);
        // Sorts just the newly added tail; the entries before start belong to callers further up.
        // A child without a RectTransform counts as depth 0.
        InsertionSort(childScratch.begin() + static_cast<std::ptrdiff_t>(start), childScratch.end(),
                      [](Transform* a, Transform* b) {
                          const RectTransform* ra = RectTransform::Of(a->gameObject());
                          const RectTransform* rb = RectTransform::Of(b->gameObject());
                          return (ra ? ra->depth : 0) < (rb ? rb->depth : 0);
                      });
        return start;
    }

    // Adds aObject and then its subtree, parents before children. Alpha, mask and blocking are
    // passed down by value, so siblings do not affect one another.
    void Collect(GameObject& aObject, float aAlpha, int aMask, bool aBlocks)
    {
        if (!aObject.activeSelf() || !aObject.IsAlive())
            return;
        RectTransform* rect = RectTransform::Of(aObject);
        // Ends the walk for the whole branch: children below an object without a RectTransform are
        // not collected either.
        if (rect == nullptr)
            return;
        const UiParts& parts = rect->Parts();
        float alpha = aAlpha;
        bool blocks = aBlocks;
        if (const CanvasGroup* group = parts.group; group != nullptr && group->enabled())
        {
            // With 0.5 from above and a group alpha of 0.8 the result is 0.4; with
            // ignoreParentGroups it is 0.8.
            alpha = (group->ignoreParentGroups ? 1.0f : alpha) * group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
        // Takes aMask and not the mask made below, so a clipping object does not clip itself. Its
        // own colour alpha is left out too, because BuildDrawList multiplies that in.
        elements.push_back(Element{&aObject, rect, aMask, alpha, blocks});
        // A widget's own alpha carries on to the widgets below it, so a container fades its contents.
        float childAlpha = alpha;
        if (const UIWidget* widget = parts.widget; widget != nullptr && widget->enabled())
            childAlpha *= widget->color.a;
        int mask = aMask;
        const RectMask* rm = parts.mask;
        const UIPanel* panel = parts.panel;
        if ((rm != nullptr && rm->enabled()) || (panel != nullptr && panel->enabled() && panel->clipping))
        {
            // Linked to the enclosing mask, so nested clipping areas all apply to what lies inside
            // them.
            masks.push_back(Mask{rect, aMask});
            mask = static_cast<int>(masks.size()) - 1;
        }
        const std::size_t start = PushChildren(aObject.transform());
        const std::size_t end = childScratch.size();
        // Goes by index because the nested call appends to the same vector and may move its
        // storage. The part from start to end stays as it is, since the nested call shrinks back
        // to its own start.
        for (std::size_t i = start; i < end; ++i)
            Collect(childScratch[i]->gameObject(), childAlpha, mask, blocks);
        childScratch.resize(start);
    }

    void BuildElements()
    {
        elements.clear();
        masks.clear();
        OrderCanvases();
        // Start values of a root: full alpha, no mask, raycasts not blocked by a group.
        for (Canvas* canvas : ordered)
            Collect(canvas->gameObject(), 1.0f, -1, true);
        elementsFresh = true;
    }

    bool InsideMasks(int aMask, const Vector2& aPoint) const
    {
        // A point has to lie in each mask of the chain. Without a mask the index is -1 and the
        // loop does not run.
        for (int m = aMask; m >= 0; m = masks[static_cast<std::size_t>(m)].parent)
        {
            if (!masks[static_cast<std::size_t>(m)].rect->ContainsScreenPoint(aPoint))
                return false;
        }
        return true;
    }

    GameObject* Raycast(const Vector2& aPoint)
    {
        if (!elementsFresh)
            BuildElements();
        // Backwards, as the element drawn last is on top. The test before the decrement lets the
        // unsigned index reach 0 without wrapping round.
        for (std::size_t i = elements.size(); i-- > 0;)
        {
            const Element& e = elements[i];
            // The list may be older than the latest handler call, so objects hidden or destroyed
            // since then are sorted out here.
            if (!e.blocks || !e.object->IsAlive() || !e.object->activeInHierarchy())
                continue;
            if (!e.rect->ContainsScreenPoint(aPoint) || !InsideMasks(e.mask, aPoint))
                continue;
            const UiParts& parts = e.rect->Parts();
            const Graphic* g = parts.graphic;
            // Alpha plays no part, so an invisible graphic can still catch the pointer.
            // parts.input comes first to spare most objects the row of dynamic casts.
            if ((g != nullptr && g->raycastTarget && g->isActiveAndEnabled()) ||
                (parts.input && HasInputComponent(*e.object)))
                return e.object;
        }
        return nullptr;
    }
};

// ---- module ----

UiSystem::UiSystem() : _impl(std::make_unique<Impl>())
{
    _impl->canvases.reserve(16);
    _impl->elements.reserve(256);
    // Room for the usual number of pointers, so the vector seldom has to move.
    _impl->pointers.reserve(10);
}

UiSystem::~UiSystem()
{
    // Another system may have attached since; its entry must stay.
    if (gCurrent == this)
        gCurrent = nullptr;
}

UiSystem* UiSystem::Current()
{
    if (gCurrent == nullptr)
    {
        // Before a system is attached, the current engine is asked for one. The answer is not
        // stored in gCurrent.
        if (Engine* e = Engine::Current())
            return e->GetModule<UiSystem>();
    }
    return gCurrent;
}

void UiSystem::Attach(Engine& aEngine)
{
    _engine = &aEngine;
    gCurrent = this;
    // Both hooks capture this, so the system has to live as long as the engine calls them. The
    // clock advances before input is read because click times are taken from it.
    aEngine.AddStageHook(EngineStage::FrameStart, StageOrder::UI, [this] {
        _impl->clock += _engine->unscaledDeltaTime();
        // Objects may have changed since the last frame, so the first hit test of this one
        // rebuilds the list.
        _impl->elementsFresh = false;
        if (_readInput)
            ReadInput();
    });
    aEngine.AddStageHook(EngineStage::AfterLateUpdate, StageOrder::Layout, [this] { Layout(); });
}

void UiSystem::AddCanvas(Canvas& aCanvas)
{
    // Adding a canvas twice changes nothing, so it cannot be laid out or collected twice in one
    // pass.
    for (const Ref<Canvas>& c : _impl->canvases)
        if (c.Get() == &aCanvas)
            return;
    std::erase_if(_impl->canvases, [](const Ref<Canvas>& c) { return !c; });
    _impl->canvases.emplace_back(aCanvas);
    _impl->elementsFresh = false;
}

void UiSystem::RemoveCanvas(Canvas& aCanvas)
{
    std::erase_if(_impl->canvases, [&](const Ref<Canvas>& c) { return c.Raw() == &aCanvas || !c; });
    _impl->elementsFresh = false;
}

GameObject* UiSystem::lastHovered() const
{
    return _impl->lastHovered.Get();
}

// ---- input ----

void UiSystem::ReadInput()
{
    const InputState& state = Input::State();
    const std::vector<Touch>& touches = state.Touches();
    // While there are touches the mouse path is skipped, so a first touch that also drives the
    // primary pointer does not press twice.
    if (!touches.empty())
    {
        for (const Touch& t : touches)
        {
            switch (t.phase)
            {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                // Goes a separate way from Ended because a cancelled touch must not click.
                PointerCancel(t.fingerId);
                break;
            }
        }
        // The primary pointer follows the first touch; the mouse must not take that for a move of its
        // own once the touches are gone (a phantom hover where the finger lifted).
        _impl->PointerFor(-1).data.position = state.PointerPosition();
        return;
    }
    const Vector2 position = state.PointerPosition();
    if (state.PointerPressed())
    {
        PointerDown(-1, position);
        return;
    }
    Impl::Pointer& mouse = _impl->PointerFor(-1);
    // The mouse is polled each frame, so a move is reported only if the position differs from the
    // stored one.
    if (position != mouse.data.position)
        PointerMove(-1, position);
    if (state.PointerReleased())
        PointerUp(-1, position);
}

namespace
{

// Sends events only when the receiver changes, not the object hit: moving between two children of
// one button causes neither exit nor enter.
void UpdateHover(UiSystem::Impl::Pointer& aPointer, GameObject* aHit)
{
    GameObject* enter = aHit ? FindReceiver<IPointerEnterHandler>(aHit) : nullptr;
    GameObject* oldEnter = aPointer.hover.Get();
    aPointer.data.pointerEnter = Ref<GameObject>(aHit);
    if (enter != oldEnter)
    {
        // Stored before the events go out, so a handler that asks for hits or moves the pointer
        // finds the new target in place.
        aPointer.hover = Ref<GameObject>(enter);
        // The old receiver is told even when hidden or disabled, so it does not stay highlighted
        // when it comes back.
        Send<IPointerExitHandler>(oldEnter, [&](IPointerExitHandler& h) { h.OnPointerExit(aPointer.data); }, true);
        Send<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(aPointer.data); });
    }
    GameObject* widget = aHit ? FindReceiver<IWidgetEvents>(aHit) : nullptr;
    GameObject* oldWidget = aPointer.widgetHover.Get();
    if (widget != oldWidget)
    {
        aPointer.widgetHover = Ref<GameObject>(widget);
        Send<IWidgetEvents>(oldWidget, [](IWidgetEvents& h) { h.OnHover(false); }, true);
        Send<IWidgetEvents>(widget, [](IWidgetEvents& h) { h.OnHover(true); });
    }
}

} // namespace

void UiSystem::PointerDown(int aId, const Vector2& aPosition)
{
    // A second press without a release first ends the old one, so its receivers still get their
    // release events.
    if (_impl->PointerFor(aId).down)
        PointerUp(aId, aPosition);
    _currentPointer = aId;
    GameObject* hit = _impl->Raycast(aPosition);
    Impl::Pointer& p = _impl->PointerFor(aId);
    p.down = true;
    p.widgetDragging = false;
    p.heldByUi = hit != nullptr;
    p.data.delta = aPosition - p.data.position;
    p.data.position = aPosition;
    p.data.pressPosition = aPosition;
    p.data.dragging = false;
    p.data.eligibleForClick = true;
    p.data.rawPointerPress = Ref<GameObject>(hit);
    _lastOverUi = hit != nullptr;
    _impl->lastHovered = Ref<GameObject>(hit);
    UpdateHover(p, hit);

    // UpdateHover has run handlers that may have added a pointer, so the reference is fetched
    // again.
    Impl::Pointer& q = _impl->PointerFor(aId);
    // Each kind of event looks for its own receiver. On a button inside a scrolling list, down and
    // click can find the button while drag finds the list.
    GameObject* down = hit ? FindReceiver<IPointerDownHandler>(hit) : nullptr;
    GameObject* click = hit ? FindReceiver<IPointerClickHandler>(hit) : nullptr;
    GameObject* drag = hit ? FindReceiver<IDragHandler>(hit) : nullptr;
    GameObject* widget = hit ? FindReceiver<IWidgetEvents>(hit) : nullptr;
    // An object that handles only clicks still becomes the pressed one; PointerUp wants a press
    // before it sends a click.
    q.press = Ref<GameObject>(down ? down : click);
    q.click = Ref<GameObject>(click);
    q.drag = Ref<GameObject>(drag);
    q.widget = Ref<GameObject>(widget);
    q.data.pointerPress = q.press;
    q.data.pointerDrag = q.drag;
    // Another target, or more than 0.3 s since the last click, starts a new series. Otherwise the
    // count stays, and a down handler sees 1 during the second press of a double click.
    if (q.lastClick.Get() != click || _impl->clock - q.lastClickTime > 0.3)
        q.data.clickCount = 0;

    PointerEventData& data = q.data;
    Send<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(data);
    });
    // The pointer is looked up inside the call because an earlier receiver may have caused the
    // vector to move.
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(_impl->PointerFor(aId).data); });
    Send<IWidgetEvents>(widget, [](IWidgetEvents& h) { h.OnPress(true); });
}

void UiSystem::PointerMove(int aId, const Vector2& aPosition)
{
    _currentPointer = aId;
    Impl::Pointer& p = _impl->PointerFor(aId);
    const Vector2 delta = aPosition - p.data.position;
    p.data.delta = delta;
    p.data.position = aPosition;
    // Touches hover only while down; the mouse always does.
    if (p.down || aId < 0)
    {
        GameObject* hit = _impl->Raycast(aPosition);
        _lastOverUi = hit != nullptr;
        _impl->lastHovered = Ref<GameObject>(hit);
        UpdateHover(_impl->PointerFor(aId), hit);
    }
    Impl::Pointer& q = _impl->PointerFor(aId);
    // Without a press there is only hover to update.
    if (!q.down)
        return;
    // Measured from where the press began, not from the last position, so slow movement adds up:
    // three steps of 4 pixels in one direction count as 12.
    const float moved = glm::length(aPosition - q.data.pressPosition);
    GameObject* drag = q.drag.Get();
    if (!q.data.dragging && drag != nullptr && moved >= dragThreshold)
    {
        q.data.dragging = true;
        q.data.eligibleForClick = false;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_impl->PointerFor(aId).data); });
        Impl::Pointer& r = _impl->PointerFor(aId);
        GameObject* press = r.press.Get();
        // If the pressed object is also the dragged one it keeps its press until the real release.
        if (press != nullptr && press != r.drag.Get())
        {
            // The drag takes the press over: the pressed element is released without a click.
            r.press = nullptr;
            r.data.pointerPress = nullptr;
            // The press was cleared before this call, so PointerUp finds none and does not release
            // the object a second time.
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(_impl->PointerFor(aId).data); },
                                    true);
            Impl::Pointer& s = _impl->PointerFor(aId);
            GameObject* widget = s.widget.Get();
            if (widget != nullptr && widget != s.drag.Get())
            {
                // Cleared before the event as well: the widget gets neither a second release nor a
                // click or drag from this press.
                s.widget = nullptr;
                Send<IWidgetEvents>(widget, [](IWidgetEvents& h) { h.OnPress(false); }, true);
            }
        }
    }
    // Looked up once more, as the begin and release handlers above may have changed or moved the
    // pointer.
    Impl::Pointer& r = _impl->PointerFor(aId);
    if (!r.widgetDragging && r.widget.Get() != nullptr && moved >= dragThreshold)
        r.widgetDragging = true;
    // A call without movement can still start a drag above when the threshold allows it, but it
    // sends no drag step.
    if (delta == Vector2(0.0f))
        return;
    // The move that starts a drag also sends its first OnDrag, so the distance of that step is not
    // lost.
    if (r.data.dragging)
        Send<IDragHandler>(r.drag.Get(), [&](IDragHandler& h) { h.OnDrag(_impl->PointerFor(aId).data); });
    Impl::Pointer& s = _impl->PointerFor(aId);
    if (s.widgetDragging)
        Send<IWidgetEvents>(s.widget.Get(), [delta](IWidgetEvents& h) { h.OnDrag(delta); }, true);
}

void UiSystem::PointerUp(int aId, const Vector2& aPosition)
{
    {
        Impl::Pointer& p = _impl->PointerFor(aId);
        // A release without a press is ignored, so a late or repeated one sends no events.
        if (!p.down)
            return;
        // A release at a new place first counts as a move. Hover and drag state are then up to
        // date, and a quick swipe becomes a drag instead of a click.
        if (aPosition != p.data.position)
            PointerMove(aId, aPosition);
    }
    _currentPointer = aId;
    GameObject* hit = _impl->Raycast(aPosition);
    Impl::Pointer& p = _impl->PointerFor(aId);
    GameObject* press = p.press.Get();
    GameObject* click = p.click.Get();
    GameObject* drag = p.drag.Get();
    GameObject* widget = p.widget.Get();
    const bool dragging = p.data.dragging;
    const bool widgetDragged = p.widgetDragging;
    const bool eligible = p.data.eligibleForClick;
    GameObject* clickUnder = hit ? FindReceiver<IPointerClickHandler>(hit) : nullptr;
    GameObject* widgetUnder = hit ? FindReceiver<IWidgetEvents>(hit) : nullptr;
    // Refs, because the release handlers below may destroy these objects before their later events
    // are due.
    const Ref<GameObject> clickRef(click);
    const Ref<GameObject> dragRef(drag);
    const Ref<GameObject> widgetRef(widget);
    const Ref<GameObject> widgetUnderRef(widgetUnder);

    // The pointer is released before any event goes out, so handlers that ask about held presses
    // already see it as up.
    p.down = false;
    p.heldByUi = false;
    p.press = nullptr;
    p.click = nullptr;
    p.drag = nullptr;
    p.widget = nullptr;

    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(_impl->PointerFor(aId).data); }, true);
    // A click needs a press that no drag took over, a receiver that survived the release event,
    // and the same receiver under the pointer as at the press.
    if (eligible && press != nullptr && clickRef && clickRef.Get() == clickUnder)
    {
        Impl::Pointer& q = _impl->PointerFor(aId);
        // Clicks on one object at 1.0 s and 1.2 s count 1 and 2; a third at 1.6 s comes 0.4 s
        // later and counts 1 again.
        q.data.clickCount = (q.lastClick.Get() == click && _impl->clock - q.lastClickTime <= 0.3) ? q.data.clickCount + 1 : 1;
        q.lastClick = clickRef;
        q.lastClickTime = _impl->clock;
        Send<IPointerClickHandler>(clickRef.Get(),
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(_impl->PointerFor(aId).data); });
    }
    if (GameObject* w = widgetRef.Get())
    {
        Send<IWidgetEvents>(w, [](IWidgetEvents& h) { h.OnPress(false); }, true);
        // Tested again because OnPress may have destroyed the widget. Like the handler click, it
        // needs the same receiver at press and release.
        if (!widgetDragged && widgetRef && widgetRef.Get() == widgetUnderRef.Get())
            Send<IWidgetEvents>(widgetRef.Get(), [](IWidgetEvents& h) { h.OnClick(); });
    }
    if (dragging)
        Send<IEndDragHandler>(dragRef.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(_impl->PointerFor(aId).data); }, true);
    Impl::Pointer& q = _impl->PointerFor(aId);
    // Reset only after the events, so release handlers can still read from the data whether a drag
    // was under way.
    q.data.dragging = false;
    q.data.eligibleForClick = false;
    if (aId >= 0)
        UpdateHover(q, nullptr); // a lifted finger hovers nothing
}

void UiSystem::PointerCancel(int aId)
{
    Impl::Pointer& p = _impl->PointerFor(aId);
    if (!p.down)
        return;
    p.data.eligibleForClick = false;
    p.widgetDragging = true; // no widget click either
    // Passing the stored position means PointerUp runs no move first. Release and drag-end events
    // still go out, so receivers are not left in a pressed or dragged state.
    PointerUp(aId, p.data.position);
}

// Asks where a press began, not where the pointer is now, so a drag that left the UI still belongs
// to it.
bool UiSystem::pressHeldByUi() const
{
    for (const Impl::Pointer& p : _impl->pointers)
        if (p.down && p.heldByUi)
            return true;
    return false;
}

bool UiSystem::IsPressHeldByUi(int aId) const
{
    for (const Impl::Pointer& p : _impl->pointers)
        if (p.id == aId)
            return p.down && p.heldByUi;
    return false;
}

GameObject* UiSystem::Raycast(const Vector2& aPosition)
{
    // Callers may have changed objects since the last build, so a query from outside rebuilds the
    // list. That makes it dearer than the internal hit test.
    _impl->elementsFresh = false;
    return _impl->Raycast(aPosition);
}

bool UiSystem::IsPointOverUi(const Vector2& aPosition)
{
    return Raycast(aPosition) != nullptr;
}

// ---- layout ----

namespace
{

// Resolves one object and then its children, since a child's rect is worked out from the parent's
// size and pivot. An inactive object, or one without a RectTransform, ends the branch.
void LayoutNode(GameObject& aObject, const RectTransform& aParent, bool aResolveAnchors, float aUnscaledDelta,
                std::vector<Transform*>& aScratch)
{
    if (!aObject.activeSelf())
        return;
    RectTransform* rt = RectTransform::Of(aObject);
    if (rt == nullptr)
        return;
    const UiParts& parts = rt->Parts();
    UIWidget* widget = parts.widget;
    VerticalLayoutGroup* group = parts.layout;
    const bool groupOn = group != nullptr && group->enabled();
    if (groupOn && group->fitHeightToContent)
    {
        const float h = group->ContentHeight();
        // sizeDelta is what the height adds to the anchor span. For content 300 high, a parent of
        // 200 and anchors from 0 to 1 it becomes 100; with equal anchors it is the full 300.
        rt->sizeDelta.y = h - (rt->anchorMax.y - rt->anchorMin.y) * aParent.size().y;
    }
    // Comes before Resolve, and only in passes where the anchors were marked dirty, for example
    // after a change of screen size.
    if (aResolveAnchors && widget != nullptr && widget->isAnchored())
        widget->ResolveAnchors();
    rt->Resolve(aParent.size(), aParent.pivot);
    // Needs this object's resolved rect and must come before the children are visited. The same
    // goes for the scroll step below.
    if (groupOn)
        group->Apply();
    if (ScrollRect* scroll = parts.scroll; scroll != nullptr && scroll->isActiveAndEnabled())
        scroll->StepMovement(aUnscaledDelta);
    const std::size_t start = aScratch.size();
    for (Transform* child : aObject.transform().children())
        aScratch.push_back(child);
    const std::size_t end = aScratch.size();
    // By index up to a fixed end, because the recursion pushes onto the same scratch list.
    for (std::size_t i = start; i < end; ++i)
        LayoutNode(aScratch[i]->gameObject(), *rt, aResolveAnchors, aUnscaledDelta, aScratch);
    aScratch.resize(start);
}

} // namespace

void UiSystem::Layout()
{
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (screen != _impl->lastScreen)
    {
        _impl->lastScreen = screen;
        _anchorsDirty = true;
    }
    // Without an engine the step is 0; ForceLayout relies on this.
    const float delta = _engine ? _engine->unscaledDeltaTime() : 0.0f;
    _impl->OrderCanvases();
    for (Canvas* canvas : _impl->ordered)
    {
        RectTransform* rt = RectTransform::Of(canvas->gameObject());
        if (rt == nullptr)
            continue;
        const float scale = canvas->ComputeScaleFactor(screen);
        canvas->SetAppliedScaleFactor(scale);
        Transform& t = canvas->transform();
        // The root covers the screen: its world space is screen pixels.
        rt->anchorMin = rt->anchorMax = Vector2(0.5f);
        rt->pivot = Vector2(0.5f);
        rt->anchoredPosition = Vector2(0.0f);
        // Compared first, so an unchanged canvas does not have its transform set again each frame.
        if (t.localScale() != Vector3(scale, scale, 1.0f))
            t.SetLocalScale(Vector3(scale, scale, 1.0f));
        if (t.localPosition() != Vector3(screen * 0.5f, 0.0f))
            t.SetLocalPosition(Vector3(screen * 0.5f, 0.0f));
        // The canvas works in its own units: a 1600x900 screen at scale 2 gives a root of 800x450,
        // which the local scale brings back to full screen size.
        rt->ResolveRoot(screen / scale);
        if (VerticalLayoutGroup* group = rt->Parts().layout)
            group->Apply();
        const std::size_t start = _impl->childScratch.size();
        for (Transform* child : t.children())
            _impl->childScratch.push_back(child);
        const std::size_t end = _impl->childScratch.size();
        for (std::size_t i = start; i < end; ++i)
            LayoutNode(_impl->childScratch[i]->gameObject(), *rt, _anchorsDirty, delta, _impl->childScratch);
        _impl->childScratch.resize(start);
    }
    // Cleared after the loop and not inside it, so one change reaches the widgets of all canvases.
    _anchorsDirty = false;
    _impl->elementsFresh = false;
}

void UiSystem::ForceLayout()
{
    // Layout reads its time step through _engine, so the pointer is taken away for the pass and
    // must be put back afterwards.
    Engine* engine = _engine;
    _engine = nullptr; // no scroll movement in a forced pass
    Layout();
    _engine = engine;
}

// ---- drawing ----

const std::vector<UiDrawItem>& UiSystem::BuildDrawList()
{
    // The vector is reused: a returned list is valid until the next call. Its items point to
    // strings inside the components, so it should be drawn before those change or go away.
    _drawList.clear();
    _impl->BuildElements();
    for (const Impl::Element& e : _impl->elements)
    {
        const UiParts& parts = e.rect->Parts();
        const Graphic* g = parts.graphic;
        if (g == nullptr || !g->isActiveAndEnabled() || parts.kind == UiParts::Kind::Widget)
            continue;
        // The graphic's own alpha times what was gathered above it: 0.5 on the graphic under a
        // group of 0.5 gives 0.25. Fully transparent items are dropped.
        const float alpha = g->color.a * e.alpha;
        if (alpha <= 0.0f)
            continue;
        UiDrawItem item;
        Vector3 corners[4];
        // World space is screen pixels under a laid-out root, so the x and y of the corners can be
        // used as they are.
        e.rect->GetWorldCorners(corners);
        for (int i = 0; i < 4; ++i)
            item.corners[i] = Vector2(corners[i].x, corners[i].y);
        item.color = Color(g->color.r, g->color.g, g->color.b, alpha);
        if (e.mask >= 0)
        {
            // Intersection of the clipping panels' screen boxes.
            float x0 = -1e30f, y0 = -1e30f, x1 = 1e30f, y1 = 1e30f;
            // Starts with a huge box and narrows it mask by mask. Spans 0 to 100 and 50 to 200
            // leave 50 to 100, a width of 50.
            for (int m = e.mask; m >= 0; m = _impl->masks[static_cast<std::size_t>(m)].parent)
            {
                Vector3 mc[4];
                _impl->masks[static_cast<std::size_t>(m)].rect->GetWorldCorners(mc);
                const float mx0 = std::min({mc[0].x, mc[1].x, mc[2].x, mc[3].x});
                const float mx1 = std::max({mc[0].x, mc[1].x, mc[2].x, mc[3].x});
                const float my0 = std::min({mc[0].y, mc[1].y, mc[2].y, mc[3].y});
                const float my1 = std::max({mc[0].y, mc[1].y, mc[2].y, mc[3].y});
                x0 = std::max(x0, mx0);
                y0 = std::max(y0, my0);
                x1 = std::min(x1, mx1);
                y1 = std::min(y1, my1);
            }
            // Boxes that do not overlap would give a negative size; it is held at 0, so the clip
            // is empty.
            item.clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
        // The vertical scale alone: a text is as tall as its font size times it (not the length of a vector
        // of three such scales, which drew every text 1.73 times too big).
        const float scale = std::fabs(e.object->transform().lossyScale().y);
        if (parts.kind == UiParts::Kind::Image)
        {
            // The cast is unchecked and depends on parts.kind matching the real type of the
            // graphic. The same holds for the branches below.
            const auto* image = static_cast<const Image*>(g);
            item.spritePath = image->sprite.empty() ? nullptr : &image->sprite;
            item.sprite = image->spriteObject().get();
            if (image->type == Image::Type::Filled)
            {
                // The enum value is stored plus one, so whoever reads the item has to take that
                // off again.
                item.fillMethod = 1 + static_cast<int>(image->fillMethod);
                item.fillOrigin = image->fillOrigin;
                item.fillClockwise = image->fillClockwise;
                item.fillAmount = image->fillAmount();
            }
        }
        else if (parts.kind == UiParts::Kind::Sprite)
        {
            const auto* sprite = static_cast<const UISprite*>(g);
            item.spritePath = sprite->spriteName.empty() ? nullptr : &sprite->spriteName;
            if (sprite->type == UISprite::Type::Filled)
            {
                item.fillMethod = 1 + static_cast<int>(sprite->fillDirection);
                item.fillOrigin = sprite->invert ? 1 : 0;
                item.fillAmount = sprite->fillAmount();
            }
        }
        else if (parts.kind == UiParts::Kind::Text)
        {
            const auto* text = static_cast<const Text*>(g);
            item.kind = UiDrawItem::Kind::Text;
            item.text = &text->text;
            // A font size of 20 at a scale of 1.5 gives 30 pixels.
            item.fontPixels = static_cast<float>(text->fontSize) * scale;
            item.alignment = static_cast<int>(text->alignment);
        }
        else if (parts.kind == UiParts::Kind::Label)
        {
            const auto* label = static_cast<const UILabel*>(g);
            item.kind = UiDrawItem::Kind::Text;
            item.text = &label->text;
            item.fontPixels = static_cast<float>(label->fontSize) * scale;
            item.alignment = static_cast<int>(label->alignment);
        }
        else
        {
            continue; // a bare widget draws nothing
        }
        _drawList.push_back(item);
    }
    return _drawList;
}

UiSystem& AddUiSystem(Engine& aEngine)
{
    // Calling this again for the same engine returns the system it already has, so events and
    // layout are not run twice.
    if (UiSystem* existing = aEngine.GetModule<UiSystem>())
        return *existing;
    return *aEngine.AddModule(std::make_unique<UiSystem>());
}

void RegisterUiComponents(ComponentRegistry& aRegistry)
{
    // The shared bases Graphic and Selectable are not registered, only types built on them;
    // UIWidget is registered itself.
    aRegistry.Register<RectTransform>("RectTransform");
    aRegistry.Register<Canvas>("Canvas");
    aRegistry.Register<CanvasScaler>("CanvasScaler");
    aRegistry.Register<CanvasGroup>("CanvasGroup");
    aRegistry.Register<RectMask>("RectMask");
    aRegistry.Register<Image>("Image");
    aRegistry.Register<Text>("Text");
    aRegistry.Register<Button>("Button");
    aRegistry.Register<Toggle>("Toggle");
    aRegistry.Register<ScrollRect>("ScrollRect");
    aRegistry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    aRegistry.Register<UIRoot>("UIRoot");
    aRegistry.Register<UIWidget>("UIWidget");
    aRegistry.Register<UISprite>("UISprite");
    aRegistry.Register<UILabel>("UILabel");
    aRegistry.Register<UIPanel>("UIPanel");
    aRegistry.Register<UICamera>("UICamera");
}

} // namespace platform
