// Copies of 3D vectors with one component replaced, rotation about a pivot, and the signed angle about the
// vertical axis.
#pragma once

#include "platform/core/Math.h"

class Vector3Extension
{
public:
    Vector3Extension() = delete;

    static platform::Vector3 SetX(platform::Vector3 aVector, float aX) { return {aX, aVector.y, aVector.z}; }
    static platform::Vector3 SetY(platform::Vector3 aVector, float aY) { return {aVector.x, aY, aVector.z}; }
    static platform::Vector3 SetZ(platform::Vector3 aVector, float aZ) { return {aVector.x, aVector.y, aZ}; }

    static platform::Vector3 RotateAroundPivot(platform::Vector3 aVector, platform::Vector3 aPivot,
                                               const platform::Quaternion& aRotation)
    {
        return aRotation * (aVector - aPivot) + aPivot;
    }
    // Euler angles in degrees, in the engine's order (z, then x, then y).
    static platform::Vector3 RotateAroundPivot(platform::Vector3 aVector, platform::Vector3 aPivot,
                                               platform::Vector3 aEulerDegrees)
    {
        return RotateAroundPivot(aVector, aPivot, platform::Euler(aEulerDegrees));
    }

    // Degrees in [-180, 180] from aFrom to aTo seen from above (x and z only). A vector with no horizontal
    // part counts as zero, which makes the angle 90.
    static float AngleY(platform::Vector3 aFrom, platform::Vector3 aTo);
    // AngleY from (0, 0, 1).
    static float AngleY(platform::Vector3 aVector) { return AngleY(platform::Vector3(0.0f, 0.0f, 1.0f), aVector); }
};
