// BodyMover: moves Body through MovePoints, DurationMove s per point (linear, in physics steps), then
// runs its completion callback (kept for the next run). Stop halts it without the callback.
// PositionWithoutChildren: moves its object to a world position while its children stay where they are.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/tween/Tween.h>

#include <functional>
#include <vector>

namespace platform
{
class Rigidbody;
class Transform;
} // namespace platform

class BodyMover : public platform::Behaviour
{
public:
    platform::Ref<platform::Rigidbody> Body;
    float DurationMove = 0.5f;
    std::vector<platform::Vector3> MovePoints;

    BodyMover& OnOver(std::function<void()> aCallback);
    void Move();
    void Stop();
    int PointIndex() const { return _indPoint; }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Tween _tween;
    std::function<void()> _callbackOnOver;
    int _indPoint = 0;
};

class PositionWithoutChildren : public platform::Behaviour
{
public:
    void SetMyPositionOnly(const platform::Vector3& aPosition);

private:
    std::vector<platform::Ref<platform::Transform>> _children;
};
