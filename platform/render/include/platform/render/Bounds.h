// Bounds helpers for renderers (the type itself is core's).
#pragma once

#include "platform/core/Math.h"

namespace platform
{

// The world box around aLocal after aMatrix (a local-to-world matrix).
inline Bounds TransformBounds(const Bounds& aLocal, const Matrix4x4& aMatrix)
{
    const Vector3 c = Vector3(aMatrix * Vector4(aLocal.center, 1.0f));
    const glm::mat3 m(aMatrix);
    const Vector3 e = glm::abs(m[0]) * aLocal.extents.x + glm::abs(m[1]) * aLocal.extents.y +
                      glm::abs(m[2]) * aLocal.extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

} // namespace platform
