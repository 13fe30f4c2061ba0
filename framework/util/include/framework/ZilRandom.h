// Random values drawn from the game's one seeded random source (platform::Random), so tests and replays
// fix every draw with one seed.
//
// u is the uniform value in [0, 1], both ends included. Main thread only (the source is unguarded).
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <string>

class ZilRandom
{
public:
    ZilRandom() = delete;

    // Restarts the one source behind every call below (the same as platform::Random::InitState).
    static void SetSeed(std::uint64_t aSeed);

    // u in [0, 1], both ends included.
    static float Value();

    // aLower + u * (aUpper - aLower).
    static float Range(float aLower, float aUpper);
    // Both bounds included, each with half the chance of an inner value (see RangeFromUniform).
    static int Range(int aLower, int aUpper);
    // aValue.x + (aValue.y - aValue.x) * u.
    static float Range(platform::Vector2 aValue);
    // In [-aRange, aRange].
    static float Randomness(float aRange);

    // The integer mapping for a given u: aLower + n, n = u * (aUpper - aLower) as a float taken to the
    // nearest integer, ties to the even one (u = 0.5 over (0, 1) gives 0).
    static int RangeFromUniform(int aLower, int aUpper, float aU);

    // A new random unique identifier in its standard lower-case text form. Drawn from the system's entropy,
    // not the seeded generator: identifiers must differ between installs that share a seed.
    static std::string GetGuidDefault();
    // Whole seconds since 1970-01-01 UTC, "-", Range(0, 1000000), "-", Range(0, 1000000).
    static std::string GetGuid();
};
