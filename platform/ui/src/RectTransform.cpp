/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle around the pivot plus a
 * local position on the Transform, and caches which UI components sit on the same object. Resolve
 * takes the parent's size and pivot, so a parent has to be resolved before its children, and
 * ResolveRoot supplies the size at the top. _writtenLocal holds the local position last written,
 * so a move made through the Transform between passes is noticed and kept. Corners and hit tests
 * read the rectangle of the last pass, so they are only as current as that pass.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/Widgets.h"

#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>

#include <typeinfo>

namespace platform
{

RectTransform* RectTransform::Of(const GameObject& aObject)
{
    // RectTransform is final: an exact type test is enough, and far cheaper than a cast.
    const std::size_t n = aObject.componentCount();
    for (std::size_t i = 0; i < n; ++i)
    {
        Component* c = aObject.GetComponentAt(i);
        // The null test must come first, since typeid needs a real object here. A destroyed
        // component can still be in the list, so a dead one is passed over.
        if (c != nullptr && typeid(*c) == typeid(RectTransform) && c->IsAlive())
            return static_cast<RectTransform*>(c);
    }
    return nullptr;
}

// Returns the cached parts while the component list is unchanged, and rebuilds them otherwise. The
// returned reference is to the member itself, so a later call that rebuilds changes what the
// caller sees.
const UiParts& RectTransform::Parts()
{
    const GameObject& go = gameObject();
    const std::size_t n = go.componentCount();
    // One slot for each of the first kPartsKeyIds ids, plus a last slot that folds in all further
    // ids. The multiplication makes that last slot depend on their order as well as their values.
    std::uint64_t key[kPartsKeyIds + 1] = {};
    for (std::size_t i = 0; i < n; ++i)
    {
        const Component* c = go.GetComponentAt(i);
        const auto id = c != nullptr ? static_cast<std::uint64_t>(c->GetInstanceID()) : 0u;
        if (i < kPartsKeyIds)
            key[i] = id;
        else
            key[kPartsKeyIds] = key[kPartsKeyIds] * 1099511628211 + id;
    }
    // The count is compared too, because unused slots are zero and a null component also gives 0,
    // so the key alone could not tell those lists apart.
    bool fresh = _partsValid && n == _partsCount;
    for (std::size_t i = 0; fresh && i <= kPartsKeyIds; ++i)
        fresh = key[i] == _partsKey[i];
    if (fresh)
    {
        // The same list; one of them may have been destroyed since (it leaves the list at the frame's end).
        for (const Component* c :
             {static_cast<const Component*>(_parts.graphic), static_cast<const Component*>(_parts.group),
              static_cast<const Component*>(_parts.mask), static_cast<const Component*>(_parts.panel),
              static_cast<const Component*>(_parts.widget), static_cast<const Component*>(_parts.layout),
              static_cast<const Component*>(_parts.scroll)})
        {
            if (c != nullptr && !c->IsAlive())
            {
                fresh = false;
                break;
            }
        }
    }
    if (fresh)
        return _parts;
    _parts = UiParts{};
    for (std::size_t i = 0; i < n; ++i)
    {
        Component* c = go.GetComponentAt(i);
        if (c == nullptr || !c->IsAlive())
            continue;
        // First of each kind, as GetComponent would find it.
        if (_parts.graphic == nullptr)
            _parts.graphic = detail::ComponentCast<Graphic>(c);
        if (_parts.group == nullptr)
            _parts.group = detail::ComponentCast<CanvasGroup>(c);
        if (_parts.mask == nullptr)
            _parts.mask = detail::ComponentCast<RectMask>(c);
        if (_parts.panel == nullptr)
            _parts.panel = detail::ComponentCast<UIPanel>(c);
        if (_parts.widget == nullptr)
            _parts.widget = detail::ComponentCast<UIWidget>(c);
        if (_parts.layout == nullptr)
            _parts.layout = detail::ComponentCast<VerticalLayoutGroup>(c);
        if (_parts.scroll == nullptr)
            _parts.scroll = detail::ComponentCast<ScrollRect>(c);
        if (detail::ComponentCast<IPointerDownHandler>(c) || detail::ComponentCast<IPointerClickHandler>(c) ||
            detail::ComponentCast<IPointerUpHandler>(c) || detail::ComponentCast<IDragHandler>(c) ||
            detail::ComponentCast<IBeginDragHandler>(c) || detail::ComponentCast<IPointerEnterHandler>(c) ||
            detail::ComponentCast<IPointerExitHandler>(c) || detail::ComponentCast<IWidgetEvents>(c))
            _parts.input = true;
    }
    // A graphic that matches none of the four tested types is treated as Widget. UISprite and
    // UILabel are widgets themselves, so they must be tested before that fallback.
    if (const Graphic* g = _parts.graphic)
    {
        if (dynamic_cast<const Image*>(g))
            _parts.kind = UiParts::Kind::Image;
        else if (dynamic_cast<const UISprite*>(g))
            _parts.kind = UiParts::Kind::Sprite;
        else if (dynamic_cast<const Text*>(g))
            _parts.kind = UiParts::Kind::Text;
        else if (dynamic_cast<const UILabel*>(g))
            _parts.kind = UiParts::Kind::Label;
        else
            _parts.kind = UiParts::Kind::Widget;
    }
    // The key is stored together with the count, after the parts are rebuilt, so the next call
    // compares against the list these parts came from.
    for (std::size_t i = 0; i <= kPartsKeyIds; ++i)
        _partsKey[i] = key[i];
    _partsCount = n;
    _partsValid = true;
    return _parts;
}

void RectTransform::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("anchorMin", anchorMin);
    aVisitor.Field("anchorMax", anchorMax);
    aVisitor.Field("pivot", pivot);
    aVisitor.Field("anchoredPosition", anchoredPosition);
    aVisitor.Field("sizeDelta", sizeDelta);
    aVisitor.Field("depth", depth);
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
Vector2 RectTransform::offsetMin() const
{
    return anchoredPosition - sizeDelta * pivot;
}

Vector2 RectTransform::offsetMax() const
{
    return anchoredPosition + sizeDelta * (Vector2(1.0f) - pivot);
}

// Moves the lower-left offset and keeps the upper-right one, which is why the old maximum is read
// before sizeDelta changes. With pivot 0.5, position 0 and size delta 100 the offsets are -50 and
// 50; setting the minimum to -30 gives size delta 80 and position 10, and the maximum is still 50.
void RectTransform::SetOffsetMin(const Vector2& aOffset)
{
    const Vector2 max = offsetMax();
    sizeDelta = max - aOffset;
    anchoredPosition = aOffset + sizeDelta * pivot;
}

// Mirror of SetOffsetMin: the lower-left offset is read first and stays fixed.
void RectTransform::SetOffsetMax(const Vector2& aOffset)
{
    const Vector2 min = offsetMin();
    sizeDelta = aOffset - min;
    anchoredPosition = min + sizeDelta * pivot;
}

// The pivot is not a parameter: the current one is used to place anchoredPosition, so set the
// pivot before calling this.
void RectTransform::SetAnchorsAndOffsets(const Vector2& aAnchorMin, const Vector2& aAnchorMax,
                                         const Vector2& aOffsetMin, const Vector2& aOffsetMax)
{
    anchorMin = aAnchorMin;
    anchorMax = aAnchorMax;
    sizeDelta = aOffsetMax - aOffsetMin;
    anchoredPosition = aOffsetMin + sizeDelta * pivot;
}

// Solves the size formula of Resolve for sizeDelta on one axis (0 = x, 1 = y); other axis values
// are ignored. With anchors 0 and 1 in a parent 400 wide, a size of 300 gives a size delta of
// -100. Without a parent rectangle the size delta is the size itself. anchoredPosition is
// untouched, so the element grows or shrinks around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(int aAxis, float aSize)
{
    if (aAxis < 0 || aAxis > 1)
        return;
    const Transform* parent = transform().parent();
    const RectTransform* parentRect = parent ? Of(parent->gameObject()) : nullptr;
    const float parentSize = parentRect ? parentRect->size()[aAxis] : 0.0f;
    sizeDelta[aAxis] = aSize - (anchorMax[aAxis] - anchorMin[aAxis]) * parentSize;
}

// Records the starting position so that the first Resolve can tell whether the object was moved
// after this point. Once a pass has run, _writtenLocal belongs to Resolve and is left alone.
void RectTransform::Awake()
{
    if (!_resolved)
    {
        _writtenLocal = transform().localPosition();
        _awake = true;
    }
}

// Example on one axis: parent size 400 with pivot 0.5, both anchors 1, own pivot 1,
// anchoredPosition -20, sizeDelta 100. The anchor point is 400 - 200 = 200, the local position 180
// and the rectangle runs from -100 to 0, so the right edge sits 20 inside the parent's.
void RectTransform::Resolve(const Vector2& aParentSize, const Vector2& aParentPivot)
{
    Transform& t = transform();
    // Anchor reference point, relative to the parent's pivot.
    const Vector2 anchorRef = (anchorMin + (anchorMax - anchorMin) * pivot) * aParentSize - aParentPivot * aParentSize;
    const Vector3 moved = t.localPosition();
    if (_resolved)
    {
        // Someone moved the object through its Transform since the last pass: keep that move.
        if (moved != _writtenLocal)
        {
            // Only the difference is added, so a change made to anchoredPosition in code since the
            // last pass survives alongside the Transform move.
            anchoredPosition += Vector2(moved.x - _writtenLocal.x, moved.y - _writtenLocal.y);
            _writtenLocal.z = moved.z;
        }
    }
    else if (_awake && moved != _writtenLocal)
    {
        // Placed through its Transform before its first pass (a pooled coin put at a screen point): the
        // object stays where it was put.
        anchoredPosition = Vector2(moved.x, moved.y) - anchorRef;
        _writtenLocal.z = moved.z;
        _resolved = true;
    }
    const Vector2 size = (anchorMax - anchorMin) * aParentSize + sizeDelta;
    _rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    const Vector2 p = anchorRef + anchoredPosition;
    const Vector3 local(p.x, p.y, _resolved ? _writtenLocal.z : t.localPosition().z);
    // Written only on a real change, so an element at rest does not touch its Transform.
    if (local != t.localPosition())
        t.SetLocalPosition(local);
    _writtenLocal = local;
    _resolved = true;
}

// Takes its size from the caller and leaves the Transform where it is; the position is only
// recorded as the new baseline.
void RectTransform::ResolveRoot(const Vector2& aSize)
{
    sizeDelta = aSize;
    _rect = Rect(-pivot.x * aSize.x, -pivot.y * aSize.y, aSize.x, aSize.y);
    _writtenLocal = transform().localPosition();
    _resolved = true;
}

// Order is lower-left, upper-left, upper-right, lower-right in the element's own axes, so rotation
// and scale carry the corners with them. Code that indexes the corners depends on this order.
void RectTransform::GetWorldCorners(Vector3 (&aCorners)[4]) const
{
    const Transform& t = transform();
    aCorners[0] = t.TransformPoint(Vector3(_rect.xMin(), _rect.yMin(), 0.0f));
    aCorners[1] = t.TransformPoint(Vector3(_rect.xMin(), _rect.yMax(), 0.0f));
    aCorners[2] = t.TransformPoint(Vector3(_rect.xMax(), _rect.yMax(), 0.0f));
    aCorners[3] = t.TransformPoint(Vector3(_rect.xMax(), _rect.yMin(), 0.0f));
}

// Takes the point as lying at z = 0 in world space; the result is relative to the pivot, the same
// space as _rect.
Vector2 RectTransform::ScreenToLocal(const Vector2& aPoint) const
{
    const Vector3 local = transform().InverseTransformPoint(Vector3(aPoint.x, aPoint.y, 0.0f));
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(const Vector2& aPoint) const
{
    const Vector2 p = ScreenToLocal(aPoint);
    // Closed on every side, so a point on a shared edge of two abutting elements hits the upper one.
    return p.x >= _rect.xMin() && p.x <= _rect.xMax() && p.y >= _rect.yMin() && p.y <= _rect.yMax();
}

} // namespace platform
