// The in-game advertising SDK's reward wallet panel: balance, cash-out with a gamer tag and an amount
// slider, success and error panels. Canvas UI over the SDK (platform::Sdk::InGameAds()); nothing in the
// game creates it: it works where a scene holds one and the SDK's wallet is active.
//
// On its first frame it waits for the SDK's ready notification, then follows the wallet's operation and
// update notifications. The withdraw button turns unusable while a cash-out is on its way and usable
// again once the SDK has answered it. The button actions are also messages of the same names, so scene
// buttons can call them. Main thread only.
//
// This target needs the UI module, so it is left out of builds without the window modules.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/sdk/InGameAds.h>
#include <platform/ui/Selectable.h>
#include <platform/ui/Widgets.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform
{
class ComponentRegistry;
}

// A value slider: [minValue, maxValue], usable or not.
class WalletSlider : public platform::Component
{
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;

    float value() const { return _value; }
    // Clamped to the range; raises onValueChanged when it changes.
    void SetValue(float aValue);
    void SetRange(float aMin, float aMax);

    platform::Event<float> onValueChanged;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    float _value = 0.0f;
};

// A one-line text input.
class WalletTextInput : public platform::Component
{
public:
    const std::string& text() const { return _text; }
    // As typed by the player: raises onValueChanged.
    void SetText(const std::string& aText);
    void SetTextWithoutNotify(const std::string& aText) { _text = aText; }

    platform::Event<const std::string&> onValueChanged;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    std::string _text;
};

class ZBDController : public platform::Component
{
public:
    platform::Ref<platform::UILabel> BitcoinsCount_V1;
    platform::Ref<platform::GameObject> Warning_Panel;
    platform::Ref<platform::GameObject> CashOut_Panel;
    platform::Ref<platform::GameObject> ErrorPanel;
    platform::Ref<platform::UILabel> ErrorText;
    platform::Ref<platform::GameObject> SuccessPanel;
    platform::Ref<platform::UILabel> SuccessText;
    platform::Ref<platform::UILabel> BitcoinAmount;
    platform::Ref<WalletSlider> Slider;
    platform::Ref<platform::UILabel> SlideAmount;
    platform::Ref<WalletTextInput> GamerTagInputField;
    platform::Ref<platform::Button> WithdrawlButton;
    platform::Color SelectedColor;
    // The crypto-reward service's web page, a setting of the build.
    std::string walletPageUrl;

    // Opens a web address in the platform's browser; the desktop build logs it.
    static std::function<void(const std::string&)> OpenUrl;

    void CashOutBitcoin();
    void SliderUpdated();
    void EditGamerTag();
    void ClickWithdraw();
    void GetZebedeeWallet();
    void checkGamerTagFieal();

    bool IsSdkReady() const { return _ready; }

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    // The amount sent for a slider value: truncated to whole units, times 1000; 0 when not finite or
    // not positive, capped where it would not fit.
    static std::uint64_t CashOutAmount(float aSliderValue);

private:
    void OnReady();
    void OnOperation(const platform::WalletUpdate& aUpdate);
    void OnUpdate(const platform::WalletUpdate& aUpdate);
    void FillSlider(std::uint64_t aBalance);
    void ShowBalance(std::uint64_t aBalance, bool aBothTexts);

    bool _ready = false;
};

// The kit's canvas components: the wallet panel with its slider and input, and the localized label.
void RegisterWalletComponents(platform::ComponentRegistry& aRegistry);
