/*
 * Counts a coin number on screen towards a target, and Show jumps straight to the saved balance.
 * Both setters write the target _currentValue, and Update pulls _displayValue after it until the
 * gap is small enough to close in one step.
 */
#include "meta/coins/CoinsController.h"

#include "shell/save/SaveBox.h"

#include <framework/ZilMath.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>
#include <string>

void CoinsController::SetValueProperty(float aValue)
{
    if (std::fabs(aValue - _currentValue) <= 1e-5f)
        return;
    _currentValue = aValue;
    _isAnimate = true;
}

void CoinsController::SetValue(int aValue, bool aWithAnim)
{
    // An animated change starts from the previous target, even if the screen had not reached it:
    // at 40 on the way to 100, a new value of 150 counts on from 100.
    _displayValue = _currentValue;
    _currentValue = static_cast<float>(aValue);
    if (aWithAnim)
        _isAnimate = true;
    else
    {
        _displayValue = _currentValue;
        _isAnimate = false;
        // Needed here because Update returns early when nothing is animating and would leave the
        // old text.
        Refresh();
    }
}

void CoinsController::Show()
{
    SetValue(SaveBoxLoader::Load().coins, false);
}

platform::Vector3 CoinsController::GetCoinPosition() const
{
    if (platform::Transform* image = CoinImage.Get())
        return image->position();
    return transform().position();
}

void CoinsController::Update()
{
    if (!_isAnimate)
        return;
    _displayValue = ZilMath::Lerp(_displayValue, _currentValue, animateSpeed * platform::Time::fixedDeltaTime());
    if (std::fabs(_displayValue - _currentValue) <= 0.5f)
    {
        _displayValue = _currentValue;
        _isAnimate = false;
    }
    Refresh();
}

void CoinsController::Refresh()
{
    if (platform::Text* text = TextCoins.Get())
        text->SetText(std::to_string(static_cast<long long>(std::lround(_displayValue))));
}

void CoinsController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("TextCoins", TextCoins);
    aVisitor.Field("CoinImage", CoinImage);
    aVisitor.Field("animateSpeed", animateSpeed);
}
