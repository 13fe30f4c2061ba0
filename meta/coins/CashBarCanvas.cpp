/*
 * Shows a coin amount and counts it towards a target. _currentValue is the target and
 * _displayValue the number on screen; Update moves the second after the first while _isAnimate is
 * set, and clears the flag on arrival. The add-coins button closes the loop: when its popup
 * reports success, the saved balance becomes the new target.
 */
#include "meta/coins/CashBarCanvas.h"

#include "meta/coins/IAddCoinsPopup.h"
#include "shell/registry/UIManager.h"

#include "shell/save/SaveBox.h"

#include <framework/A.h>
#include <framework/ZilMath.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>
#include <string>


void CashBarCanvas::Awake()
{
    RegisterMessage("OnClickAddCoinsButton", [this] { OnClickAddCoinsButton(); });
}

CashBarCanvas& CashBarCanvas::SetValue(int aValue)
{
    _currentValue = static_cast<float>(aValue);
    _displayValue = _currentValue;
    _isAnimate = false;
    Refresh();
    return *this;
}

void CashBarCanvas::SetUpdateValueTo(float aValue)
{
    // An unchanged target is ignored, and a count already running towards it goes on undisturbed.
    if (std::fabs(aValue - _currentValue) <= 1e-5f)
        return;
    _currentValue = aValue;
    _isAnimate = true;
}

void CashBarCanvas::Update()
{
    if (!_isAnimate)
        return;
    // Each frame closes a share of the remaining gap, so the count starts fast and slows down: at
    // speed 5 and a 0.02 s frame the share is 0.1, and 0 towards 100 shows 10, then 19.
    _displayValue = ZilMath::Lerp(_displayValue, _currentValue, animateSpeed * platform::Time::unscaledDeltaTime());
    if (ZilMath::Equal(_displayValue, _currentValue, 0.5f))
    {
        _displayValue = _currentValue;
        _isAnimate = false;
    }
    Refresh();
}

void CashBarCanvas::Refresh()
{
    if (platform::Text* text = Text.Get())
        text->SetText(std::to_string(static_cast<long long>(std::lround(_displayValue))));
}

platform::Vector3 CashBarCanvas::GetCoinPosition() const
{
    if (platform::Transform* image = CoinImage.Get())
        return image->position();
    return transform().position();
}

void CashBarCanvas::Show(bool aShow)
{
    gameObject().SetActive(aShow);
}

void CashBarCanvas::OnClickAddCoinsButton()
{
    IAddCoinsPopup* popup = UIManager::Current() != nullptr ? UIManager::Get<IAddCoinsPopup>() : nullptr;
    if (popup == nullptr)
    {
        A::Warning("CashBarCanvas: no add-coins popup in this build");
        return;
    }
    // The popup answers later, when this bar may be gone; the reference then yields null and the
    // answer is dropped.
    platform::Ref<CashBarCanvas> self(this);
    popup->OpenAddCoins([self](bool aEarned) {
        CashBarCanvas* bar = self.Get();
        if (bar == nullptr || !aEarned)
            return;
        // Loaded again: the popup's own write is the one to show.
        bar->SetUpdateValueTo(static_cast<float>(SaveBoxLoader::Load().coins));
    });
}

void CashBarCanvas::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Text", Text);
    aVisitor.Field("CoinImage", CoinImage);
    aVisitor.Field("animateSpeed", animateSpeed);
}
