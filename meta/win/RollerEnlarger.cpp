/*
 * Moves a swing time between 0 and 1 and turns it into a needle angle and a reward factor. Update
 * steps the time while the swing is on and then places the needle. GetAngle and GetFactor work
 * from the same time on every call and cache nothing, so the picture and the factor agree once the
 * needle is placed.
 */
#include "meta/win/RollerEnlarger.h"

#include <framework/ZilAngle.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>
#include <cmath>

void RollerEnlarger::FactorItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("length", length);
    aVisitor.Field("coef", coef);
}

void RollerEnlarger::Animate(bool aAnimate)
{
    if (aAnimate == _isAnimate)
        return;
    _isAnimate = aAnimate;
}

float RollerEnlarger::GetAngle() const
{
    const float weight = curve.keys.empty() ? _animationTime : curve.Evaluate(_animationTime);
    return ZilAngle::LerpDeg(lowerAngle, upperAngle, weight);
}

float RollerEnlarger::GetFactor() const
{
    if (factors.empty())
        return 1.0f;
    // Shifts the angle so that travel counts from the lower end, which needs a lowerAngle of zero
    // or less. With lowerAngle -40 and the needle at 10, travel is 50; slots of 30, 20 and 30
    // degrees then give the second one, as 50 is its far edge.
    const float travel = GetAngle() + std::fabs(lowerAngle);
    float start = 0.0f;
    for (const FactorItem& slot : factors)
    {
        if (start <= travel && travel <= start + slot.length)
            return slot.coef;
        start += slot.length;
    }
    return 1.0f;
}

void RollerEnlarger::SetAnimationTime(float aTime)
{
    // A NaN would pass through the clamp and stay in the swing, so it becomes 0; so does infinity,
    // instead of 1.
    _animationTime = std::isfinite(aTime) ? std::clamp(aTime, 0.0f, 1.0f) : 0.0f;
    PlaceNeedle();
}

void RollerEnlarger::SetValue(std::string_view aText)
{
    if (platform::Text* text = TextValue.Get())
        text->SetText(aText);
}

void RollerEnlarger::PlaceNeedle()
{
    if (platform::Transform* needle = pivot.Get())
        needle->SetLocalEulerAngles({0.0f, 0.0f, GetAngle()});
}

void RollerEnlarger::Update()
{
    if (!_isAnimate)
        return;
    // Up to 1, down to 0, repeated until stopped; the needle is placed after the step so what it shows is
    // what GetFactor reads.
    const float step = animationSpeed * platform::Time::deltaTime();
    // A step past an end is cut to that end and the direction turns for the next frame: 0.95 plus
    // 0.1 gives 1, not 1.05.
    if (_goingUp)
    {
        _animationTime = std::min(1.0f, _animationTime + step);
        if (_animationTime >= 1.0f)
            _goingUp = false;
    }
    else
    {
        _animationTime = std::max(0.0f, _animationTime - step);
        if (_animationTime <= 0.0f)
            _goingUp = true;
    }
    PlaceNeedle();
}

void RollerEnlarger::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("lowerAngle", lowerAngle);
    aVisitor.Field("upperAngle", upperAngle);
    aVisitor.Field("pivot", pivot);
    aVisitor.Field("curve", curve);
    aVisitor.Field("animationSpeed", animationSpeed);
    aVisitor.Field("TextValue", TextValue);
    aVisitor.Field("factors", factors);
}
