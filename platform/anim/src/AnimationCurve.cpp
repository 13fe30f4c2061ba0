/*
 * Evaluates keyframed curves by finding the two keys around a time and blending them with a cubic
 * Hermite polynomial. The search relies on keys being in time order, which AddKey preserves and
 * SortKeys restores after the public vector has been filled directly.
 */
#include "platform/anim/AnimationCurve.h"

#include <platform/data/FieldVisitor.h>

#include <algorithm>
#include <cmath>

namespace platform
{

void Keyframe::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("time", time);
    aVisitor.Field("value", value);
    aVisitor.Field("inTangent", inTangent);
    aVisitor.Field("outTangent", outTangent);
}

void AnimationCurve::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("keys", keys);
}

float AnimationCurve::Evaluate(float aTime) const
{
    const std::size_t n = keys.size();
    if (n == 0)
        return 0.0f;
    // The negated test also sends a NaN time to the first value. With both ends handled here, the
    // search below lands strictly inside the vector, so it and it - 1 are valid.
    if (n == 1 || !(aTime > keys.front().time))
        return keys.front().value;
    if (aTime >= keys.back().time)
        return keys.back().value;
    // First key strictly after aTime; curves are short, but a binary search keeps long ones cheap.
    const auto it = std::upper_bound(keys.begin(), keys.end(), aTime,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    const float dt = k1.time - k0.time;
    if (!(dt > 0.0f))
        return k1.value;
    // An infinite tangent would turn the blend into infinity or NaN, so the segment becomes a step
    // instead.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent))
        return k0.value;
    // Tangents are per second, so they are scaled by dt to match s, which runs from 0 to 1. Flat
    // keys (0, 0) and (2, 10) at time 0.5 give s = 0.25, h01 = 0.15625 and the result 1.5625.
    const float s = (aTime - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& aKey)
{
    // Finds the first key not earlier than the new one: either the key to replace, tangents
    // included, or the insertion point.
    const auto it = std::lower_bound(keys.begin(), keys.end(), aKey.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == aKey.time)
    {
        *it = aKey;
        return static_cast<int>(it - keys.begin());
    }
    return static_cast<int>(keys.insert(it, aKey) - keys.begin());
}

int AnimationCurve::AddKey(float aTime, float aValue)
{
    return AddKey(Keyframe{aTime, aValue, 0.0f, 0.0f});
}

void AnimationCurve::SortKeys()
{
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float aTimeStart, float aValueStart, float aTimeEnd, float aValueEnd)
{
    // Equal times would divide by zero in the slope, so the start value alone is kept.
    if (aTimeStart == aTimeEnd)
        return AnimationCurve({Keyframe{aTimeStart, aValueStart, 0.0f, 0.0f}});
    const float slope = (aValueEnd - aValueStart) / (aTimeEnd - aTimeStart);
    return AnimationCurve({Keyframe{aTimeStart, aValueStart, 0.0f, slope}, Keyframe{aTimeEnd, aValueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float aTimeStart, float aValueStart, float aTimeEnd, float aValueEnd)
{
    if (aTimeStart == aTimeEnd)
        return AnimationCurve({Keyframe{aTimeStart, aValueStart, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{aTimeStart, aValueStart, 0.0f, 0.0f}, Keyframe{aTimeEnd, aValueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float aTimeStart, float aTimeEnd, float aValue)
{
    return AnimationCurve({Keyframe{aTimeStart, aValue, 0.0f, 0.0f}, Keyframe{aTimeEnd, aValue, 0.0f, 0.0f}});
}

} // namespace platform
