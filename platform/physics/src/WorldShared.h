// Helpers the world's files share: scale reads and the error line's origin.
#pragma once

#include "World.h"

#include <platform/core/Component.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::phys
{

inline bool Finite(float aV)
{
    return std::isfinite(aV);
}

inline btVector3 AbsScale(const Vector3& aS)
{
    return btVector3(std::fabs(aS.x), std::fabs(aS.y), std::fabs(aS.z));
}

inline bool ScaleDiffers(const btVector3& aA, const btVector3& aB)
{
    const btVector3 d = aA - aB;
    // The tolerance grows with aA's length: a length of 1000 allows 0.01 per axis, while lengths
    // up to 1 allow 0.00001.
    const float tol = 1e-5f * std::max(1.0f, aA.length());
    return std::fabs(d.x()) > tol || std::fabs(d.y()) > tol || std::fabs(d.z()) > tol;
}

// A null component still yields an origin, "physics", so callers can log without checking first.
inline std::string Where(const Component* aComponent)
{
    return aComponent ? aComponent->Path() : std::string("physics");
}

} // namespace platform::phys
