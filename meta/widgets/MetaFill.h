// Fill amounts from counts: a part of a whole that is 0 / 0, NaN or infinite shows as empty, and every
// other ratio is clamped to [0, 1], so a bar never draws garbage from an empty or broken total.
#pragma once

#include <algorithm>
#include <cmath>

namespace MetaFill
{
inline float Ratio(float aPart, float aWhole)
{
    if (!(aWhole > 0.0f) || !std::isfinite(aPart) || !std::isfinite(aWhole))
        return 0.0f;
    const float r = aPart / aWhole;
    return std::isfinite(r) ? std::clamp(r, 0.0f, 1.0f) : 0.0f;
}
inline float Amount(float aAmount)
{
    return std::isfinite(aAmount) ? std::clamp(aAmount, 0.0f, 1.0f) : 0.0f;
}
} // namespace MetaFill
