/*
 * Moves a content rectangle inside a view by dragging, coasting and springing back from the edges.
 * OnBeginDrag records where the pointer and content started, OnDrag places the content from those,
 * and StepMovement estimates a velocity during the drag and spends it after release. Overshoot is
 * the shared edge test: it returns the correction that would bring the content back inside the
 * view. Position changes go through SetContentPosition, which holds locked axes still and raises
 * onValueChanged.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/RectTransform.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>
#include <optional>

namespace platform
{
namespace
{

// Names paired with the enum values for VisitFields; a new movement type needs an entry here.
const EnumEntry<ScrollRect::MovementType> kMovementNames[] = {
    {"Unrestricted", ScrollRect::MovementType::Unrestricted},
    {"Elastic", ScrollRect::MovementType::Elastic},
    {"Clamped", ScrollRect::MovementType::Clamped},
};

// Damped pull past an edge: the further out, the less the content follows the finger.
float RubberDelta(float aOverStretching, float aViewSize)
{
    // Also keeps the division below away from zero.
    if (aViewSize <= 0.0f)
        return 0.0f;
    // The result keeps the sign of the overshoot and approaches the view size without reaching it.
    // An overshoot of 400 on a view of 220 gives s = 2 and a result of 110.
    const float s = std::fabs(aOverStretching) * 0.55f / aViewSize + 1.0f;
    return (1.0f - 1.0f / s) * aViewSize * (aOverStretching < 0.0f ? -1.0f : 1.0f);
}

struct Bounds2
{
    Vector2 min;
    Vector2 max;
};

// The view's rectangle and the content's, with the content's local position (in the view's space), read
// per axis (0 = x, 1 = y).
struct ContentInView
{
    Rect view;
    Vector3 contentPosition;
    Rect content; // relative to the content's pivot
    Vector2 contentPivot;

    float ViewMin(int aAxis) const { return aAxis == 0 ? view.xMin() : view.yMin(); }
    float ViewMax(int aAxis) const { return aAxis == 0 ? view.xMax() : view.yMax(); }
    float ViewSize(int aAxis) const { return aAxis == 0 ? view.width : view.height; }
    float ContentMin(int aAxis) const { return aAxis == 0 ? content.xMin() : content.yMin(); }
    float ContentMax(int aAxis) const { return aAxis == 0 ? content.xMax() : content.yMax(); }
    float ContentSize(int aAxis) const { return aAxis == 0 ? content.width : content.height; }
};

// Nothing to measure without a view or a content.
std::optional<ContentInView> Measure(const RectTransform* aView, const RectTransform* aContent)
{
    if (aView == nullptr || aContent == nullptr)
        return std::nullopt;
    return ContentInView{aView->rect(), aContent->transform().localPosition(), aContent->rect(), aContent->pivot};
}

} // namespace

void ScrollRect::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("content", content);
    aVisitor.Field("viewport", viewport);
    aVisitor.Field("horizontal", horizontal);
    aVisitor.Field("vertical", vertical);
    aVisitor.Field("movementType", movementType, kMovementNames);
    aVisitor.Field("elasticity", elasticity);
    aVisitor.Field("inertia", inertia);
    aVisitor.Field("decelerationRate", decelerationRate);
}

// Falls back to the rectangle on this object when no viewport is set or it is gone; the result can
// still be null.
RectTransform* ScrollRect::Viewport() const
{
    if (RectTransform* v = viewport.Get())
        return v;
    return RectTransform::Of(gameObject());
}

// Content bounds in the viewport's space, widened to the view's size when smaller (keeping the content's
// pivot side in place), compared with the view.
Vector2 ScrollRect::Overshoot(const Vector2& aDelta) const
{
    const std::optional<ContentInView> m = Measure(Viewport(), content.Get());
    if (!m)
        return Vector2(0.0f);
    Vector2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical))
            continue;
        const float viewMin = m->ViewMin(axis);
        const float viewMax = m->ViewMax(axis);
        float min = m->contentPosition[axis] + m->ContentMin(axis) + aDelta[axis];
        float max = m->contentPosition[axis] + m->ContentMax(axis) + aDelta[axis];
        const float excess = (viewMax - viewMin) - (max - min);
        // Example: the view spans -200 to 0 and content 120 tall with pivot 1 sits at 30, spanning
        // -90 to 30. The excess of 80 all goes to the lower side, giving -170 to 30, and the
        // correction is -30, which returns the content to the top.
        if (excess > 0.0f)
        {
            min -= excess * m->contentPivot[axis];
            max += excess * (1.0f - m->contentPivot[axis]);
        }
        if (min > viewMin)
            result[axis] = viewMin - min;
        else if (max < viewMax)
            result[axis] = viewMax - max;
    }
    return result;
}

// Writes the Transform directly; RectTransform::Resolve later folds the move into
// anchoredPosition. An unchanged position returns early, so listeners hear only of real moves.
void ScrollRect::SetContentPosition(Vector2 aPosition)
{
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    Transform& t = c->transform();
    const Vector3 local = t.localPosition();
    if (!horizontal)
        aPosition.x = local.x;
    if (!vertical)
        aPosition.y = local.y;
    if (aPosition.x == local.x && aPosition.y == local.y)
        return;
    t.SetLocalPosition(Vector3(aPosition, local.z));
    onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*aEvent*/)
{
    // Ends any coasting; while the velocity is zero and nothing overshoots, StepMovement leaves
    // the content in place.
    _velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& aEvent)
{
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr || !isActiveAndEnabled())
        return;
    _dragging = true;
    // The pointer is kept in the view's space because that space does not move with the content.
    _pointerStartLocal = view->ScreenToLocal(aEvent.position);
    const Vector3 local = c->transform().localPosition();
    _contentStart = Vector2(local.x, local.y);
}

