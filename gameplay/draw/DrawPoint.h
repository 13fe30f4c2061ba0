// DrawPoint: one pen point of a drawn line (both pen templates carry it).
//
// The start point of a line carries the line's rigid body (kinematic until the launch) and every point
// carries a collider that stays off until the launch switches it on. The settle test watches the points
// through ISpeedDetectItem; only the start point has a body, so the next points report 0.
#pragma once

#include "actors/base/IBlastReact.h"
#include "actors/base/IDrawnLinePart.h"
#include "actors/base/ISpeedDetectItem.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/core/Transform.h>

namespace platform
{
class Collider;
class LineRenderer;
class Rigidbody;
} // namespace platform

class DrawPoint : public platform::Behaviour, public ISpeedDetectItem, public IBlastReact, public IDrawnLinePart
{
public:
    // Child transforms set in the template; Face receives the closing sphere of a line.
    platform::Ref<platform::Transform> Face;
    platform::Ref<platform::Transform> Ass;
    platform::Ref<platform::Transform> Body;
    bool IgnorTestSpeed = false;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    float GetVelocity() const override;
    bool IsIgnorTestSpeed() const override { return IgnorTestSpeed; }

    bool AllowOutsideBlastForce() const override { return _allowOutsideBlastForce; }
    void SetAllowOutsideBlastForce(bool aAllow) override { _allowOutsideBlastForce = aAllow; }
    void OutsideBlastReaction() override { _allowOutsideBlastForce = false; }

    // Adds a sphere collider of radius 0.5 to the Face object (the last point of a launched line).
    void CrerateFaceCollider();
    void RemoveLineRender();
    // Switches on the colliders of this point's own object (the line's later points hang under the start
    // point, so its children are not its own).
    void EnableColliders();

    platform::Rigidbody* rigidbody() const;

private:
    platform::Ref<platform::LineRenderer> _lineRenderer;
    platform::Ref<platform::Rigidbody> _rigidbody;
    // The pen templates give a point one collider: that case needs no search at launch.
    platform::Ref<platform::Collider> _collider;
    bool _onlyCollider = false;
    bool _allowOutsideBlastForce = true;
};
