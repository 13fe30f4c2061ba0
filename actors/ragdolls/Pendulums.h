// Pendulums of the swing and path levels.
//
// PendulumRagroll: a Ragdoll hanging from the rigid body Axis on joints of level data. It fails the level
// once: when a limb touches a FailMarker, when a FailObject is hit (both with blood) or when a joint on
// the axis breaks (without blood, RendulumAxis reports it); the axis then lets the ragdoll go. It is also
// the pendulum the path mode carries along the drawn path (IPendulumAxis).
// RendulumAxis: on the axis object, hears its joints break and hands targets entering its trigger to them.
// Pendulum: a Rope hung from Axis with the weight Core on its end, built on the first frame.
// CableLine: draws the cable of a pendulum as a line between two transforms. Main thread only.
#pragma once

#include "actors/base/ActiveObject.h"
#include "actors/movers/MoveController.h"

#include <platform/core/Ref.h>
#include <platform/physics/Joint.h>

namespace platform
{
class GameObject;
class Rigidbody;
class Transform;
} // namespace platform

class Ragdoll;
class Rope;
class IPropLevelFlow;

class PendulumRagroll : public ActiveObject, public IPendulumAxis
{
public:
    // Fields "Ragdoll", "Axis" and "Cabel" in level data.
    platform::Ref<::Ragdoll> RagdollRef;
    platform::Ref<platform::Rigidbody> AxisBody;
    platform::Ref<platform::GameObject> CabelRef;

    void OnPartFailCollision(bool aBlood);

    platform::GameObject* Cabel() const override { return CabelRef.Get(); }
    platform::Transform* Axis() const override;
    PositionWithoutChildren* Placer() const override;

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class RendulumAxis : public platform::Behaviour, public platform::IJointBreakListener
{
public:
    platform::Ref<::PendulumRagroll> PendulumRagroll;

    void OnJointBreak(float aBreakForce) override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class Pendulum : public platform::Behaviour
{
public:
    platform::Ref<::Rope> Rope;
    platform::Ref<platform::Rigidbody> Core;
    platform::Ref<platform::Rigidbody> Axis;
    platform::Ref<platform::GameObject> Surface;
    float DeltaCorePosition = 0.0f;
    float CoreMass = 1.0f;
    float StartSegmentMass = 1.0f;
    float AddSegmentMass = 0.5f;

    void CreateRope();
    void JointRopeWithAxis();
    void CreateCore();
    void JointRopeWithCore();

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class CableLine : public platform::Behaviour
{
public:
    platform::Ref<platform::Transform> From;
    platform::Ref<platform::Transform> To;

    void LateUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

// The level's prop flow (one warning per level when it has none).
IPropLevelFlow* FindPropLevelFlow(const platform::Component& aAsker);
