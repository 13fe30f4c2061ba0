// Constant-force movers for rising balls: IMoving, MoveUpPerformer (adds impuls as a force every physics
// step while active), and the trigger zones that change its force (CoursChanger, Recurser).
// Shaker: a scale shake of its own object with a one-shot completion callback.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

#include <functional>
#include <vector>

namespace platform
{
class Collider;
class Rigidbody;
} // namespace platform

class IMoving
{
public:
    virtual ~IMoving() = default;
    virtual void Initialize() = 0;
    virtual void StartMove() = 0;
    virtual void StopMove() = 0;
};

class MoveUpPerformer : public platform::Behaviour, public IMoving
{
public:
    platform::Vector3 impuls{0.0f};

    bool IsActive() const { return _isActive; }
    void Initialize() override;
    // Resets the body (inertia, velocities, rotation), makes it dynamic and starts pushing.
    void StartMove() override;
    // Stops pushing, resets the body and makes it kinematic.
    void StopMove() override;

    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ResetBody();

    platform::Ref<platform::Rigidbody> _rigidbody;
    platform::Ref<platform::Collider> _collider;
    bool _isActive = false;
};

class CoursChanger : public platform::Behaviour
{
public:
    platform::Vector3 BubbleImpuls{0.0f};
    platform::Ref<platform::GameObject> Arrow;

    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class Recurser : public platform::Behaviour
{
public:
    platform::Vector3 BubbleImpuls{0.0f};
    std::vector<platform::Ref<platform::GameObject>> HideOnEnter;
    int CountEnterHide = 1;

    bool IsHided() const { return _isHided; }
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _isHided = false;
};

class Shaker : public platform::Behaviour
{
public:
    float Duration = 0.6f;
    float Strange = 1.0f;
    int Vibrato = 10;
    float Randomness = 90.0f;
    bool FadeOut = false;

    Shaker& ShakeScale();
    Shaker& OnComplete(std::function<void()> aCallback);
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    std::function<void()> _callbackOnComplete;
};
