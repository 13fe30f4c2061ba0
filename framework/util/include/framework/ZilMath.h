// Float and 2D-vector arithmetic. Nothing here clamps unless its name says so.
#pragma once

#include "platform/core/Math.h"

// Stateless float and vector helpers that blend, compare, limit and measure, working from their
// arguments alone. LerpClamped and Limit both go through TrimToRange, and the vector forms of
// Equal reduce to the scalar one. Blend factors outside 0 to 1 extrapolate, except in LerpClamped.
class ZilMath
{
public:
    ZilMath() = delete;

    // (1 - aValue) * aLower + aValue * aUpper.
    static float Lerp(float aLower, float aUpper, float aValue) { return (1.0f - aValue) * aLower + aValue * aUpper; }
    static platform::Vector2 Lerp(platform::Vector2 aLower, platform::Vector2 aUpper, float aCoef)
    {
        return {aLower.x * (1.0f - aCoef) + aUpper.x * aCoef, aLower.y * (1.0f - aCoef) + aUpper.y * aCoef};
    }
    static float LerpClamped(float aLower, float aUpper, float aValue)
    {
        return Lerp(aLower, aUpper, TrimToRange(aValue, 0.0f, 1.0f));
    }
    // Gives the factor with which Lerp would return aValue: 15 between 10 and 20 gives 0.5. The
    // bounds must differ, since their distance is the divisor.
    static float LerpInv(float aLower, float aUpper, float aValue) { return (aValue - aLower) / (aUpper - aLower); }
    // Takes the position in the first range, which must not be empty, and blends the second by it:
    // 15 from (0, 10) to (100, 200) gives t = 1.5 and so 250.
    static float Remap(float aValue, float aLower1, float aUpper1, float aLower2, float aUpper2)
    {
        const float t = (aValue - aLower1) / (aUpper1 - aLower1);
        return (1.0f - t) * aLower2 + t * aUpper2;
    }

    // |aA - aB| <= aDiff (inclusive).
    static bool Equal(float aA, float aB, float aDiff) { return std::fabs(aA - aB) <= aDiff; }
    // Compares per axis, so (0, 0) and (1, 1) are equal at aDiff 1 although about 1.41 apart.
    static bool Equal(platform::Vector2 aA, platform::Vector2 aB, float aDiff)
    {
        return Equal(aA.x, aB.x, aDiff) && Equal(aA.y, aB.y, aDiff);
    }
    static bool Equal(platform::Vector3 aA, platform::Vector3 aB, float aDiff)
    {
        return Equal(aA.x, aB.x, aDiff) && Equal(aA.y, aB.y, aDiff) && Equal(aA.z, aB.z, aDiff);
    }

    // Strict on both ends.
    static bool InRange(float aValue, float aLower, float aUpper) { return aLower < aValue && aValue < aUpper; }
    // aB when aValue is at least as close to it as to aA.
    static float Closest(float aValue, float aA, float aB)
    {
        return std::fabs(aValue - aA) >= std::fabs(aValue - aB) ? aB : aA;
    }
    // aLimit must not be negative, or the bounds change places.
    static float Limit(float aValue, float aLimit) { return TrimToRange(aValue, -aLimit, aLimit); }
    static float TrimToRange(float aValue, float aLower, float aUpper)
    {
        return aValue < aLower ? aLower : (aValue > aUpper ? aUpper : aValue);
    }

    static float Distance(platform::Vector2 aA, platform::Vector2 aB)
    {
        const float dx = aB.x - aA.x;
        const float dy = aB.y - aA.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    static float Distance(float aX, float aY) { return std::sqrt(aX * aX + aY * aY); }
    static float Distance(platform::Vector2 aValue) { return Distance(aValue.x, aValue.y); }

    static float Max(float aA, float aB) { return aA > aB ? aA : aB; }
    static int Max(int aA, int aB) { return aA > aB ? aA : aB; }
    static float Min(float aA, float aB) { return aA < aB ? aA : aB; }
    static int Min(int aA, int aB) { return aA < aB ? aA : aB; }

    // (w, h) when both fit; else scaled to the max height when w < aMaxWidth, otherwise to the max width.
    static platform::Vector2 Resize(float aWidth, float aHeight, float aMaxWidth, float aMaxHeight)
    {
        if (aWidth <= aMaxWidth && aHeight <= aMaxHeight)
        {
            return {aWidth, aHeight};
        }
        // One side is too large here, so a width below its limit means it is the height: 50 x 200
        // into 100 x 100 gives (25, 100).
        if (aWidth < aMaxWidth)
        {
            return {aMaxHeight / aHeight * aWidth, aMaxHeight};
        }
        return {aMaxWidth, aMaxWidth / aWidth * aHeight};
    }
};
