#include "platform/ui/ScrollRect.h"

#include "platform/ui/RectTransform.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>

namespace platform
{
namespace
{

const EnumEntry<ScrollRect::MovementType> kMovementNames[] = {
    {"Unrestricted", ScrollRect::MovementType::Unrestricted},
    {"Elastic", ScrollRect::MovementType::Elastic},
    {"Clamped", ScrollRect::MovementType::Clamped},
};

// Damped pull past an edge: the further out, the less the content follows the finger.
float RubberDelta(float aOverStretching, float aViewSize)
{
    if (aViewSize <= 0.0f)
        return 0.0f;
    const float s = std::fabs(aOverStretching) * 0.55f / aViewSize + 1.0f;
    return (1.0f - 1.0f / s) * aViewSize * (aOverStretching < 0.0f ? -1.0f : 1.0f);
}

struct Bounds2
{
    Vector2 min;
    Vector2 max;
};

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
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr)
        return Vector2(0.0f);
    const Rect vr = view->rect();
    const Vector3 cl = c->transform().localPosition();
    const Rect cr = c->rect();
    Vector2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical))
            continue;
        const float viewMin = axis == 0 ? vr.xMin() : vr.yMin();
        const float viewMax = axis == 0 ? vr.xMax() : vr.yMax();
        float min = cl[axis] + (axis == 0 ? cr.xMin() : cr.yMin()) + aDelta[axis];
        float max = cl[axis] + (axis == 0 ? cr.xMax() : cr.yMax()) + aDelta[axis];
        const float excess = (viewMax - viewMin) - (max - min);
        if (excess > 0.0f)
        {
            min -= excess * c->pivot[axis];
            max += excess * (1.0f - c->pivot[axis]);
        }
        if (min > viewMin)
            result[axis] = viewMin - min;
        else if (max < viewMax)
            result[axis] = viewMax - max;
    }
    return result;
}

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
    _velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& aEvent)
{
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr || !isActiveAndEnabled())
        return;
    _dragging = true;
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
    Vector2 position = _contentStart + pointerDelta;
    const Vector3 local = c->transform().localPosition();
    const Vector2 offset = Overshoot(position - Vector2(local.x, local.y));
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
    _dragging = false;
}

void ScrollRect::OnDisable()
{
    _dragging = false;
    _velocity = Vector2(0.0f);
}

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
                if (movementType == MovementType::Elastic && offset[axis] != 0.0f)
                {
                    float speed = _velocity[axis];
                    const float smooth = elasticity > 0.0001f ? elasticity : 0.0001f;
                    position[axis] =
                        Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smooth, aDelta);
                    if (std::fabs(speed) < 1.0f)
                        speed = 0.0f;
                    _velocity[axis] = speed;
                }
                else if (inertia)
                {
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
        const float k = aDelta * 10.0f > 1.0f ? 1.0f : aDelta * 10.0f;
        _velocity += (newVelocity - _velocity) * k;
    }
    if (!horizontal)
        _velocity.x = 0.0f;
    if (!vertical)
        _velocity.y = 0.0f;
    const Vector3 after = c->transform().localPosition();
    _previousContent = Vector2(after.x, after.y);
}

Vector2 ScrollRect::normalizedPosition() const
{
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr)
        return Vector2(0.0f);
    const Rect vr = view->rect();
    const Vector3 cl = c->transform().localPosition();
    const Rect cr = c->rect();
    Vector2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        const float viewMin = axis == 0 ? vr.xMin() : vr.yMin();
        const float viewSize = axis == 0 ? vr.width : vr.height;
        const float contentMin = cl[axis] + (axis == 0 ? cr.xMin() : cr.yMin());
        const float contentSize = axis == 0 ? cr.width : cr.height;
        const float range = contentSize - viewSize;
        if (range <= 0.0f)
        {
            result[axis] = 0.0f;
            continue;
        }
        result[axis] = (viewMin - contentMin) / range;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(const Vector2& aPosition)
{
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr)
        return;
    const Rect vr = view->rect();
    const Vector3 cl = c->transform().localPosition();
    const Rect cr = c->rect();
    Vector2 position(cl.x, cl.y);
    for (int axis = 0; axis < 2; ++axis)
    {
        const float viewMin = axis == 0 ? vr.xMin() : vr.yMin();
        const float viewSize = axis == 0 ? vr.width : vr.height;
        const float contentSize = axis == 0 ? cr.width : cr.height;
        const float range = contentSize - viewSize;
        if (range <= 0.0f)
            continue;
        const float contentMinLocal = axis == 0 ? cr.xMin() : cr.yMin();
        // contentMin = viewMin - t * range
        position[axis] = viewMin - aPosition[axis] * range - contentMinLocal;
    }
    const bool wasH = horizontal, wasV = vertical;
    horizontal = vertical = true; // scrolling to a position works on both axes
    SetContentPosition(position);
    horizontal = wasH;
    vertical = wasV;
    _velocity = Vector2(0.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float aValue)
{
    SetNormalizedPosition(Vector2(normalizedPosition().x, aValue));
}

void ScrollRect::SetHorizontalNormalizedPosition(float aValue)
{
    SetNormalizedPosition(Vector2(aValue, normalizedPosition().y));
}

} // namespace platform
