// Angle helpers. Names ending in Deg work in degrees, in Rad in radians.
#pragma once

#include "platform/core/Math.h"

class ZilAngle
{
public:
    ZilAngle() = delete;

    static constexpr float kRadToDeg = 57.29578f;
    static constexpr float kDegToRad = 0.017453292f;

    // |v| mod 360, minus 360 above 180, with v's sign restored.
    static float Normalize(float aValue)
    {
        float result = std::fmod(std::fabs(aValue), 360.0f);
        if (result > 180.0f)
        {
            result -= 360.0f;
        }
        return aValue < 0.0f ? -result : result;
    }
    // Interpolates the short way round; the result is normalised.
    static float LerpDeg(float aLower, float aUpper, float aCoef)
    {
        if (std::fabs(aLower - aUpper) > 180.0f)
        {
            aUpper += aLower > aUpper ? 360.0f : -360.0f;
        }
        return Normalize(aLower + (aUpper - aLower) * aCoef);
    }
    // In radians, in [-pi, pi].
    static float Difference(float aA, float aB) { return std::atan2(std::sin(aA - aB), std::cos(aA - aB)); }
    // The difference goes into sin and cos unconverted, as callers have always passed it.
    static bool Area(float aAngleDeg, float aTarget, float aArea)
    {
        const float d = aAngleDeg - aTarget;
        return std::fabs(std::atan2(std::sin(d), std::cos(d)) * kRadToDeg) <= aArea;
    }
    static float InvertDeg(float aValue) { return Normalize(aValue) + 180.0f; }
    static float AbsDeg(float aValue) { return aValue >= 0.0f ? aValue : aValue + 360.0f; }
    static float LimitDeg(float aDegrees, float aLimit)
    {
        return aDegrees < -aLimit ? -aLimit : (aDegrees > aLimit ? aLimit : aDegrees);
    }

    static float BetweenRad(float aX, float aY) { return std::atan2(aY, aX); }
    static float BetweenRad(platform::Vector2 aPoint) { return std::atan2(aPoint.y, aPoint.x); }
    static float BetweenRad(platform::Vector2 aA, platform::Vector2 aB) { return std::atan2(aB.y - aA.y, aB.x - aA.x); }
    static float BetweenDeg(float aX, float aY) { return BetweenRad(aX, aY) * kRadToDeg; }
    static float BetweenDeg(platform::Vector2 aPoint) { return BetweenRad(aPoint) * kRadToDeg; }
    static float BetweenDeg(platform::Vector2 aA, platform::Vector2 aB) { return BetweenRad(aA, aB) * kRadToDeg; }

    // Counter-clockwise about the pivot.
    static platform::Vector2 RotateAroundRad(platform::Vector2 aPoint, platform::Vector2 aPivot, float aAngle)
    {
        const float dx = aPoint.x - aPivot.x;
        const float dy = aPoint.y - aPivot.y;
        const float c = std::cos(aAngle);
        const float s = std::sin(aAngle);
        return {aPivot.x + dx * c - dy * s, aPivot.y + dx * s + dy * c};
    }
    static platform::Vector2 RotateAroundDeg(platform::Vector2 aPoint, platform::Vector2 aPivot, float aDegrees)
    {
        return RotateAroundRad(aPoint, aPivot, aDegrees * kDegToRad);
    }
};
