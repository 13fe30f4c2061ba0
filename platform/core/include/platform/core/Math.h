// Game-facing math types over glm.
//
// World: y up, x right; the camera at negative z looks along +z (left-handed). Units are metres,
// seconds and degrees in every game-facing call; glm itself works in radians.
// Euler angles are applied about z, then x, then y, and reported in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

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

} // namespace platform
