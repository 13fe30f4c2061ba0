// Ropes: a chain of hinged segment bodies built at run time (Rope, Segment), the catapult rope's interface
// (IRope), and the decorative rope piece that snaps at a catapult shot (PicRope).
//
// Rope::Initialize lays Lenght copies of PrefabSegment out head to tail from the rope's own position,
// each hinged to the one above, all kinematic until SetDynamic. The first segment's hinge has no limits
// and is pinned where it stands until JointWithStartBody hangs it from a body. A segment's hinge may
// carry a break force (level data): under a load beyond it the joint breaks and the chain parts there.
// With a LineRenderer on the rope's object the rope is also drawn as one line through its visible
// segments, every frame, down to where the chain has parted. Main thread only.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <vector>

namespace platform
{
class GameObject;
class HingeJoint;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace platform

// The catapult's rope, as the catapult and the rope core talk to it.
class IRope
{
public:
    virtual ~IRope() = default;
    virtual void Initialize(platform::Rigidbody* aJointWith) = 0;
    virtual platform::Rigidbody* GetJointBody() const = 0;
    virtual platform::Vector3 GetJointPosition() const = 0;
    virtual void SetActivate() = 0;
    virtual void SetDeacive() = 0;
    virtual void SetCore(platform::Transform* aCore) = 0;
    virtual void SetCourse(int aCourse) = 0;
    virtual float GetLenght() const = 0;
};

class Segment : public ActiveObject
{
public:
    // Head end, tail end, the piece before the tail, the visible body.
    platform::Ref<platform::Transform> Face;
    platform::Ref<platform::Transform> Ass;
    platform::Ref<platform::Transform> PreAss;
    platform::Ref<platform::Transform> Body;

    void Initialize() override;
    platform::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    platform::HingeJoint* Hinge() const { return _hingeJoint.Get(); }
    void SetJointWith(platform::Rigidbody* aRigidbody);
    void UseJointLimit(bool aUse);

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::HingeJoint> _hingeJoint;
    platform::Ref<platform::Rigidbody> _rigidbody;
};

class Rope : public platform::Behaviour
{
public:
    platform::TemplateRef PrefabSegment;
    int Lenght = 15;

    void Initialize();
    void BalansMass(float aStartMass, float aAddMass);
    void SetDynamic();
    void JointWithStartBody(platform::Rigidbody* aBody);
    void JointWithEndBody(platform::Rigidbody* aBody);
    platform::Vector3 GetEndPoint() const;
    platform::GameObject* GetEndSegment() const;
    platform::Rigidbody* GetEndBody() const;
    float GetLenght() const { return static_cast<float>(Lenght); }
    void HideLastSegment();

    const std::vector<platform::Ref<Segment>>& Segments() const { return _listSegments; }

    void LateUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    std::vector<platform::Ref<Segment>> _listSegments;
    platform::Vector3 _posSegment{0.0f};
    platform::Ref<Segment> _firstSegment;
    platform::Ref<Segment> _lastSegment;
    std::vector<platform::Vector3> _linePoints;
};

class PicRope : public platform::Behaviour
{
public:
    platform::Ref<platform::Transform> CoreRope;
    platform::Ref<platform::Transform> CatapultRope;
    platform::Ref<platform::ParticleSystem> EffectBreak;

    void BreakRope();
    void Remove();

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
