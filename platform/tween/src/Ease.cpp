/*
 * Turns a progress value into a weight through one closed formula per ease, with no state kept
 * between calls. EvaluateEase clamps the input and picks the formula; the bounce, elastic and
 * flash families share helpers above it. The name functions use one table indexed by the
 * enumeration's number, so the table and the enumeration must change together.
 */
#include "platform/tween/Ease.h"

#include "platform/core/Math.h"

#include <cmath>
#include <cstring>

namespace platform
{
namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

float OutBounce(float t)
{
    if (t < 1.0f / 2.75f)
        return 7.5625f * t * t;
    if (t < 2.0f / 2.75f)
    {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f)
    {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

struct ElasticShape
{
    float amplitude;
    float period;
    float shift;
};

// Picks the shift so that amplitude * sin(2 pi * shift / period) is 1, which lets the out curve
// begin at 0 and the in curve end at 1. An amplitude below 1 has no such angle (asin would give
// NaN), so it is raised to 1 with a quarter period as shift: 0.075 for a period of 0.3. A period
// of zero or less takes the default.
ElasticShape Elastic(float aAmplitude, float aPeriod, float aDefaultPeriod)
{
    ElasticShape s{aAmplitude, aPeriod > 0.0f ? aPeriod : aDefaultPeriod, 0.0f};
    if (s.amplitude < 1.0f)
    {
        s.amplitude = 1.0f;
        s.shift = s.period / 4.0f;
    }
    else
    {
        s.shift = s.period / (2.0f * kPi) * std::asin(1.0f / s.amplitude);
    }
    return s;
}

// Shapes the position inside a single step, not the whole run. Every branch maps 0 to 0 and 1 to
// 1, which keeps neighbouring steps joined.
float FlashShape(Ease aEase, float u)
{
    switch (aEase)
    {
    case Ease::InFlash:
        return u * u;
    case Ease::OutFlash:
        return 1.0f - (1.0f - u) * (1.0f - u);
    case Ease::InOutFlash:
        return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
    default:
        return u;
    }
}

// The flashes run end to end: even steps go 0 -> 1, odd steps come back 1 -> 0.
float EvaluateFlash(Ease aEase, float t, float aOvershoot)
{
    // Steps from content or scripts: saturated, never an undefined conversion.
    const int count = aOvershoot >= 1.0f ? Mathf::SaturatedInt(aOvershoot) : 1;
    const float scaled = t * static_cast<float>(count);
    // With 3 flashes and t = 0.4, scaled is 1.2: step 1 at position 0.2, an odd step, so plain
    // Flash gives 0.8. At t = 1 scaled equals the count; without the cap below, a further step
    // would begin and the end weight would flip.
    int step = Mathf::SaturatedInt(scaled);
    if (step >= count)
        step = count - 1;
    const float s = FlashShape(aEase, scaled - static_cast<float>(step));
    return (step % 2 == 0) ? s : 1.0f - s;
}

// Must follow the order of Ease without gaps, as both lookups convert between index and enumerator
// by a cast. Entry 0 is also the fallback of EaseName.
const char* const kNames[] = {
    "Unset",     "Linear",     "InSine",       "OutSine",   "InOutSine",  "InQuad",       "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",    "OutExpo",    "InOutExpo",    "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",    "OutElastic", "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",   "OutBounce",    "InOutBounce", "Flash",     "InFlash",      "OutFlash",
    "InOutFlash",
};
constexpr int kNameCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

} // namespace

float EvaluateEase(Ease aEase, float t, float aOvershoot, float aPeriod)
{
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(t > 0.0f))
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    switch (aEase)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    // Repeats the choice of kDefaultEase by hand; changing that constant alone would not change
    // what Unset evaluates to here.
    case Ease::Unset:
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
    {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic:
    {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        // Over the second half u runs from -1 to 0, so the curve starts at 0.5, where the first
        // half stopped, and ends on 1. The quintic, circular and back in-out eases use the same
        // mapping.
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
    {
        const float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart:
    {
        if (t < 0.5f)
            return 8.0f * t * t * t * t;
        const float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
    {
        const float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint:
    {
        if (t < 0.5f)
            return 16.0f * t * t * t * t * t;
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    case Ease::InExpo:
        // The exponential never reaches 0: at t = 0 it would still give 2^-10, about 0.001. The
        // exact end is therefore returned directly, as in the other exponential eases.
        return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t == 0.0f || t == 1.0f)
            return t;
        if (t < 0.5f)
            return 0.5f * std::exp2(20.0f * t - 10.0f);
        return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InCirc:
        // The clamp above keeps the root's argument from going negative.
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
    {
        const float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc:
    {
        if (t < 0.5f)
            return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic:
    {
        if (t == 0.0f || t == 1.0f)
            return t;
        const ElasticShape s = Elastic(aOvershoot, aPeriod, 0.3f);
        const float u = t - 1.0f;
        return -(s.amplitude * std::exp2(10.0f * u) * std::sin((u - s.shift) * (2.0f * kPi) / s.period));
    }
    case Ease::OutElastic:
    {
        if (t == 0.0f || t == 1.0f)
            return t;
        const ElasticShape s = Elastic(aOvershoot, aPeriod, 0.3f);
        return s.amplitude * std::exp2(-10.0f * t) * std::sin((t - s.shift) * (2.0f * kPi) / s.period) + 1.0f;
    }
    case Ease::InOutElastic:
    {
        if (t == 0.0f || t == 1.0f)
            return t;
        const ElasticShape s = Elastic(aOvershoot, aPeriod, 0.45f);
        const float u = 2.0f * t - 1.0f;
        // At u = 0 the shift makes the wave -1 / amplitude, so both branches give 0.5 there and
        // the halves join for any amplitude of at least 1.
        const float wave = std::sin((u - s.shift) * (2.0f * kPi) / s.period);
        if (u < 0.0f)
            return -0.5f * s.amplitude * std::exp2(10.0f * u) * wave;
        return 0.5f * s.amplitude * std::exp2(-10.0f * u) * wave + 1.0f;
    }
    case Ease::InBack:
        // Negative while t is below aOvershoot / (aOvershoot + 1), about 0.63 by default, so
        // callers must accept weights outside [0, 1]. OutBack mirrors this and rises above 1.
        return t * t * ((aOvershoot + 1.0f) * t - aOvershoot);
    case Ease::OutBack:
    {
        const float u = t - 1.0f;
        return u * u * ((aOvershoot + 1.0f) * u + aOvershoot) + 1.0f;
    }
    case Ease::InOutBack:
    {
        const float s = aOvershoot * 1.525f;
        if (t < 0.5f)
        {
            const float u = 2.0f * t;
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half is a bounce at half height, the first one mirrored. At t = 0.25 OutBounce(0.5)
        // is about 0.766, which gives 0.5 * 0.234, or about 0.117.
        if (t < 0.5f)
            return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
        return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
        return EvaluateFlash(aEase, t, aOvershoot);
    }
    // Reached by numbers outside the enumeration, which thus run as linear.
    return t;
}

const char* EaseName(Ease aEase)
{
    const int i = static_cast<int>(aEase);
    return (i >= 0 && i < kNameCount) ? kNames[i] : kNames[0];
}

bool ParseEase(const char* aName, Ease& aOut)
{
    if (aName == nullptr)
        return false;
    for (int i = 0; i < kNameCount; ++i)
    {
        // Compares whole names and case. "Unset" is a valid name too and succeeds, so a true
        // result doesn't mean that a curve was chosen.
        if (std::strcmp(aName, kNames[i]) == 0)
        {
            aOut = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

} // namespace platform
