// One component of a transform's world position, local position or local scale replaced.
#pragma once

#include "platform/core/Transform.h"

class TransformExtension
{
public:
    TransformExtension() = delete;

    static void SetX(platform::Transform& aTransform, float aX);
    static void SetY(platform::Transform& aTransform, float aY);
    static void SetZ(platform::Transform& aTransform, float aZ);
    static void SetLocalX(platform::Transform& aTransform, float aX);
    static void SetLocalY(platform::Transform& aTransform, float aY);
    static void SetLocalZ(platform::Transform& aTransform, float aZ);
    // Uniform: (aScale, aScale, aScale).
    static void SetLocalScale(platform::Transform& aTransform, float aScale);
    static void SetLocalScaleX(platform::Transform& aTransform, float aX);
    static void SetLocalScaleY(platform::Transform& aTransform, float aY);
    static void SetLocalScaleZ(platform::Transform& aTransform, float aZ);
};
