/*
 * Connects joint components to joint records in the physics world and reads joint angles and
 * speeds back from Bullet. Awake obtains the record, enabling and disabling switch it, and
 * OnDestroy or the destructor returns it. Setters that check their input refuse a bad value with a
 * logged error and keep the old one; those that end in MarkDirty tell the world that the joint
 * changed. The angle and speed readings need the record's Bullet constraint and give 0 while there
 * is none.
 */
#include "ComponentWorld.h"
#include "World.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>
#include <string>

namespace platform
{

using phys::FromBt;
using phys::IsFinite;
using phys::ToBt;

// After OnDestroy _rec is already null, so this removal is for a joint deleted without it.
Joint::~Joint()
{
    if (_rec && _rec->world)
        _rec->world->RemoveJoint(*_rec);
    _rec = nullptr;
}

Rigidbody* Joint::connectedBody() const
{
    return _connectedBody.Get();
}

void Joint::SetConnectedBody(Rigidbody* aBody)
{
    _connectedBody = Ref<Rigidbody>(aBody);
    MarkDirty();
}

void Joint::SetAnchor(const Vector3& aAnchor)
{
    if (!IsFinite(aAnchor))
    {
        LogError(Path(), "Joint: anchor is not finite; refused");
        return;
    }
    anchor = aAnchor;
    MarkDirty();
}

void Joint::SetAxis(const Vector3& aAxis)
{
    // A zero vector gives no direction to turn about. The length is otherwise free: (0, 0, 2) is
    // accepted and stored as given, not normalised.
    if (!IsFinite(aAxis) || !(glm::length(aAxis) > 0))
    {
        LogError(Path(), "Joint: axis must be finite and not zero; refused");
        return;
    }
    axis = aAxis;
    MarkDirty();
}

void Joint::SetBreakForce(float aForce)
{
    // NaN needs its own test because NaN < 0 is false. Infinity and 0 both pass, which a test with
    // isfinite would not allow for infinity.
    if (std::isnan(aForce) || aForce < 0)
    {
        LogError(Path(), "Joint: breakForce must not be negative; refused");
        return;
    }
    breakForce = aForce;
}

void Joint::SetBreakTorque(float aTorque)
{
    if (std::isnan(aTorque) || aTorque < 0)
    {
        LogError(Path(), "Joint: breakTorque must not be negative; refused");
        return;
    }
    breakTorque = aTorque;
}

void Joint::MarkDirty()
{
    // Before Awake there is no record to notify; the new value simply stays in the component.
    if (_rec)
        _rec->world->JointChanged(*_rec);
}

void Joint::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("connectedBody", _connectedBody);
    aVisitor.Field("anchor", anchor);
    aVisitor.Field("connectedAnchor", connectedAnchor);
    aVisitor.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    aVisitor.Field("axis", axis);
    aVisitor.Field("breakForce", breakForce);
    aVisitor.Field("breakTorque", breakTorque);
    aVisitor.Field("enableCollision", enableCollision);
}

void Joint::Awake()
{
    if (!_rec)
        _rec = WorldOf(*this).AddJoint(*this);
}

void Joint::OnEnable()
{
    // Awake does nothing when a record exists, so calling it here guarantees one for the next line
    // whichever of the two runs first.
    Awake();
    _rec->world->JointActive(*_rec, true);
}

void Joint::OnDisable()
{
    if (_rec)
        _rec->world->JointActive(*_rec, false);
}

void Joint::OnDestroy()
{
    if (_rec)
        _rec->world->RemoveJoint(*_rec);
    _rec = nullptr;
}

void JointLimits::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("min", min);
    aVisitor.Field("max", max);
    aVisitor.Field("bounciness", bounciness);
}

void JointMotor::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("targetVelocity", targetVelocity);
    aVisitor.Field("force", force);
    aVisitor.Field("freeSpin", freeSpin);
}

void JointSpring::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("spring", spring);
    aVisitor.Field("damper", damper);
    aVisitor.Field("targetPosition", targetPosition);
}

void HingeJoint::SetUseLimits(bool aUse)
{
    useLimits = aUse;
    MarkDirty();
}
void HingeJoint::SetLimits(const JointLimits& aLimits)
{
    limits = aLimits;
    MarkDirty();
}
void HingeJoint::SetUseMotor(bool aUse)
{
    useMotor = aUse;
    MarkDirty();
}
void HingeJoint::SetMotor(const JointMotor& aMotor)
{
    motor = aMotor;
    MarkDirty();
}
void HingeJoint::SetUseSpring(bool aUse)
{
    useSpring = aUse;
}
void HingeJoint::SetSpring(const JointSpring& aSpring)
{
    spring = aSpring;
}

