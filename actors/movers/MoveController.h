// MoveController: carries a pendulum's axis along the path the player drew in path mode. Activate (called
// by the path-drawing controller when the path is finished) switches path drawing off, hides the
// pendulum's cable and moves the first BodyMover below it through the pen points; at the end the pendulum
// is re-placed at its axis (its children stay put) and path drawing comes back.
// The path-drawing controller and the pendulum sit elsewhere: they implement IDrawnPath and IPendulumAxis.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class GameObject;
class Transform;
} // namespace platform

class BodyMover;
class PositionWithoutChildren;

class IDrawnPath
{
public:
    virtual ~IDrawnPath() = default;
    virtual void SetAllowlDraw(bool aAllow) = 0;
    // World positions of the path's pen points, in drawing order.
    virtual std::vector<platform::Vector3> PathPoints() const = 0;
};

class IPendulumAxis
{
public:
    virtual ~IPendulumAxis() = default;
    virtual platform::GameObject* Cabel() const = 0;
    virtual platform::Transform* Axis() const = 0;
    virtual PositionWithoutChildren* Placer() const = 0;
};

class MoveController : public ActiveObject
{
public:
    float DurationMove = 0.5f;

    void Activate() override;
    void Deactivate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<BodyMover> _bodyMover;
};
