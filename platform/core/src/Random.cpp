/*
 * Draws random numbers from one process-wide generator state. Next advances that state and the
 * other draws are built on it, so seeding with the same value and repeating the same calls replays
 * the same results. Until InitState is called the sequence starts from a fixed seed.
 */
#include "platform/core/Random.h"

namespace platform
{

namespace
{

// xoshiro256** seeded through splitmix64: fast, good quality, identical on every CPU.
struct State
{
    uint64_t s[4];
};

uint64_t SplitMix(uint64_t& aX)
{
    // The argument is advanced by reference, so the four calls in Seeded fill the state with four
    // different words.
    uint64_t z = (aX += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

State Seeded(uint64_t aSeed)
{
    State st;
    for (auto& v : st.s)
        v = SplitMix(aSeed);
    return st;
}

State& TheState()
{
    static State st = Seeded(0x5EEDull);
    return st;
}

uint64_t Rotl(uint64_t aX, int aK)
{
    // aK must lie in 1 to 63, because a shift by 64 is undefined.
    return (aX << aK) | (aX >> (64 - aK));
}

} // namespace

void Random::InitState(uint64_t aSeed)
{
    TheState() = Seeded(aSeed);
}

uint64_t Random::Next()
{
    uint64_t* s = TheState().s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int aMin, int aMaxExclusive)
{
    // An empty or reversed range gives aMin without drawing, so the sequence does not advance.
    if (aMaxExclusive <= aMin)
        return aMin;
    // Widening before the subtraction avoids int overflow: from -2147483648 to 2147483647 the span
    // is 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(aMaxExclusive) - aMin);
    return static_cast<int>(aMin + static_cast<int64_t>(Next() % span));
}

float Random::value()
{
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float aMin, float aMax)
{
    return aMin + (aMax - aMin) * value();
}

Vector3 Random::onUnitSphere()
{
    for (;;)
    {
        const Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float sq = SqrMagnitude(v);
        // Points outside the ball are drawn again so that no direction is favoured; very short
        // vectors are refused because dividing by their length would magnify rounding error.
        if (sq > 1e-6f && sq <= 1.0f)
            return v / std::sqrt(sq);
    }
}

Vector3 Random::insideUnitSphere()
{
    for (;;)
    {
        const Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (SqrMagnitude(v) <= 1.0f)
            return v;
    }
}

Vector2 Random::insideUnitCircle()
{
    for (;;)
    {
        const Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (SqrMagnitude(v) <= 1.0f)
            return v;
    }
}

Quaternion Random::rotation()
{
    for (;;)
    {
        const Quaternion q(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float sq = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
        if (sq > 1e-6f && sq <= 1.0f)
            return q / std::sqrt(sq);
    }
}

} // namespace platform
