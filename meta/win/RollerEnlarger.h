// RollerEnlarger: the reward needle. It swings between lowerAngle and upperAngle (degrees about the screen's
// depth axis) in game time, animationSpeed swing units per second (4: one stroke takes 0.25 s), shaped by
// `curve` (an empty curve swings linearly). The slot under the needle gives the reward factor: the slots of
// `factors` lie end to end from the lower angle, a value on a boundary belongs to the earlier slot, and
// outside every slot (or with no slots) the factor is 1. A stopped needle keeps its place and its factor;
// a restarted swing goes on from there.
#pragma once

#include <platform/anim/AnimationCurve.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/core/Transform.h>
#include <platform/ui/Graphic.h>

#include <string_view>
#include <vector>

class RollerEnlarger : public platform::Behaviour
{
public:
    struct FactorItem
    {
        float length = 0.0f; // degrees of needle travel
        float coef = 1.0f;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    float lowerAngle = -40.0f;
    float upperAngle = 40.0f;
    platform::Ref<platform::Transform> pivot;
    platform::AnimationCurve curve;
    float animationSpeed = 4.0f;
    platform::Ref<platform::Text> TextValue;
    std::vector<FactorItem> factors;

    void Animate(bool aAnimate);
    bool IsAnimate() const { return _isAnimate; }
    float GetFactor() const;
    // The needle's angle now, in degrees.
    float GetAngle() const;
    void Reset() { SetAnimationTime(0.5f); }
    void SetValue(std::string_view aText);
    // Places the needle at swing time aTime in [0, 1] (the screens' tests and Reset).
    void SetAnimationTime(float aTime);
    float AnimationTime() const { return _animationTime; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void PlaceNeedle();

    bool _isAnimate = false;
    bool _goingUp = true;
    float _animationTime = 0.0f;
};
