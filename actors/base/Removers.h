// Blocks that put to sleep or remove what touches them or leaves the level.
//   SetStaticOnCollision: a body touching it (any body when Rigidbodies is empty, else a listed one) is
//     put to sleep; it is not made kinematic, so the next contact or force wakes it.
//   RemoveOnOutPosition: every physics step, an object strictly below the level camera's below-screen line
//     (or MinY) is deactivated (DeactiveOnly) or destroyed. Without a level camera MinY serves.
//   DestroyObjectOnTriggerEnter: whatever enters is deactivated (HideOnly) or destroyed.
//   DestroyOnTriggerEnter: its own object is deactivated (HideOnly) or destroyed when anything enters.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class Collider;
class Rigidbody;
class Transform;
} // namespace platform

// The level camera's below-screen line (the camera code sits above the actors and implements it).
class IDownScreenLine
{
public:
    virtual ~IDownScreenLine() = default;
    virtual platform::Transform* DownScreenPosition() const = 0;
};

class SetStaticOnCollision : public platform::Behaviour
{
public:
    std::vector<platform::Ref<platform::Rigidbody>> Rigidbodies;

    bool ExistsInList(const platform::Rigidbody* aBody) const;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void OnCollisionStay(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Touch(const platform::Collision& aCollision);
};

class RemoveOnOutPosition : public platform::Behaviour
{
public:
    float MinY = -15.0f;
    bool DeactiveOnly = false;
    bool UseDownCamPosition = true;

    void Start() override;
    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::Transform> _downDosCam;
};

class DestroyObjectOnTriggerEnter : public platform::Behaviour
{
public:
    bool HideOnly = false;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class DestroyOnTriggerEnter : public platform::Behaviour
{
public:
    bool HideOnly = false;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
