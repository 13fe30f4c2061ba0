// Keyframed curves: cubic Hermite segments between keys, clamped outside the first and last key.
//
// Evaluate(t) of an empty curve is 0; of a one-key curve, that key's value; before the first key the
// first value, after the last key the last value. Each segment uses the left key's outTangent and the
// right key's inTangent (value per second); an infinite tangent holds the left value over the segment
// (a step). Keys are kept in time order by AddKey; a curve loaded from data is expected in time order
// (SortKeys puts one right). Evaluation does not allocate.
//
// As an editor field it is a record: {"keys": [{"time":0,"value":0,"inTangent":0,"outTangent":1}, ...]}.
#pragma once

#include <vector>

namespace platform
{

class FieldVisitor;

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    void VisitFields(FieldVisitor& aVisitor);
};

class AnimationCurve
{
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> aKeys) : keys(std::move(aKeys)) {}

    float Evaluate(float aTime) const;
    // Inserts in time order (a key at an existing time replaces it); returns its index.
    int AddKey(float aTime, float aValue);
    int AddKey(const Keyframe& aKey);
    int length() const { return static_cast<int>(keys.size()); }
    void SortKeys();

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float aTimeStart, float aValueStart, float aTimeEnd, float aValueEnd);
    // Flat tangents at both ends: a smooth start and stop.
    static AnimationCurve EaseInOut(float aTimeStart, float aValueStart, float aTimeEnd, float aValueEnd);
    static AnimationCurve Constant(float aTimeStart, float aTimeEnd, float aValue);

    void VisitFields(FieldVisitor& aVisitor);
};

} // namespace platform
