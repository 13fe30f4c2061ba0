// ScrollRect: a scroll view that moves its content inside a viewport by drag, with inertia and limits.
//
// The content (a child rectangle of the viewport) moves along the enabled axes while dragged. On
// release it keeps the drag's velocity (inertia), which decays by decelerationRate per second
// (the fraction left after one second; 0.135 by default). Past the viewport's edges the content either
// moves freely (Unrestricted), springs back over about `elasticity` seconds (Elastic; dragging past the
// edge is damped), or stops at the edge (Clamped). A drag only starts once the pointer has moved the
// UI's drag threshold, so a tap on a button inside the list still clicks, and a drag cancels the
// button's click. Movement runs in the UI layout stage on unscaled time (it works at time scale 0).
// normalizedPosition: 0 shows the content's start (left / bottom), 1 its end (right / top).
#pragma once

#include "platform/ui/PointerEvents.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>

namespace platform
{

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    enum class MovementType
    {
        Unrestricted,
        Elastic,
        Clamped,
    };

    Ref<RectTransform> content;
    // Null: the scroll rect's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(const Vector2& aVelocity) { _velocity = aVelocity; }
    void StopMovement() { _velocity = Vector2(0.0f); }
    bool isDragging() const { return _dragging; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& aPosition);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float aValue);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float aValue);

    void OnInitializePotentialDrag(PointerEventData& aEvent) override;
    void OnBeginDrag(PointerEventData& aEvent) override;
    void OnDrag(PointerEventData& aEvent) override;
    void OnEndDrag(PointerEventData& aEvent) override;
    void OnDisable() override;

    // Layout stage: inertia and limits for one unscaled step.
    void StepMovement(float aUnscaledDelta);
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    RectTransform* Viewport() const;
    // How far the content lies outside the viewport along each axis (0 inside), for a content offset.
    Vector2 Overshoot(const Vector2& aDelta) const;
    void SetContentPosition(Vector2 aPosition);

    Vector2 _velocity{0.0f};
    Vector2 _pointerStartLocal{0.0f};
    Vector2 _contentStart{0.0f};
    Vector2 _previousContent{0.0f};
    bool _dragging = false;
};

} // namespace platform