void ScrollRect::OnDrag(PointerEventData& aEvent)
{
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (!_dragging || view == nullptr || c == nullptr)
        return;
    const Vector2 pointerDelta = view->ScreenToLocal(aEvent.position) - _pointerStartLocal;
    // Measured from the start of the drag and not from the last event, so damping at an edge does
    // not build up from one event to the next.
    Vector2 position = _contentStart + pointerDelta;
    const Vector3 local = c->transform().localPosition();
    const Vector2 offset = Overshoot(position - Vector2(local.x, local.y));
    // The position is now held at the edge, which is the final answer for Clamped. Elastic then
    // lets part of the excess back out: the offset points inward, so subtracting its damped value
    // moves the content outward. Unrestricted takes the whole correction off again.
    position += offset;
    if (movementType == MovementType::Elastic)
    {
        const Vector2 viewSize = view->rect().size();
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, viewSize.y);
    }
    else if (movementType == MovementType::Unrestricted)
    {
        position -= offset;
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*aEvent*/)
{
    // The velocity is kept, so StepMovement can carry on with the motion of the drag.
    _dragging = false;
}

// Clears the motion so that the content does not resume an old drag or coast when enabled again.
void ScrollRect::OnDisable()
{
    _dragging = false;
    _velocity = Vector2(0.0f);
}

