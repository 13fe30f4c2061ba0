// RectTransform: the rectangle of a UI element, placed against its parent's rectangle.
//
// Units are canvas units (screen pixels divided by the canvas scale factor). The element's rectangle
// spans from the parent rectangle's anchorMin point to its anchorMax point (fractions of the parent's
// size; equal anchors give a fixed-size element), grown by sizeDelta; anchoredPosition places the pivot
// relative to the anchor reference point (the anchors blended by the pivot). Rotation and scale are the
// object's Transform's local rotation and scale.
//
// The UI layout stage (after LateUpdate) resolves every rectangle top-down and writes the pivot's
// position into the Transform's local position, so the Transform's world position of a UI object is in
// screen pixels. Code (and tweens) may move a UI object through its Transform's position instead: the
// next layout pass takes the move over into anchoredPosition (also for a new object placed before its
// first pass: a Transform moved after Awake wins over the authored anchoredPosition then). Hit tests read the rectangles of the
// last layout pass; UiSystem::ForceLayout resolves them at once.
// Sibling order is the Transform's child order; `depth` overrides it (a larger depth draws later and so
// is hit first; equal depths keep the child order).
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Math.h>

#include <cstddef>
#include <cstdint>

namespace platform
{

class CanvasGroup;
class Graphic;
class RectMask;
class ScrollRect;
class UIPanel;
class UIWidget;
class VerticalLayoutGroup;

// The UI components of one object, as the layout and hit tests need them (null when absent or destroyed).
struct UiParts
{
    // What `graphic` is, so drawing needs no type tests.
    enum class Kind
    {
        None,
        Image,
        Sprite,
        Text,
        Label,
        Widget, // a bare widget: draws nothing
    };
    Graphic* graphic = nullptr;
    Kind kind = Kind::None;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    UIPanel* panel = nullptr;
    UIWidget* widget = nullptr;
    VerticalLayoutGroup* layout = nullptr;
    ScrollRect* scroll = nullptr;
    // Some component takes pointer input (whether it is enabled is asked at hit time).
    bool input = false;
};

class RectTransform final : public Component
{
public:
    // ---- editor fields ----
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    int depth = 0;

    // The rectangle relative to the pivot, from the last layout pass: x, y of the lower-left corner.
    const Rect& rect() const { return _rect; }
    Vector2 size() const { return _rect.size(); }
    // Whether a layout pass has placed it yet (before that rect() is only a default).
    bool isLaidOut() const { return _resolved; }

    // Distances of the lower-left / upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& aOffset);
    void SetOffsetMax(const Vector2& aOffset);
    // Sets the size along one axis (0 x, 1 y) keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(int aAxis, float aSize);
    // Anchors the four sides to the parent's edges: min and max at the given parent fractions, plus the
    // offsets in canvas units.
    void SetAnchorsAndOffsets(const Vector2& aAnchorMin, const Vector2& aAnchorMax, const Vector2& aOffsetMin,
                              const Vector2& aOffsetMax);

    // Corners in world space (screen pixels for overlay canvases): lower-left, upper-left, upper-right,
    // lower-right.
    void GetWorldCorners(Vector3 (&aCorners)[4]) const;
    // Whether a screen point (pixels, y up) falls inside the rectangle, rotation and scale included.
    bool ContainsScreenPoint(const Vector2& aPoint) const;
    // The screen point in this rectangle's local space (relative to the pivot).
    Vector2 ScreenToLocal(const Vector2& aPoint) const;

    // Layout internals: resolves the rectangle against the parent's size and writes the local position.
    void Resolve(const Vector2& aParentSize, const Vector2& aParentPivot);
    // For a canvas root: the rectangle of this size around the pivot; the local position is left alone.
    void ResolveRoot(const Vector2& aSize);
    void Awake() override;
    void VisitFields(FieldVisitor& aVisitor) override;

    // Layout internals: the object's UI components, looked up again only when its component list
    // changes (the type tests cost far more than the layout itself).
    const UiParts& Parts();
    // The RectTransform of an object, or null.
    static RectTransform* Of(const GameObject& aObject);

private:
    // What the parts were found on: the components' instance ids (never reused, unlike addresses), the
    // first few exactly and the rest folded into one.
    static constexpr std::size_t kPartsKeyIds = 8;
    UiParts _parts;
    std::uint64_t _partsKey[kPartsKeyIds + 1] = {};
    std::size_t _partsCount = 0;
    bool _partsValid = false;

    Rect _rect{-50.0f, -50.0f, 100.0f, 100.0f};
    Vector3 _writtenLocal{0.0f};
    bool _resolved = false;
    bool _awake = false; // _writtenLocal holds the local position at Awake until the first pass
};

} // namespace platform
