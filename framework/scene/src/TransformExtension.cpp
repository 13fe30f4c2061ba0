/*
 * Changes one component of a transform's position, local position or local scale and keeps the
 * other two. Each public setter picks an axis as a pointer to member and passes it to the helper
 * for its vector, which adds the matching getter and setter and calls SetComponent. SetLocalScale
 * stands apart: it replaces the whole vector and reads nothing first.
 */
#include "framework/TransformExtension.h"

namespace
{
using Getter = platform::Vector3 (platform::Transform::*)() const;
using Setter = void (platform::Transform::*)(const platform::Vector3&);

// Read the vector, replace one component, write it back: every setter here is this.
void SetComponent(platform::Transform& aTransform, Getter aGet, Setter aSet, float platform::Vector3::*aAxis,
                  float aValue)
{
    // The getter returns the vector by value, so the change below touches a copy and reaches the
    // transform only through the setter call. With (1, 2, 3), axis x and value 5, the transform is
    // given (5, 2, 3).
    platform::Vector3 vector = (aTransform.*aGet)();
    vector.*aAxis = aValue;
    (aTransform.*aSet)(vector);
}

void SetPositionComponent(platform::Transform& aTransform, float platform::Vector3::*aAxis, float aValue)
{
    // Getter and setter must belong to the same vector; a mixed pair would copy two components of
    // one vector into another.
    SetComponent(aTransform, &platform::Transform::position, &platform::Transform::SetPosition, aAxis,
                 aValue);
}

void SetLocalPositionComponent(platform::Transform& aTransform, float platform::Vector3::*aAxis, float aValue)
{
    // This pair stays with localPosition on both sides, so the value is taken in the same space as
    // the two components kept.
    SetComponent(aTransform, &platform::Transform::localPosition, &platform::Transform::SetLocalPosition,
                 aAxis, aValue);
}

void SetLocalScaleComponent(platform::Transform& aTransform, float platform::Vector3::*aAxis, float aValue)
{
    SetComponent(aTransform, &platform::Transform::localScale, &platform::Transform::SetLocalScale, aAxis,
                 aValue);
}
} // namespace

void TransformExtension::SetX(platform::Transform& aTransform, float aX)
{
    SetPositionComponent(aTransform, &platform::Vector3::x, aX);
}

void TransformExtension::SetY(platform::Transform& aTransform, float aY)
{
    SetPositionComponent(aTransform, &platform::Vector3::y, aY);
}

void TransformExtension::SetZ(platform::Transform& aTransform, float aZ)
{
    SetPositionComponent(aTransform, &platform::Vector3::z, aZ);
}

void TransformExtension::SetLocalX(platform::Transform& aTransform, float aX)
{
    SetLocalPositionComponent(aTransform, &platform::Vector3::x, aX);
}

void TransformExtension::SetLocalY(platform::Transform& aTransform, float aY)
{
    SetLocalPositionComponent(aTransform, &platform::Vector3::y, aY);
}

void TransformExtension::SetLocalZ(platform::Transform& aTransform, float aZ)
{
    SetLocalPositionComponent(aTransform, &platform::Vector3::z, aZ);
}

// One value goes to all three axes, so any earlier difference between them is lost: (1, 2, 3) with
// 2 becomes (2, 2, 2).
void TransformExtension::SetLocalScale(platform::Transform& aTransform, float aScale)
{
    aTransform.SetLocalScale(platform::Vector3(aScale, aScale, aScale));
}

void TransformExtension::SetLocalScaleX(platform::Transform& aTransform, float aX)
{
    SetLocalScaleComponent(aTransform, &platform::Vector3::x, aX);
}

void TransformExtension::SetLocalScaleY(platform::Transform& aTransform, float aY)
{
    SetLocalScaleComponent(aTransform, &platform::Vector3::y, aY);
}

void TransformExtension::SetLocalScaleZ(platform::Transform& aTransform, float aZ)
{
    SetLocalScaleComponent(aTransform, &platform::Vector3::z, aZ);
}