// Advances the content by aDelta seconds. Without a drag it springs back or coasts; during a drag
// it only measures velocity, as OnDrag does the moving.
void ScrollRect::StepMovement(float aDelta)
{
    RectTransform* c = content.Get();
    // Before the content's first pass its rectangle is a default, and limits measured on it would move
    // the content for nothing.
    if (c == nullptr || aDelta <= 0.0f || !c->isLaidOut())
        return;
    const Vector3 local3 = c->transform().localPosition();
    const Vector2 current(local3.x, local3.y);
    if (!_dragging)
    {
        const Vector2 offset = Overshoot(Vector2(0.0f));
        if (offset != Vector2(0.0f) || _velocity != Vector2(0.0f))
        {
            Vector2 position = current;
            for (int axis = 0; axis < 2; ++axis)
            {
                // Decided per axis, so one axis can spring back while the other still coasts.
                if (movementType == MovementType::Elastic && offset[axis] != 0.0f)
                {
                    float speed = _velocity[axis];
                    // Elasticity is the smoothing time of the spring; the floor keeps it above
                    // zero.
                    const float smooth = elasticity > 0.0001f ? elasticity : 0.0001f;
                    position[axis] =
                        Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smooth, aDelta);
                    if (std::fabs(speed) < 1.0f)
                        speed = 0.0f;
                    _velocity[axis] = speed;
                }
                else if (inertia)
                {
                    // The rate is the share of velocity left after one second, so the slowdown
                    // does not depend on step length: at 0.5, a speed of 800 falls to 400 in a
                    // second. Speeds under 1 are cut to zero, as the decay alone would only creep
                    // towards it.
                    _velocity[axis] *= std::pow(decelerationRate, aDelta);
                    if (std::fabs(_velocity[axis]) < 1.0f)
                        _velocity[axis] = 0.0f;
                    position[axis] += _velocity[axis] * aDelta;
                }
                else
                {
                    _velocity[axis] = 0.0f;
                }
            }
            if (movementType == MovementType::Clamped)
            {
                // The content has not moved yet, so the step is passed as a delta. Velocity is
                // dropped on an axis that hit its edge, so the content does not keep pushing
                // against it.
                const Vector2 clampOffset = Overshoot(position - current);
                position += clampOffset;
                if (clampOffset.x != 0.0f)
                    _velocity.x = 0.0f;
                if (clampOffset.y != 0.0f)
                    _velocity.y = 0.0f;
            }
            SetContentPosition(position);
        }
    }
    else if (inertia)
    {
        const Vector2 newVelocity = (current - _previousContent) / aDelta;
        // Blends towards the latest speed, by 0.2 for a step of 0.02 s and fully from 0.1 s up.
        // Holding the pointer still lets the estimate die away, so a release after a pause does
        // not fling the content.
        const float k = aDelta * 10.0f > 1.0f ? 1.0f : aDelta * 10.0f;
        _velocity += (newVelocity - _velocity) * k;
    }
    if (!horizontal)
        _velocity.x = 0.0f;
    if (!vertical)
        _velocity.y = 0.0f;
    // Read back from the Transform, since locked axes or an onValueChanged listener may have left
    // the content somewhere other than the computed position.
    const Vector3 after = c->transform().localPosition();
    _previousContent = Vector2(after.x, after.y);
}

// 0 puts the content's lower or left edge on the view's, 1 the upper or right edges. With a view
// from -200 to 0 and content 500 tall with pivot 1, position 0 reads (-200 + 500) / 300 = 1 and
// position 300 reads 0. Values are not clamped, so an overshoot reads outside 0 to 1.
Vector2 ScrollRect::normalizedPosition() const
{
    const std::optional<ContentInView> m = Measure(Viewport(), content.Get());
    if (!m)
        return Vector2(0.0f);
    Vector2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        const float viewMin = m->ViewMin(axis);
        const float viewSize = m->ViewSize(axis);
        const float contentMin = m->contentPosition[axis] + m->ContentMin(axis);
        const float contentSize = m->ContentSize(axis);
        const float range = contentSize - viewSize;
        // Content that fits has no range to divide by and reads as 0.
        if (range <= 0.0f)
        {
            result[axis] = 0.0f;
            continue;
        }
        result[axis] = (viewMin - contentMin) / range;
    }
    return result;
}

// Inverse of normalizedPosition: in the example there, 0.5 gives -200 - 150 + 500 = 150. An axis
// whose content fits keeps its position, and values outside 0 to 1 are not clamped.
void ScrollRect::SetNormalizedPosition(const Vector2& aPosition)
{
    const std::optional<ContentInView> m = Measure(Viewport(), content.Get());
    if (!m)
        return;
    Vector2 position(m->contentPosition.x, m->contentPosition.y);
    for (int axis = 0; axis < 2; ++axis)
    {
        const float viewMin = m->ViewMin(axis);
        const float viewSize = m->ViewSize(axis);
        const float contentSize = m->ContentSize(axis);
        const float range = contentSize - viewSize;
        if (range <= 0.0f)
            continue;
        const float contentMinLocal = m->ContentMin(axis);
        // contentMin = viewMin - t * range
        position[axis] = viewMin - aPosition[axis] * range - contentMinLocal;
    }
    const bool wasH = horizontal, wasV = vertical;
    horizontal = vertical = true; // scrolling to a position works on both axes
    SetContentPosition(position);
    horizontal = wasH;
    vertical = wasV;
    // Stops coasting, which would otherwise carry the content away from the requested position.
    _velocity = Vector2(0.0f);
}

// The other axis is read and written back unchanged; if its content fits, it reads 0 but the
// setter skips it.
void ScrollRect::SetVerticalNormalizedPosition(float aValue)
{
    SetNormalizedPosition(Vector2(normalizedPosition().x, aValue));
}

void ScrollRect::SetHorizontalNormalizedPosition(float aValue)
{
    SetNormalizedPosition(Vector2(aValue, normalizedPosition().y));
}

} // namespace platform
