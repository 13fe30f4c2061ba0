// Joints: constraints between the body on the joint's object and a connected body (none = the world).
//
// A joint needs a Rigidbody on its own object; without one it does nothing and logs an error once.
// anchor is in the object's local space; with autoConfigureConnectedAnchor (the default) the connected
// anchor is taken where the anchor is when the joint is (re)built, so the bodies stay where they are.
// Changing connectedBody, anchor, axis or limits rebuilds the joint before the next step.
//
// Breaking: when the force the joint needed in a step exceeds breakForce (N) or its torque about the anchor
// exceeds breakTorque (N*m), each read back from the solver after the step, the joint breaks: every component on the joint's object that implements
// IJointBreakListener gets OnJointBreak(breakForce) after the step (before contact events), and the
// joint component is then destroyed. Angles in degrees, angular speeds in degrees per second.
// Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <limits>

namespace platform
{

class Rigidbody;
class FieldVisitor;
namespace phys
{
struct JointRec;
class World;
} // namespace phys

// Implemented by components that want to hear that a joint on their object broke.
class IJointBreakListener
{
public:
    // aBreakForce: the joint's breakForce. The joint is still readable here and destroyed afterwards.
    virtual void OnJointBreak(float aBreakForce) = 0;

protected:
    ~IJointBreakListener() = default;
};

class Joint : public Component
{
public:
    ~Joint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* aBody);
    Vector3 anchor{0.0f};
    Vector3 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    Vector3 axis{1.0f, 0.0f, 0.0f};
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool enableCollision = false;

    void SetAnchor(const Vector3& aAnchor);
    void SetAxis(const Vector3& aAxis);
    void SetBreakForce(float aForce);
    void SetBreakTorque(float aTorque);
    // Call after writing public fields directly.
    void MarkDirty();

    void VisitFields(FieldVisitor& aVisitor) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Joint() = default;
    const phys::JointRec* rec() const { return _rec; }

private:
    friend class phys::World;
    Ref<Rigidbody> _connectedBody;
    phys::JointRec* _rec = nullptr;
};

struct JointLimits
{
    float min = 0;        // degrees
    float max = 0;        // degrees
    float bounciness = 0; // 0..1
    void VisitFields(FieldVisitor& aVisitor);
};

struct JointMotor
{
    float targetVelocity = 0; // degrees per second
    float force = 0;          // N*m, the most the motor may apply
    bool freeSpin = false;    // only drive, never brake
    void VisitFields(FieldVisitor& aVisitor);
};

struct JointSpring
{
    float spring = 0;         // N*m per radian away from targetPosition
    float damper = 0;         // N*m*s per radian
    float targetPosition = 0; // degrees
    void VisitFields(FieldVisitor& aVisitor);
};

// A hinge about axis through anchor. angle is the rotation about the axis relative to the pose when the
// joint was built, in degrees (right-handed about the world-space axis).
class HingeJoint : public Joint
{
public:
    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;
    bool useSpring = false;
    JointSpring spring;

    void SetUseLimits(bool aUse);
    void SetLimits(const JointLimits& aLimits);
    void SetUseMotor(bool aUse);
    void SetMotor(const JointMotor& aMotor);
    void SetUseSpring(bool aUse);
    void SetSpring(const JointSpring& aSpring);

    float angle() const;
    float velocity() const;

    void VisitFields(FieldVisitor& aVisitor) override;
};

// Holds the two bodies in their relative pose.
class FixedJoint : public Joint
{
};

// A limb joint (shoulder, hip, neck): the anchors stay together; the body may twist about axis between
// lowTwistLimit and highTwistLimit, and swing away from its rest pose by up to swing1Limit about swingAxis
// and swing2Limit about axis x swingAxis. Both axes are in the object's local space; a swingAxis parallel to
// axis is replaced by one perpendicular to it. Limits in degrees; twist is held within +-85 and swings
// within +-175. A limit of 0 locks that rotation. Angles are those of this body relative to the connected body (or the world).
class CharacterJoint : public Joint
{
public:
    Vector3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

    void SetSwingAxis(const Vector3& aAxis);
    void SetTwistLimits(float aLow, float aHigh);
    void SetSwingLimits(float aSwing1, float aSwing2);

    // The current rotation relative to the pose when the joint was built: twist about axis, and the two
    // swing angles, in degrees (0 when the joint is not built).
    float twistAngle() const;
    float swing1Angle() const;
    float swing2Angle() const;

    void VisitFields(FieldVisitor& aVisitor) override;
};

// Pulls the anchors together with a spring once their distance leaves [minDistance, maxDistance].
class SpringJoint : public Joint
{
public:
    float spring = 10.0f; // N/m
    float damper = 0.2f;  // N*s/m
    float minDistance = 0;
    float maxDistance = 0;
    float tolerance = 0.025f;

    void VisitFields(FieldVisitor& aVisitor) override;
};

} // namespace platform
