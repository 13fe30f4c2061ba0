// The widget toolkit: UI root, widgets, sprites, labels, panels, anchors and the UI camera, as a facade
// on the same tree as the canvas UI (every widget object carries a RectTransform, added when missing).
//
// UIRoot: a root Canvas whose canvas units make the screen `activeHeight()` units tall (the design
// height, manualHeight), whatever the pixel height; the width follows the aspect ratio.
// UIWidget: a Graphic with integer width, height and depth (depth is the RectTransform's depth) and
// alpha; a widget's alpha also multiplies into everything below it (a container widget fades its
// labels and sprites with it), unlike a canvas Image's. Anchors tie each side of the widget to a side of a target's rectangle: a relative point on the
// target (0 left / bottom edge, 1 right / top edge) plus an integer offset in UI units. They are resolved
// when set (SetAnchor lays the tree out first, so the target's rectangle is current) and again whenever
// the screen size changes; between those the widget can be moved or tweened freely.
// UISprite and UILabel draw like Image and Text. UIPanel is a CanvasGroup (alpha multiplying down the
// tree) with a depth and optional clipping of its subtree to its rectangle.
// UICamera: the toolkit's pointer front; its presence sets the drag threshold and exposes the last
// hover and touch. Events reach widget objects through IWidgetEvents (PointerEvents.h).
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace platform
{

class RectTransform;

class UIRoot : public Canvas
{
public:
    enum class Scaling
    {
        // The screen is always manualHeight units tall.
        FixedSize,
        // Pixel units, kept between minimumHeight and maximumHeight.
        Flexible,
    };
    Scaling scalingStyle = Scaling::FixedSize;
    int manualHeight = 1792;
    int minimumHeight = 320;
    int maximumHeight = 1536;

    // UI units of the screen's height.
    int activeHeight() const;
    void VisitFields(FieldVisitor& aVisitor) override;

protected:
    float ComputeScaleFactor(Vector2 aScreenSize) const override;
};

struct WidgetAnchor
{
    Ref<Transform> target;
    float relative = 0.0f;
    int absolute = 0;
    void VisitFields(FieldVisitor& aVisitor);
};

class UIWidget : public Graphic
{
public:
    WidgetAnchor leftAnchor;
    WidgetAnchor bottomAnchor;
    WidgetAnchor rightAnchor;
    WidgetAnchor topAnchor;

    // Widgets take hits only through an input component on their object (IWidgetEvents and the like).
    UIWidget() { raycastTarget = false; }

    RectTransform& rectTransform();
    int width();
    int height();
    void SetWidth(int aWidth);
    void SetHeight(int aHeight);
    void SetDimensions(int aWidth, int aHeight);
    int depth();
    void SetDepth(int aDepth);
    Vector2 pivotOffset();
    void SetPivot(const Vector2& aPivot);

    // Each side to the same side of aTarget plus an offset (UI units, rounded to integers).
    void SetAnchor(Transform* aTarget, int aLeft, int aBottom, int aRight, int aTop);
    // Each side to a relative point of aTarget plus an offset.
    void SetAnchor(Transform* aTarget, float aLeftRelative, int aLeft, float aBottomRelative, int aBottom,
                   float aRightRelative, int aRight, float aTopRelative, int aTop);
    bool isAnchored() const;
    // Resolves the anchors now against the targets' current rectangles.
    void ResolveAnchors();
    void ResetAnchors();

    void Awake() override;
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    // Held by handle: the rectangle can be destroyed on its own, and its memory with it.
    Ref<RectTransform> _rect;
};

class UISprite : public UIWidget
{
public:
    enum class Type
    {
        Simple,
        Sliced,
        Filled,
    };
    enum class FillDirection
    {
        Horizontal,
        Vertical,
        Radial360,
    };
    std::string spriteName;
    Type type = Type::Simple;
    FillDirection fillDirection = FillDirection::Horizontal;
    bool invert = false;

    float fillAmount() const { return _fillAmount; }
    // Clamped to [0, 1]; NaN reads as 0.
    void SetFillAmount(float aAmount);
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    float _fillAmount = 1.0f;
};

class UILabel : public UIWidget
{
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    UILabel() = default;
    void SetText(std::string_view aText) { text = aText; }
    void VisitFields(FieldVisitor& aVisitor) override;
};

class UIPanel : public CanvasGroup
{
public:
    int depth = 0;
    bool clipping = false;

    void Awake() override;
    void VisitFields(FieldVisitor& aVisitor) override;
};

class UICamera : public Behaviour
{
public:
    // Pixels a press must move before it becomes a drag.
    float dragThreshold = 10.0f;
    bool allowMultiTouch = true;

    // The object under the mouse or the last touch (null when none), as of the last dispatch.
    static GameObject* hoveredObject();
    // Whether the last dispatched pointer position is over a UI element.
    static bool isOverUI();
    // Finger id of the touch being dispatched (-1 the mouse), valid inside an event.
    static int currentTouchID();

    void OnEnable() override;
    void VisitFields(FieldVisitor& aVisitor) override;
};

} // namespace platform
