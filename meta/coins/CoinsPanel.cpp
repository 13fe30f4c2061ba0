/*
 * Counts a reward number up or down to a target: SetRewardValue stores the target and starts the
 * count, Update moves the text, and RewardValue reports the target, not the number on screen.
 */
#include "meta/coins/CoinsPanel.h"

#include <framework/ZilMath.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>
#include <cmath>
#include <string>

int CoinsPanel::RewardValue() const
{
    return static_cast<int>(std::nearbyint(_rewardValue));
}

void CoinsPanel::SetRewardValue(float aValue)
{
    // Infinity and NaN become 0 as well. With either as target the gap would never fall within
    // 0.1, so the count would not end, and the conversion to int would have no defined result.
    _rewardValue = std::isfinite(aValue) ? std::max(aValue, 0.0f) : 0.0f;
    _isAnimate = true;
}

platform::Vector3 CoinsPanel::GetCoinsImagePosition() const
{
    if (platform::Transform* image = CoinsImage.Get())
        return image->position();
    return transform().position();
}

void CoinsPanel::Update()
{
    if (!_isAnimate)
        return;
    _displayRewardValue =
        ZilMath::Lerp(_displayRewardValue, _rewardValue, 4.0f * platform::Time::fixedDeltaTime());
    if (std::fabs(_displayRewardValue - _rewardValue) <= 0.1f)
    {
        _displayRewardValue = _rewardValue;
        _isAnimate = false;
    }
    if (platform::Text* text = TextRewardValue.Get())
        text->SetText(std::to_string(static_cast<long long>(std::lround(_displayRewardValue))));
}

void CoinsPanel::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("TextRewardValue", TextRewardValue);
    aVisitor.Field("CoinsImage", CoinsImage);
}
