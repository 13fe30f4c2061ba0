// Game-facing math types over glm.
//
// World: y up, x right; the camera at negative z looks along +z (left-handed). Units are metres,
// seconds and degrees in every game-facing call; glm itself works in radians.
// Euler angles are applied about z, then x, then y, and reported in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform
{

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Linear colour with alpha, components usually in [0, 1].
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float aR, float aG, float aB, float aA = 1.0f) : r(aR), g(aG), b(aB), a(aA) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Lerp(const Color& aFrom, const Color& aTo, float aT)
    {
        const float t = aT < 0 ? 0 : (aT > 1 ? 1 : aT);
        return aFrom + (aTo - aFrom) * t;
    }
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
};

// 8-bit colour, as colour texts and textures carry it.
struct Color32
{
    unsigned char r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

// A ray from an origin along a direction (normalised on construction; a zero direction stays zero).
struct Ray
{
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& aOrigin, const Vector3& aDirection);
    Vector3 GetPoint(float aDistance) const { return origin + direction * aDistance; }
};

// Axis-aligned box by centre and half extents.
struct Bounds
{
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Bounds() = default;
    Bounds(const Vector3& aCenter, const Vector3& aSize) : center(aCenter), extents(aSize * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& aPoint) const;
    void Encapsulate(const Vector3& aPoint);
    void Encapsulate(const Bounds& aOther);
    bool Intersects(const Bounds& aOther) const;
};

