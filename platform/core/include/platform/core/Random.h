// Random: the game's one seeded random source (a static facade, main thread).
//
// Deterministic for a seed on one machine: InitState(seed) restarts the sequence. Unseeded, it starts from
// a fixed default seed so headless runs repeat unless the app seeds it (--seed).
#pragma once

#include "platform/core/Math.h"

#include <cstdint>

namespace platform
{

class Random
{
public:
    static void InitState(uint64_t aSeed);
    // Integer in [aMin, aMaxExclusive); aMin when the range is empty.
    static int Range(int aMin, int aMaxExclusive);
    // Float in [aMin, aMax] (both ends inclusive); works with aMin > aMax too.
    static float Range(float aMin, float aMax);
    // In [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
    // Raw 64 bits.
    static uint64_t Next();
};

} // namespace platform
