// Copies of 2D vectors with one component replaced, and rounding.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>

class Vector2Extension
{
public:
    Vector2Extension() = delete;

    static platform::Vector2 SetX(platform::Vector2 aVector, float aX) { return {aX, aVector.y}; }
    static platform::Vector2 SetY(platform::Vector2 aVector, float aY) { return {aVector.x, aY}; }
    // Nearest integer, halves to the even neighbour.
    static platform::Vector2 Round(platform::Vector2 aVector)
    {
        return {std::nearbyint(aVector.x), std::nearbyint(aVector.y)};
    }
    // Truncates toward zero through a 32-bit integer: (-1.5, 2.7) gives (-1, 2).
    static platform::Vector2 Floor(platform::Vector2 aVector)
    {
        return {static_cast<float>(static_cast<std::int32_t>(aVector.x)),
                static_cast<float>(static_cast<std::int32_t>(aVector.y))};
    }
};