// Screen or UI rectangle: x, y of the lower-left corner, width and height.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float aX, float aY, float aWidth, float aHeight) : x(aX), y(aY), width(aWidth), height(aHeight) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // Inclusive of the lower edges, exclusive of the upper ones.
    bool Contains(const Vector2& aPoint) const
    {
        return aPoint.x >= x && aPoint.x < x + width && aPoint.y >= y && aPoint.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Scalar helpers (floats, degrees where angles are involved).
namespace Mathf
{
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline constexpr float Clamp(float aValue, float aMin, float aMax)
{
    return aValue < aMin ? aMin : (aValue > aMax ? aMax : aValue);
}
inline constexpr int Clamp(int aValue, int aMin, int aMax)
{
    return aValue < aMin ? aMin : (aValue > aMax ? aMax : aValue);
}
inline constexpr float Clamp01(float aValue)
{
    return Clamp(aValue, 0.0f, 1.0f);
}
inline constexpr float Lerp(float aFrom, float aTo, float aT)
{
    return aFrom + (aTo - aFrom) * Clamp01(aT);
}
inline constexpr float LerpUnclamped(float aFrom, float aTo, float aT)
{
    return aFrom + (aTo - aFrom) * aT;
}
// 0 when aFrom == aTo.
inline constexpr float InverseLerp(float aFrom, float aTo, float aValue)
{
    return aFrom == aTo ? 0.0f : Clamp01((aValue - aFrom) / (aTo - aFrom));
}
inline float Abs(float aValue)
{
    return std::fabs(aValue);
}
inline constexpr float Sign(float aValue)
{
    return aValue >= 0.0f ? 1.0f : -1.0f;
}
inline float Min(float aA, float aB)
{
    return std::min(aA, aB);
}
inline float Max(float aA, float aB)
{
    return std::max(aA, aB);
}
inline float Sqrt(float aValue)
{
    return std::sqrt(aValue);
}
inline float Pow(float aBase, float aExp)
{
    return std::pow(aBase, aExp);
}
inline float Sin(float aRadians)
{
    return std::sin(aRadians);
}
inline float Cos(float aRadians)
{
    return std::cos(aRadians);
}
inline float Atan2(float aY, float aX)
{
    return std::atan2(aY, aX);
}
// A whole-number value to int without undefined behaviour: beyond int's range saturates to its ends, NaN
// gives 0. Content and scripts reach these with any float.
inline int SaturatedInt(double aValue)
{
    if (std::isnan(aValue))
        return 0;
    if (aValue >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (aValue <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(aValue);
}
inline int RoundToInt(float aValue)
{
    return SaturatedInt(std::nearbyint(aValue)); // halves go to even, as the game expects
}
inline int FloorToInt(float aValue)
{
    return SaturatedInt(std::floor(aValue));
}
inline int CeilToInt(float aValue)
{
    return SaturatedInt(std::ceil(aValue));
}
// Equal within a relative tolerance (and a tiny absolute one near zero).
inline bool Approximately(float aA, float aB)
{
    return std::fabs(aB - aA) < std::max(1e-6f * std::max(std::fabs(aA), std::fabs(aB)), Epsilon * 8.0f);
}
// aValue wrapped into [0, aLength).
inline float Repeat(float aValue, float aLength)
{
    return Clamp(aValue - std::floor(aValue / aLength) * aLength, 0.0f, aLength);
}
inline float PingPong(float aValue, float aLength)
{
    const float t = Repeat(aValue, aLength * 2.0f);
    return aLength - std::fabs(t - aLength);
}
inline float MoveTowards(float aCurrent, float aTarget, float aMaxDelta)
{
    if (std::fabs(aTarget - aCurrent) <= aMaxDelta)
        return aTarget;
    return aCurrent + Sign(aTarget - aCurrent) * aMaxDelta;
}
// Shortest difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float aCurrent, float aTarget)
{
    float d = Repeat(aTarget - aCurrent, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return d;
}
inline float LerpAngle(float aFrom, float aTo, float aT)
{
    return aFrom + DeltaAngle(aFrom, aTo) * Clamp01(aT);
}
inline float SmoothStep(float aFrom, float aTo, float aT)
{
    const float t = Clamp01(aT);
    const float s = t * t * (3.0f - 2.0f * t);
    return aFrom + (aTo - aFrom) * s;
}
// Critically damped spring towards aTarget; aVelocity is carried between calls.
float SmoothDamp(float aCurrent, float aTarget, float& aVelocity, float aSmoothTime, float aDeltaTime,
                 float aMaxSpeed = Infinity);
// Angle in [0, 360).
float NormalizeAngle(float aDegrees);
} // namespace Mathf

// ---- vectors ----
inline float Magnitude(const Vector3& aV)
{
    return glm::length(aV);
}
inline float SqrMagnitude(const Vector3& aV)
{
    return glm::dot(aV, aV);
}
inline float Magnitude(const Vector2& aV)
{
    return glm::length(aV);
}
inline float SqrMagnitude(const Vector2& aV)
{
    return glm::dot(aV, aV);
}
inline float Distance(const Vector3& aA, const Vector3& aB)
{
    return glm::length(aB - aA);
}
inline float Distance(const Vector2& aA, const Vector2& aB)
{
    return glm::length(aB - aA);
}
inline float Dot(const Vector3& aA, const Vector3& aB)
{
    return glm::dot(aA, aB);
}
inline float Dot(const Vector2& aA, const Vector2& aB)
{
    return glm::dot(aA, aB);
}
inline Vector3 Cross(const Vector3& aA, const Vector3& aB)
{
    return glm::cross(aA, aB);
}
// Unit vector, or zero for a (near) zero vector (never NaN).
Vector3 Normalize(const Vector3& aV);
Vector2 Normalize(const Vector2& aV);
// t clamped to [0, 1].
Vector3 Lerp(const Vector3& aFrom, const Vector3& aTo, float aT);
Vector2 Lerp(const Vector2& aFrom, const Vector2& aTo, float aT);
Vector3 LerpUnclamped(const Vector3& aFrom, const Vector3& aTo, float aT);
Vector3 MoveTowards(const Vector3& aCurrent, const Vector3& aTarget, float aMaxDistance);
Vector2 MoveTowards(const Vector2& aCurrent, const Vector2& aTarget, float aMaxDistance);
Vector3 ClampMagnitude(const Vector3& aV, float aMaxLength);
// Unsigned angle in degrees, [0, 180]; 0 when either vector is zero.
float Angle(const Vector3& aFrom, const Vector3& aTo);
float Angle(const Vector2& aFrom, const Vector2& aTo);
// Signed angle in degrees about aAxis, in [-180, 180].
float SignedAngle(const Vector3& aFrom, const Vector3& aTo, const Vector3& aAxis);
float SignedAngle(const Vector2& aFrom, const Vector2& aTo);
Vector3 Project(const Vector3& aV, const Vector3& aOnNormal);
Vector3 ProjectOnPlane(const Vector3& aV, const Vector3& aPlaneNormal);
Vector3 Reflect(const Vector3& aDirection, const Vector3& aNormal);
Vector3 Scale(const Vector3& aA, const Vector3& aB);
Vector3 SmoothDamp(const Vector3& aCurrent, const Vector3& aTarget, Vector3& aVelocity, float aSmoothTime,
                   float aDeltaTime, float aMaxSpeed = Mathf::Infinity);

namespace Vectors
{
inline const Vector3 zero{0.0f, 0.0f, 0.0f};
inline const Vector3 one{1.0f, 1.0f, 1.0f};
inline const Vector3 up{0.0f, 1.0f, 0.0f};
inline const Vector3 down{0.0f, -1.0f, 0.0f};
inline const Vector3 right{1.0f, 0.0f, 0.0f};
inline const Vector3 left{-1.0f, 0.0f, 0.0f};
inline const Vector3 forward{0.0f, 0.0f, 1.0f};
inline const Vector3 back{0.0f, 0.0f, -1.0f};
} // namespace Vectors

// ---- rotations (degrees) ----
inline const Quaternion QuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f};
// Rotation about z by aDegrees.z, then about x by aDegrees.x, then about y by aDegrees.y.
Quaternion Euler(const Vector3& aDegrees);
inline Quaternion Euler(float aX, float aY, float aZ)
{
    return Euler(Vector3(aX, aY, aZ));
}
// The inverse of Euler, each angle in [0, 360) (x taken in [-90, 90] before wrapping).
Vector3 EulerAngles(const Quaternion& aRotation);
Quaternion AngleAxis(float aDegrees, const Vector3& aAxis);
// Forward along aForward, up as close to aUp as possible; identity for a zero forward.
Quaternion LookRotation(const Vector3& aForward, const Vector3& aUp = Vector3(0.0f, 1.0f, 0.0f));
Quaternion FromToRotation(const Vector3& aFrom, const Vector3& aTo);
// Spherical, t clamped to [0, 1], along the shorter arc.
Quaternion Slerp(const Quaternion& aFrom, const Quaternion& aTo, float aT);
// Normalised linear, t clamped, along the shorter arc.
Quaternion Lerp(const Quaternion& aFrom, const Quaternion& aTo, float aT);
Quaternion RotateTowards(const Quaternion& aFrom, const Quaternion& aTo, float aMaxDegrees);
// Angle in degrees between two rotations, [0, 180].
float Angle(const Quaternion& aA, const Quaternion& aB);
Quaternion Inverse(const Quaternion& aRotation);
Quaternion Normalize(const Quaternion& aRotation);
inline Vector3 Rotate(const Quaternion& aRotation, const Vector3& aV)
{
    return aRotation * aV;
}

// Translation, rotation, scale.
Matrix4x4 TRS(const Vector3& aPosition, const Quaternion& aRotation, const Vector3& aScale);

} // namespace platform
