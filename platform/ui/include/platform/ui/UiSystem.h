// The UI of one engine: layout, hit testing, pointer dispatch and the draw list.
//
// AddUiSystem(engine) adds it once (after Input::Install, so the UI reads this frame's pointer):
// - FrameStart (StageOrder::UI): reads the input state (touches by finger id, else the mouse as pointer
//   -1) and dispatches pointer events (PointerEvents.h) before any game hook; unaffected by the time
//   scale. Fixtures may instead call PointerDown / PointerMove / PointerUp directly (SetReadInput(false)).
// - AfterLateUpdate (StageOrder::Layout): scroll movement (unscaled time), widget anchors after a screen
//   resize, layout groups, then every rectangle top-down.
// - Render: when platform/render is present, the draw list is painted last, over the scene.
//
// Hit testing takes the topmost element (canvases by sortingOrder, then draw order: depth-first, siblings
// by depth then child order, later on top) that is active, under no blocking-off CanvasGroup, inside every
// clipping panel above it, and is a raycast-target Graphic or carries an input component (a Selectable,
// any pointer handler, IWidgetEvents). Disabled input components do not count.
// "A UI element holds the press": pressHeldByUi() is true from a press that hit a UI element until its
// release; the line drawing reads it so that a touch on a button does not also draw.
// Main thread only. A frame without pointer changes allocates nothing; the draw list and hit list keep
// their capacity.
#pragma once

#include "platform/ui/PointerEvents.h"

#include <platform/core/Engine.h>
#include <platform/core/Math.h>

#include <memory>
#include <string>
#include <vector>

namespace platform
{

class Canvas;
class RectTransform;
class Sprite;
class ComponentRegistry;

// One thing to draw, in screen pixels (y up), in order.
struct UiDrawItem
{
    enum class Kind
    {
        Quad,
        Text,
    };
    Kind kind = Kind::Quad;
    // Corners: lower-left, upper-left, upper-right, lower-right.
    Vector2 corners[4];
    Color color;
    // Quads: the sprite (path and/or object; neither: plain colour).
    const std::string* spritePath = nullptr;
    const Sprite* sprite = nullptr;
    // Fill: 0 none, 1 horizontal, 2 vertical, 3 radial; amount in [0, 1].
    int fillMethod = 0;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    // Text: the string, its size in pixels and alignment (TextAnchor as int).
    const std::string* text = nullptr;
    float fontPixels = 0.0f;
    int alignment = 4;
    // Scissor in screen pixels; width < 0 means none.
    Rect clip{0.0f, 0.0f, -1.0f, -1.0f};
};

class UiSystem final : public IEngineModule
{
public:
    UiSystem();
    ~UiSystem() override;

    // The system of the current engine (null when none was added).
    static UiSystem* Current();

    void Attach(Engine& aEngine) override;

    // ---- pointer input (pixels, y up); ids: touch finger ids, -1 the mouse ----
    void SetReadInput(bool aRead) { _readInput = aRead; }
    void PointerDown(int aId, const Vector2& aPosition);
    void PointerMove(int aId, const Vector2& aPosition);
    void PointerUp(int aId, const Vector2& aPosition);
    // Ends a press without a click (the touch was cancelled, the app lost focus).
    void PointerCancel(int aId);

    // True while a press that hit a UI element is held (any pointer, or the given one).
    bool pressHeldByUi() const;
    bool IsPressHeldByUi(int aId) const;
    // Whether a screen point lies over a UI element that takes hits.
    bool IsPointOverUi(const Vector2& aPosition);
    // The element hit at a screen point, or null.
    GameObject* Raycast(const Vector2& aPosition);
    // Pixels a press must move to start a drag (UICamera overrides it while enabled).
    float dragThreshold = 10.0f;

    // Lays every canvas out now (anchors, groups, rectangles).
    void ForceLayout();
    // Builds the draw list now (the render hook does it every frame).
    const std::vector<UiDrawItem>& BuildDrawList();
    const std::vector<UiDrawItem>& drawList() const { return _drawList; }

    // Canvas bookkeeping (Canvas::OnEnable / OnDisable).
    void AddCanvas(Canvas& aCanvas);
    void RemoveCanvas(Canvas& aCanvas);
    // Widget anchors to resolve in the next layout pass.
    void MarkAnchorsDirty() { _anchorsDirty = true; }

    // Internal state of the dispatch, shared with the UI camera facade.
    GameObject* lastHovered() const;
    bool lastOverUi() const { return _lastOverUi; }
    int currentPointerId() const { return _currentPointer; }

    struct Impl;

private:
    void ReadInput();
    void Layout();
    std::unique_ptr<Impl> _impl;
    Engine* _engine = nullptr;
    bool _readInput = true;
    bool _anchorsDirty = true;
    bool _lastOverUi = false;
    int _currentPointer = -1;
    std::vector<UiDrawItem> _drawList;
};

UiSystem& AddUiSystem(Engine& aEngine);
// Registers RectTransform, Canvas, CanvasScaler, CanvasGroup, RectMask, Image, Text, Button, Toggle,
// ScrollRect, VerticalLayoutGroup, UIRoot, UIWidget, UISprite, UILabel, UIPanel and UICamera.
void RegisterUiComponents(ComponentRegistry& aRegistry);

} // namespace platform
