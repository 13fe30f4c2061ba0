/*
 * Draws random numbers from the platform generator and builds identifier strings. The Range
 * overloads, Randomness and GetGuid all go through Value, so SetSeed governs them and each call
 * advances the same sequence. GetGuidDefault uses the system's entropy source instead and leaves
 * that sequence alone.
 */
#include "framework/ZilRandom.h"

#include "platform/core/Random.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

void ZilRandom::SetSeed(std::uint64_t aSeed)
{
    platform::Random::InitState(aSeed);
}

float ZilRandom::Value()
{
    return platform::Random::value();
}

float ZilRandom::Range(float aLower, float aUpper)
{
    return aLower + Value() * (aUpper - aLower);
}

// The upper bound can be reached, and both ends get half the share of an inner number: with bounds
// 0 and 3, aU of 0.4 gives 1.2 and so 1, while 0.9 gives 2.7 and so 3.
int ZilRandom::RangeFromUniform(int aLower, int aUpper, float aU)
{
    const float n = aU * static_cast<float>(aUpper - aLower);
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return aLower + static_cast<int>(std::nearbyint(n));
}

int ZilRandom::Range(int aLower, int aUpper)
{
    return RangeFromUniform(aLower, aUpper, Value());
}

float ZilRandom::Range(platform::Vector2 aValue)
{
    return aValue.x + (aValue.y - aValue.x) * Value();
}

float ZilRandom::Randomness(float aRange)
{
    // Spreads the draw evenly around zero: with aRange 2, a draw of 0.25 gives -1.
    return 2.0f * aRange * Value() - aRange;
}

std::string ZilRandom::GetGuidDefault()
{
    std::random_device entropy;
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; i += 4)
    {
        const std::uint32_t word = entropy();
        bytes[i] = static_cast<std::uint8_t>(word);
        bytes[i + 1] = static_cast<std::uint8_t>(word >> 8);
        bytes[i + 2] = static_cast<std::uint8_t>(word >> 16);
        bytes[i + 3] = static_cast<std::uint8_t>(word >> 24);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // variant 1
    // 32 digits, four hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof(text), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string ZilRandom::GetGuid()
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Two draws from the seeded sequence, so reseeding repeats them and only the seconds differ.
    const int first = Range(0, 1000000);
    const int second = Range(0, 1000000);
    return std::to_string(seconds) + "-" + std::to_string(first) + "-" + std::to_string(second);
}