float HingeJoint::angle() const
{
    const phys::JointRec* r = rec();
    if (!r || !r->constraint)
        return 0;
    // The cast is not checked at run time: it relies on a HingeJoint's record holding a
    // btHingeConstraint. Bullet's angle is in radians, so a quarter turn of about 1.571 is
    // returned as 90.
    auto* h = static_cast<btHingeConstraint*>(r->constraint.get());
    return h->getHingeAngle() * Mathf::Rad2Deg;
}

float HingeJoint::velocity() const
{
    const phys::JointRec* r = rec();
    if (!r || !r->constraint || !r->a)
        return 0;
    auto* h = static_cast<btHingeConstraint*>(r->constraint.get());
    const btRigidBody& a = *r->a->body;
    // Bullet hinges turn about the z axis of their frame, hence column 2. The A frame is local to
    // body a, so the body's basis brings the axis into world space, where the angular velocities
    // are given.
    const btVector3 axisWorld = a.getWorldTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
    btVector3 w = a.getAngularVelocity();
    // Without a second body the speed is that of a alone. With one it is relative: a at 3 rad/s
    // and b at 1 rad/s about the axis give 2 rad/s, returned as about 114.6 degrees per second.
    if (r->b)
        w -= r->b->body->getAngularVelocity();
    return w.dot(axisWorld) * Mathf::Rad2Deg;
}

void HingeJoint::VisitFields(FieldVisitor& aVisitor)
{
    Joint::VisitFields(aVisitor);
    aVisitor.Field("useLimits", useLimits);
    aVisitor.Field("limits", limits);
    aVisitor.Field("useMotor", useMotor);
    aVisitor.Field("motor", motor);
    aVisitor.Field("useSpring", useSpring);
    aVisitor.Field("spring", spring);
}

void CharacterJoint::SetSwingAxis(const Vector3& aAxis)
{
    if (!IsFinite(aAxis) || !(glm::length(aAxis) > 0))
    {
        LogError(Path(), "CharacterJoint: swingAxis must be finite and not zero; refused");
        return;
    }
    swingAxis = aAxis;
    MarkDirty();
}

void CharacterJoint::SetTwistLimits(float aLow, float aHigh)
{
    // Both values are tested before either is stored, so a refused call never leaves one new limit
    // beside one old one.
    if (!std::isfinite(aLow) || !std::isfinite(aHigh))
    {
        LogError(Path(), "CharacterJoint: twist limits must be finite; refused");
        return;
    }
    lowTwistLimit = aLow;
    highTwistLimit = aHigh;
    MarkDirty();
}

void CharacterJoint::SetSwingLimits(float aSwing1, float aSwing2)
{
    if (!std::isfinite(aSwing1) || !std::isfinite(aSwing2))
    {
        LogError(Path(), "CharacterJoint: swing limits must be finite; refused");
        return;
    }
    swing1Limit = aSwing1;
    swing2Limit = aSwing2;
    MarkDirty();
}

namespace
{
float LimbAngle(const phys::JointRec* aRec, int aAxis)
{
    if (!aRec || !aRec->constraint)
        return 0;
    auto* g = static_cast<btGeneric6DofSpring2Constraint*>(aRec->constraint.get());
    // getAngle only returns what the last calculateTransforms stored, so the transforms are worked
    // out first; otherwise the angle could belong to an earlier pose of the bodies.
    g->calculateTransforms();
    return g->getAngle(aAxis) * Mathf::Rad2Deg;
}
} // namespace

// The three angle readings differ only in the axis index passed to LimbAngle: 0 for twist, 1 and 2
// for the two swings. The result is in degrees.
float CharacterJoint::twistAngle() const
{
    return LimbAngle(rec(), 0);
}
float CharacterJoint::swing1Angle() const
{
    return LimbAngle(rec(), 1);
}
float CharacterJoint::swing2Angle() const
{
    return LimbAngle(rec(), 2);
}

void CharacterJoint::VisitFields(FieldVisitor& aVisitor)
{
    Joint::VisitFields(aVisitor);
    aVisitor.Field("swingAxis", swingAxis);
    aVisitor.Field("lowTwistLimit", lowTwistLimit);
    aVisitor.Field("highTwistLimit", highTwistLimit);
    aVisitor.Field("swing1Limit", swing1Limit);
    aVisitor.Field("swing2Limit", swing2Limit);
}

void SpringJoint::VisitFields(FieldVisitor& aVisitor)
{
    // Without the base call the visit would lose the connected body, the anchors and the break
    // limits.
    Joint::VisitFields(aVisitor);
    aVisitor.Field("spring", spring);
    aVisitor.Field("damper", damper);
    aVisitor.Field("minDistance", minDistance);
    aVisitor.Field("maxDistance", maxDistance);
    aVisitor.Field("tolerance", tolerance);
}

} // namespace platform
