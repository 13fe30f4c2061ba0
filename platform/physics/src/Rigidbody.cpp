/*
 * Holds a body's settings and drives the Bullet body behind them through a record obtained from
 * the physics world. Awake creates the record, OnEnable and OnDisable switch it on and off, and
 * OnDestroy gives it back; without a record, setters just store their fields and forces do
 * nothing. Numeric input that is not finite is logged and refused before it can reach Bullet. Pose
 * changes are written to the Transform first and then, if the world is not busy, teleported to the
 * body. Forces and torques bring the body's structure up to date before they are applied.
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

#include <cmath>
#include <string>

namespace platform
{

using phys::FromBt;
using phys::IsFinite;
using phys::ToBt;

namespace
{
std::string Text(const Vector3& aV)
{
    return "(" + std::to_string(aV.x) + ", " + std::to_string(aV.y) + ", " + std::to_string(aV.z) + ")";
}

// VisitFields hands this table over with the collisionDetectionMode field, so each string is the
// name that stands for its enum value there.
constexpr EnumEntry<CollisionDetectionMode> kDetectionNames[] = {
    {"Discrete", CollisionDetectionMode::Discrete},
    {"Continuous", CollisionDetectionMode::Continuous},
    {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
    {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative},
};
} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody()
{
    // OnDestroy and the world's destructor both clear _rec, so the body is removed here only if
    // neither has run. That also lets the world be destroyed before the component.
    if (_rec && _rec->world)
        _rec->world->RemoveBody(*_rec);
    _rec = nullptr;
}

// Logs which input was bad and returns false, so the caller drops the whole call and keeps its
// earlier state.
bool Rigidbody::Check(const Vector3& aValue, const char* aWhat) const
{
    if (IsFinite(aValue))
        return true;
    LogError(Path(), std::string("Rigidbody: ") + aWhat + " is not finite " + Text(aValue) + "; refused");
    return false;
}

void Rigidbody::SetMass(float aMass)
{
    // NaN fails every comparison, so the negated test catches it; infinity passes that test and is
    // caught by isfinite.
    if (!(aMass > 0) || !std::isfinite(aMass))
    {
        LogError(Path(), "Rigidbody: mass must be finite and above 0, got " + std::to_string(aMass) + "; kept " +
                             std::to_string(_mass));
        return;
    }
    if (aMass == _mass)
        return;
    _mass = aMass;
    if (_rec)
        _rec->world->BodyChanged(*_rec);
}

void Rigidbody::SetDrag(float aDrag)
{
    // Zero is valid here, unlike for the mass.
    if (!(aDrag >= 0) || !std::isfinite(aDrag))
    {
        LogError(Path(), "Rigidbody: drag must be finite and not negative; refused");
        return;
    }
    _drag = aDrag;
}

void Rigidbody::SetAngularDrag(float aDrag)
{
    if (!(aDrag >= 0) || !std::isfinite(aDrag))
    {
        LogError(Path(), "Rigidbody: angularDrag must be finite and not negative; refused");
        return;
    }
    _angularDrag = aDrag;
}

void Rigidbody::SetUseGravity(bool aUse)
{
    _useGravity = aUse;
    if (_rec)
    {
        _rec->world->ApplyBodySettings(*_rec);
    }
}

void Rigidbody::SetIsKinematic(bool aKinematic)
{
    // Needed for more than speed: without it, a repeated SetIsKinematic(false) would stop a moving
    // body by zeroing its velocity below.
    if (_isKinematic == aKinematic)
        return;
    _isKinematic = aKinematic;
    if (_rec)
    {
        if (!aKinematic)
        {
            // A kinematic body's velocity is only its last move; a body let go starts at rest.
            _rec->body->setLinearVelocity(btVector3(0, 0, 0));
            _rec->body->setAngularVelocity(btVector3(0, 0, 0));
        }
        _rec->world->BodyChanged(*_rec);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints aConstraints)
{
    _constraints = aConstraints;
    if (_rec)
        _rec->world->ApplyBodySettings(*_rec);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode aMode)
{
    _detection = aMode;
    if (_rec)
        _rec->world->ApplyBodySettings(*_rec);
}

void Rigidbody::SetMaxAngularVelocity(float aMax)
{
    if (!(aMax >= 0) || !std::isfinite(aMax))
    {
        LogError(Path(), "Rigidbody: maxAngularVelocity must be finite and not negative; refused");
        return;
    }
    _maxAngularVelocity = aMax;
}

Vector3 Rigidbody::velocity() const
{
    // A sleeping body reports zero, whatever velocity Bullet still stores for it.
    if (!_rec || IsSleeping())
        return Vector3(0.0f);
    return FromBt(_rec->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& aVelocity)
{
    if (!_rec || !Check(aVelocity, "velocity") || _isKinematic)
        return;
    // The linear factor scales each axis, so an axis with factor 0 gets no velocity even though
    // Bullet's setter would accept it.
    _rec->body->setLinearVelocity(ToBt(aVelocity) * _rec->body->getLinearFactor());
    // Without waking the body, velocity() would go on returning zero for one that was asleep.
    _rec->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const
{
    if (!_rec || IsSleeping())
        return Vector3(0.0f);
    return FromBt(_rec->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& aVelocity)
{
    if (!_rec || !Check(aVelocity, "angularVelocity") || _isKinematic)
        return;
    _rec->body->setAngularVelocity(ToBt(aVelocity) * _rec->body->getAngularFactor());
    _rec->body->activate(true);
}

Vector3 Rigidbody::centerOfMass() const
{
    if (!_rec)
        return Vector3(0.0f);
    // Pending structure changes are applied first so the value is current; while the world is
    // busy, the last computed one is returned.
    if (!_rec->world->busy())
        _rec->world->SyncStructure();
    return FromBt(_rec->principal.getOrigin());
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    // Without a body there is no computed centre, so the object's own position stands in.
    if (!_rec)
        return transform().position();
    if (!_rec->world->busy())
        _rec->world->Sync();
    return FromBt(_rec->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::inertiaTensor() const
{
    if (!_rec)
        return Vector3(0.0f);
    if (!_rec->world->busy())
        _rec->world->SyncStructure();
    return FromBt(_rec->inertia);
}

void Rigidbody::ResetInertiaTensor()
{
    if (_rec && !_rec->world->busy())
        _rec->world->SyncStructure();
}

Vector3 Rigidbody::position() const
{
    if (!_rec || !_rec->inWorld)
        return transform().position();
    // Bullet's transform sits at the centre of mass, so the principal frame is undone to get the
    // object's pose. With principal origin (0, 1, 0), no rotation and the body at (0, 5, 0), the
    // result is (0, 4, 0).
    return FromBt((_rec->body->getWorldTransform() * _rec->principal.inverse()).getOrigin());
}

Quaternion Rigidbody::rotation() const
{
    if (!_rec || !_rec->inWorld)
        return transform().rotation();
    return FromBt((_rec->body->getWorldTransform() * _rec->principal.inverse()).getRotation());
}

void Rigidbody::SetPosition(const Vector3& aPosition)
{
    if (!Check(aPosition, "position"))
        return;
    // The Transform is written even without a record or while the world is busy; only the teleport
    // depends on those.
    transform().SetPosition(aPosition);
    if (_rec && !_rec->world->busy())
        _rec->world->Teleport(*_rec, true);
}

void Rigidbody::SetRotation(const Quaternion& aRotation)
{
    if (!std::isfinite(aRotation.x) || !std::isfinite(aRotation.y) || !std::isfinite(aRotation.z) ||
        !std::isfinite(aRotation.w))
    {
        LogError(Path(), "Rigidbody: rotation is not finite; refused");
        return;
    }
    transform().SetRotation(aRotation);
    if (_rec && !_rec->world->busy())
        _rec->world->Teleport(*_rec, true);
}

void Rigidbody::MovePosition(const Vector3& aPosition)
{
    if (!Check(aPosition, "position"))
        return;
    // A kinematic body picks the move up at the next step and gets its velocity from it.
    transform().SetPosition(aPosition);
    // A kinematic body is not teleported here, unlike in SetPosition, so that the step still sees
    // the move as motion.
    if (!_isKinematic && _rec && !_rec->world->busy())
        _rec->world->Teleport(*_rec);
}

void Rigidbody::MoveRotation(const Quaternion& aRotation)
{
    if (!std::isfinite(aRotation.x) || !std::isfinite(aRotation.y) || !std::isfinite(aRotation.z) ||
        !std::isfinite(aRotation.w))
    {
        LogError(Path(), "Rigidbody: rotation is not finite; refused");
        return;
    }
    transform().SetRotation(aRotation);
    if (!_isKinematic && _rec && !_rec->world->busy())
        _rec->world->Teleport(*_rec);
}

namespace
{
// Gate for the force and torque methods: false without a record or for a kinematic body. Otherwise
// it syncs the structure, so that forces meet the current mass and inertia.
bool Ready(phys::BodyRec* aRec, bool aKinematic)
{
    if (!aRec || aKinematic)
        return false;
    if (!aRec->world->busy())
        aRec->world->SyncStructure();
    return true;
}

// Bullet keeps the world inertia only as its inverse, so it is inverted back to get the torque
// that produces a given angular acceleration.
btVector3 WorldInertiaTimes(const btRigidBody& aBody, const btVector3& aV)
{
    const btMatrix3x3& inv = aBody.getInvInertiaTensorWorld();
    return inv.inverse() * aV;
}
} // namespace

void Rigidbody::AddForce(const Vector3& aForce, ForceMode aMode)
{
    if (!Check(aForce, "force") || !Ready(_rec, _isKinematic))
        return;
    btRigidBody& body = *_rec->body;
    const btVector3 f = ToBt(aForce);
    // Force and Acceleration add up in Bullet until the step, while the other two change the
    // velocity at once. For mass 2 and input 6, Force accelerates by 3 and Acceleration by 6;
    // Impulse adds a velocity of 3 and VelocityChange adds 6.
    switch (aMode)
    {
    case ForceMode::Force:
        body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        body.applyCentralForce(f * _mass);
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Set directly, so the mass plays no part; the linear factor has to be applied by hand
        // because the setter does not do it.
        body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
        break;
    }
    body.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& aForce, ForceMode aMode)
{
    // Checked before the rotation, so the log shows the value the caller passed.
    if (!Check(aForce, "force"))
        return;
    // The input is in the body's own axes: with the body turned 90 degrees about Y, (0, 0, 1)
    // pushes along world (1, 0, 0).
    AddForce(rotation() * aForce, aMode);
}

void Rigidbody::AddForceAtPosition(const Vector3& aForce, const Vector3& aPosition, ForceMode aMode)
{
    if (!Check(aForce, "force") || !Check(aPosition, "position") || !Ready(_rec, _isKinematic))
        return;
    btRigidBody& body = *_rec->body;
    const btVector3 f = ToBt(aForce);
    // Bullet expects the arm from the centre of mass in world axes. A force (0, 0, 10) applied 2
    // units along X from the centre also gives a torque of (0, -20, 0).
    const btVector3 rel = ToBt(aPosition) - body.getCenterOfMassPosition();
    switch (aMode)
    {
    case ForceMode::Force:
        body.applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        body.applyForce(f * _mass, rel);
        break;
    case ForceMode::Impulse:
        body.applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        // Multiplying by the mass cancels it for the linear part; the spin gained still depends on
        // the inertia and the arm.
        body.applyImpulse(f * _mass, rel);
        break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const Vector3& aTorque, ForceMode aMode)
{
    if (!Check(aTorque, "torque") || !Ready(_rec, _isKinematic))
        return;
    btRigidBody& body = *_rec->body;
    const btVector3 t = ToBt(aTorque);
    switch (aMode)
    {
    case ForceMode::Force:
        body.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Scaling by the inertia makes the resulting angular acceleration equal to the input,
        // whatever the body's shape.
        body.applyTorque(WorldInertiaTimes(body, t));
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
    body.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& aTorque, ForceMode aMode)
{
    if (!Check(aTorque, "torque"))
        return;
    AddTorque(rotation() * aTorque, aMode);
}

void Rigidbody::AddExplosionForce(float aForce, const Vector3& aPosition, float aRadius, float aUpwardsModifier,
                                  ForceMode aMode)
{
    if (!std::isfinite(aForce) || !std::isfinite(aRadius) || !std::isfinite(aUpwardsModifier) || aRadius < 0)
    {
        LogError(Path(), "Rigidbody: explosion force, radius or upward modifier is not valid; refused");
        return;
    }
    // Ready has to come before the centre of mass is read below, since the sync may move it.
    if (!Check(aPosition, "explosion position") || !Ready(_rec, _isKinematic))
        return;
    const Vector3 target = FromBt(_rec->body->getCenterOfMassPosition());
    const float distance = glm::length(target - aPosition);
    // Radius 0 means no limit and, further down, no falloff.
    if (aRadius > 0 && distance >= aRadius)
        return;
    // Lowering the source tilts the push upwards without affecting range or falloff, which use the
    // real position. For a target 2 units to the side at the same height, a modifier of 2 pushes
    // at 45 degrees.
    const Vector3 source = aPosition - Vector3(0.0f, aUpwardsModifier, 0.0f);
    const Vector3 dir = target - source;
    const float len = glm::length(dir);
    // With the source on the centre of mass there is no direction to push in, and dividing by len
    // would blow up.
    if (!(len > 1e-5f))
        return;
    // Falls linearly to 0 at the edge: force 100, radius 10 and distance 4 give a push of 60.
    const float falloff = aRadius > 0 ? 1.0f - distance / aRadius : 1.0f;
    AddForce(dir / len * (aForce * falloff), aMode);
}

void Rigidbody::Sleep()
{
    if (!_rec || _isKinematic || !_rec->inWorld)
        return;
    btRigidBody& body = *_rec->body;
    // Velocities are cleared first so that the body does not resume its old motion when it wakes.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant is used because setActivationState leaves a body alone when its
    // deactivation is disabled.
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (_rec)
        _rec->body->activate(true);
}

bool Rigidbody::IsSleeping() const
{
    // A kinematic body, or one outside the world, never counts as asleep.
    return _rec && _rec->inWorld && !_isKinematic && _rec->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("mass", _mass);
    aVisitor.Field("drag", _drag);
    aVisitor.Field("angularDrag", _angularDrag);
    aVisitor.Field("useGravity", _useGravity);
    aVisitor.Field("isKinematic", _isKinematic);
    aVisitor.Field("collisionDetectionMode", _detection, kDetectionNames);
    // The flags pass through a plain integer because the visitor may write to it; bits outside
    // FreezeAll are dropped on the way back.
    std::uint32_t bits = std::uint32_t(_constraints);
    aVisitor.Field("constraints", bits);
    _constraints = RigidbodyConstraints(bits & std::uint32_t(RigidbodyConstraints::FreezeAll));
    aVisitor.Field("maxAngularVelocity", _maxAngularVelocity);
    aVisitor.Field("capSpinInStep", _capSpinInStep);
}

void Rigidbody::Awake()
{
    // OnEnable calls Awake too, so a second run must not add a second body.
    if (_rec)
        return;
    // Values loaded from files bypass the setters: check them once here.
    if (!(_mass > 0) || !std::isfinite(_mass))
    {
        LogError(Path(), "Rigidbody: mass must be finite and above 0; using 1");
        _mass = 1.0f;
    }
    if (!(_drag >= 0) || !std::isfinite(_drag))
    {
        LogError(Path(), "Rigidbody: drag must be finite and not negative; using 0");
        _drag = 0;
    }
    if (!(_angularDrag >= 0) || !std::isfinite(_angularDrag))
    {
        LogError(Path(), "Rigidbody: angularDrag must be finite and not negative; using 0.05");
        _angularDrag = 0.05f;
    }
    // The world owns the record; this pointer only borrows it until RemoveBody.
    _rec = WorldOf(*this).AddBody(*this);
}

void Rigidbody::OnEnable()
{
    // Makes sure the record exists before it is used on the next line, even if Awake has not run
    // yet.
    Awake();
    _rec->world->BodyActive(*_rec, true);
}

void Rigidbody::OnDisable()
{
    if (_rec)
        _rec->world->BodyActive(*_rec, false);
}

void Rigidbody::OnDestroy()
{
    if (_rec)
        _rec->world->RemoveBody(*_rec);
    // Cleared so that later calls take their no-record paths and the destructor does not remove
    // the body again.
    _rec = nullptr;
}

void Rigidbody::OnTransformParentChanged()
{
    if (_rec)
        _rec->world->BodyHierarchyChanged(*_rec);
}

} // namespace platform
