// CoinsController: the shop scene's counting coin number (physics-step units x animateSpeed, snaps within 0.5).
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/core/Transform.h>
#include <platform/ui/Graphic.h>

#include <functional>

class CoinsController : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> TextCoins;
    platform::Ref<platform::Transform> CoinImage;
    float animateSpeed = 5.0f;

    float Value() const { return _currentValue; }
    void SetValueProperty(float aValue);
    void SetValue(int aValue, bool aWithAnim);
    // Shows the saved balance at once.
    void Show();
    platform::Vector3 GetCoinPosition() const;

    float DisplayValue() const { return _displayValue; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Refresh();
    float _currentValue = 0.0f;
    float _displayValue = 0.0f;
    bool _isAnimate = false;
};
