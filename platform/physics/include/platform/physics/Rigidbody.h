// Rigidbody: makes its object, with the colliders on it and its descendants down to the next body, one
// simulated body.
//
// Units: kg, m, s; angular velocity in rad/s about world axes. The transform is the truth between steps:
// moving the object (or a parent) teleports a dynamic body and keeps its velocity; moving a kinematic
// body by code or tween gives it the velocity of that move over the next step, so it pushes dynamics.
// After each step the layer writes body poses back to the transforms. A dynamic body below a kinematic body
// in the hierarchy rides with it: the hierarchy carries it, and its contacts are solved in the carrier's
// frame, so the carrier's push does not move it a second time. A body destroyed with Destroy leaves the
// simulation at the next step or query (its colliders go with it, or to the body above when they stay).
//
// Drag works in the engine's form: each step v *= 1 / (1 + drag * dt) (angular the same with
// angularDrag); Bullet's own damping is off. Angular speed is capped at maxAngularVelocity after each
// step. A body with capSpinInStep (off by default) is held to that cap inside the step as well, before
// the contacts are solved and again before the move, so a spin it gets in the step (a torque, a contact)
// never carries it further than the cap allows; it is meant for small, light, free pieces (shell
// fragments), not for jointed bodies, whose spin is the solver's answer to their joints.
// A body sleeps only after it has been nearly still (below 0.01 m/s and 0.02 rad/s) for 2 s, so a body
// slower than 0.1 is still awake and reads its true speed; a sleeping body reads zero velocity.
// Every force, velocity change, teleport or kinematic switch wakes it.
//
// Invalid input (non-finite force, torque, velocity or position; a mass that is not above 0) is refused
// with a logged error that names the object, and the body keeps its previous state. Forces and velocity
// changes on a kinematic body are ignored. Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Math.h>
#include <platform/physics/Physics.h>

namespace platform
{

class FieldVisitor;
namespace phys
{
struct BodyRec;
class World;
} // namespace phys

class Rigidbody : public Component
{
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float aMass);
    float drag() const { return _drag; }
    void SetDrag(float aDrag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float aDrag);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool aUse);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool aKinematic);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints aConstraints);
    CollisionDetectionMode collisionDetectionMode() const { return _detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode aMode);
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float aMax);
    bool capSpinInStep() const { return _capSpinInStep; }
    void SetCapSpinInStep(bool aCap) { _capSpinInStep = aCap; }

    Vector3 velocity() const;
    void SetVelocity(const Vector3& aVelocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& aVelocity);

    // Centre of mass from the colliders, in the object's local space / in world space.
    Vector3 centerOfMass() const;
    Vector3 worldCenterOfMass() const;
    // Diagonal of the inertia tensor about the principal axes (kg*m^2).
    Vector3 inertiaTensor() const;
    // Inertia always comes from the colliders and the mass (nothing sets it by hand), so this only brings
    // it up to date now, as a pose reset before reuse expects.
    void ResetInertiaTensor();

    // The body's pose as simulated (the object's world pose after the last step or teleport).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleport (both also move the transform); a kinematic body jumps there and pushes nothing on the way.
    void SetPosition(const Vector3& aPosition);
    void SetRotation(const Quaternion& aRotation);
    // Kinematic: move there over the next step (pushes dynamics). Dynamic: same as Set*.
    void MovePosition(const Vector3& aPosition);
    void MoveRotation(const Quaternion& aRotation);

    void AddForce(const Vector3& aForce, ForceMode aMode = ForceMode::Force);
    void AddRelativeForce(const Vector3& aForce, ForceMode aMode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& aForce, const Vector3& aPosition, ForceMode aMode = ForceMode::Force);
    void AddTorque(const Vector3& aTorque, ForceMode aMode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& aTorque, ForceMode aMode = ForceMode::Force);
    // A push away from aPosition, strongest at the centre and falling linearly to nothing at aRadius
    // (aRadius 0: no falloff), measured to the body's centre of mass. With aUpwardsModifier the push
    // comes from aUpwardsModifier metres below aPosition instead. Applied at the centre of mass.
    void AddExplosionForce(float aForce, const Vector3& aPosition, float aRadius, float aUpwardsModifier = 0.0f,
                           ForceMode aMode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void VisitFields(FieldVisitor& aVisitor) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

private:
    friend class phys::World;
    bool Check(const Vector3& aValue, const char* aWhat) const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _detection = CollisionDetectionMode::Discrete;
    float _maxAngularVelocity = 7.0f;
    bool _capSpinInStep = false;
    phys::BodyRec* _rec = nullptr;
};

} // namespace platform
