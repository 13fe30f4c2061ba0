// CashBarCanvas: the coin counter of the HUD and the popups. SetValue jumps; UpdateValueTo counts smoothly
// (real time, so it runs under popups at time scale 0) and snaps once within 0.5. It stores nothing: the
// screen that changes SaveBox.coins writes the record and then moves the counter.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/core/Transform.h>
#include <platform/ui/Graphic.h>

#include <functional>

class CashBarCanvas : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> Text;
    platform::Ref<platform::Transform> CoinImage;
    float animateSpeed = 5.0f;

    CashBarCanvas& SetValue(int aValue);
    float UpdateValueTo() const { return _currentValue; }
    void SetUpdateValueTo(float aValue);
    platform::Vector3 GetCoinPosition() const;
    void Show(bool aShow);
    // The plus button: opens the add-coins popup found through UIManager (IAddCoinsPopup).
    void OnClickAddCoinsButton();

    float DisplayValue() const { return _displayValue; }
    bool IsAnimate() const { return _isAnimate; }

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Refresh();

    float _currentValue = 0.0f;
    float _displayValue = 0.0f;
    bool _isAnimate = false;
};
