/*
 * Measures the signed angle in degrees between two directions on the xz plane, ignoring height:
 * from +z to +x gives 90, the reverse -90.
 */
#include "framework/Vector3Extension.h"

namespace
{

platform::Vector2 HorizontalDirection(platform::Vector3 aVector)
{
    platform::Vector2 flat(aVector.x, aVector.z);
    const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y);
    return length > 0.00001f ? flat / length : platform::Vector2(0.0f, 0.0f);
}

} // namespace

float Vector3Extension::AngleY(platform::Vector3 aFrom, platform::Vector3 aTo)
{
    const platform::Vector2 a = HorizontalDirection(aFrom);
    const platform::Vector2 b = HorizontalDirection(aTo);
    float dot = a.x * b.x + a.y * b.y;
    // Rounding can push the dot product slightly beyond 1, where acos returns NaN.
    dot = dot < -1.0f ? -1.0f : (dot > 1.0f ? 1.0f : dot);
    const float angle = std::acos(dot) * 57.29578f;
    return a.y * b.x - a.x * b.y < 0.0f ? -angle : angle;
}
