/*
 * Runs the wallet panel: it shows the balance, takes a gamer tag and an amount, and sends a
 * cash-out to the ads SDK. Start waits until the SDK is ready, and OnReady then subscribes to its
 * two wallet events. ClickWithdraw sends the request and locks the button; the answer comes back
 * through OnOperation, which refreshes the panel, unlocks the button and shows the outcome.
 * OnUpdate handles balance news that needs no answer on screen. The slider and text input are
 * small value holders that raise an event when their value is set.
 */
#include "publisher_kit/wallet/ZBDController.h"
#include "publisher_kit/wallet/TolvarenLocalizationText.h"

#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/sdk/Sdk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

// Shared by all controllers; while it is empty, GetZebedeeWallet logs the address instead of
// opening it.
std::function<void(const std::string&)> ZBDController::OpenUrl;

namespace
{
std::string Number(double aValue)
{
    char text[64];
    // Ten significant digits keep larger amounts readable: 1234567 prints in full, where plain %g
    // would give 1.23457e+06.
    std::snprintf(text, sizeof text, "%.10g", aValue);
    return text;
}

// An empty reference is skipped, so a scene may leave out any of the labels; SetActive treats
// objects the same way.
void SetText(const platform::Ref<platform::UILabel>& aLabel, const std::string& aText)
{
    if (platform::UILabel* label = aLabel.Get())
        label->SetText(aText);
}

void SetActive(const platform::Ref<platform::GameObject>& aObject, bool aActive)
{
    if (platform::GameObject* object = aObject.Get())
        object->SetActive(aActive);
}

// The caller's text has to end in "success=", because the true or false is joined straight onto
// it.
std::string Describe(const char* aWhat, const platform::WalletUpdate& aUpdate)
{
    return std::string(aWhat) + (aUpdate.success ? "true" : "false") + ", gamerTag=" + aUpdate.gamerTag +
           ", balanceSats=" + std::to_string(aUpdate.balanceSats) + ", balanceDollars=" +
           Number(aUpdate.balanceDollars) + ", balanceChange=" + std::to_string(aUpdate.balanceChange) +
           ", feeedbacl=" + aUpdate.feedback;
}
} // namespace

// ---- slider and text input ----

void WalletSlider::SetRange(float aMin, float aMax)
{
    minValue = aMin;
    // The upper end is never below the lower one, which std::clamp in SetValue requires:
    // SetRange(5, 2) gives 5 to 5.
    maxValue = std::max(aMin, aMax);
    // Brings the current value into the new range, and raises the event if that moved it: 0
    // becomes 1 when the range turns into 1 to 250.
    SetValue(_value);
}

void WalletSlider::SetValue(float aValue)
{
    // NaN and both infinities fall back to the minimum, so positive infinity does not end up at
    // the maximum.
    const float clamped = std::isfinite(aValue) ? std::clamp(aValue, minValue, maxValue) : minValue;
    // An unchanged value raises nothing, so a listener that sets the same value again does not
    // start a loop.
    if (clamped == _value)
        return;
    _value = clamped;
    onValueChanged.Raise(_value);
}

void WalletSlider::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("minValue", minValue);
    aVisitor.Field("maxValue", maxValue);
    aVisitor.Field("interactable", interactable);
    // The stored value goes to the visitor directly, not through SetValue, so no clamping or event
    // happens here.
    aVisitor.Field("value", _value);
}

// Unlike the slider, this raises the event even when the text is the same as before.
void WalletTextInput::SetText(const std::string& aText)
{
    _text = aText;
    onValueChanged.Raise(_text);
}

void WalletTextInput::VisitFields(platform::FieldVisitor& aVisitor) { aVisitor.Field("text", _text); }

// ---- the panel ----

void ZBDController::VisitFields(platform::FieldVisitor& aVisitor)
{
    // Any of the object references may stay empty; the methods below test Get() before they use
    // one.
    aVisitor.Field("BitcoinsCount_V1", BitcoinsCount_V1);
    aVisitor.Field("Warning_Panel", Warning_Panel);
    aVisitor.Field("CashOut_Panel", CashOut_Panel);
    aVisitor.Field("ErrorPanel", ErrorPanel);
    aVisitor.Field("ErrorText", ErrorText);
    aVisitor.Field("SuccessPanel", SuccessPanel);
    aVisitor.Field("SuccessText", SuccessText);
    aVisitor.Field("BitcoinAmount", BitcoinAmount);
    aVisitor.Field("Slider", Slider);
    aVisitor.Field("SlideAmount", SlideAmount);
    aVisitor.Field("GamerTagInputField", GamerTagInputField);
    aVisitor.Field("WithdrawlButton", WithdrawlButton);
    aVisitor.Field("SelectedColor", SelectedColor);
    aVisitor.Field("walletPageUrl", walletPageUrl);
}

void ZBDController::Awake()
{
    // Each message name repeats its method's spelling, odd ones included; a sender has to use
    // exactly this string.
    RegisterMessage("CashOutBitcoin", [this] { CashOutBitcoin(); });
    RegisterMessage("SliderUpdated", [this] { SliderUpdated(); });
    RegisterMessage("EditGamerTag", [this] { EditGamerTag(); });
    RegisterMessage("ClickWithdraw", [this] { ClickWithdraw(); });
    RegisterMessage("GetZebedeeWallet", [this] { GetZebedeeWallet(); });
    RegisterMessage("checkGamerTagFieal", [this] { checkGamerTagFieal(); });
}

void ZBDController::Start()
{
    platform::IInGameAds& sdk = platform::Sdk::InGameAds();
    // An SDK that is already ready is used at once; otherwise its event leads to the same OnReady.
    if (sdk.IsReady())
    {
        OnReady();
        return;
    }
    sdk.OnReady.Subscribe(this, [this] { OnReady(); });
}

void ZBDController::OnReady()
{
    // A second ready signal must not subscribe again, or each wallet event would be handled twice.
    if (_ready)
        return;
    _ready = true;
    platform::IInGameAds& sdk = platform::Sdk::InGameAds();
    sdk.OnWalletOperation.Subscribe(this, [this](const platform::WalletUpdate& aUpdate) { OnOperation(aUpdate); });
    sdk.OnWalletUpdate.Subscribe(this, [this](const platform::WalletUpdate& aUpdate) { OnUpdate(aUpdate); });
    ShowBalance(sdk.WalletBalanceSats(), true);
}

// BitcoinAmount changes only when aBothTexts is set, so OnUpdate refreshes the main count and
// leaves the other text alone.
void ZBDController::ShowBalance(std::uint64_t aBalance, bool aBothTexts)
{
    SetText(BitcoinsCount_V1, std::to_string(aBalance));
    if (aBothTexts)
        SetText(BitcoinAmount, std::to_string(aBalance));
}

void ZBDController::FillSlider(std::uint64_t aBalance)
{
    if (WalletSlider* slider = Slider.Get())
    {
        if (aBalance > 0)
        {
            // The range starts at 1, so with a balance the slider cannot stand at zero. With none,
            // the range shrinks to 0 and the slider is locked.
            slider->SetRange(1.0f, static_cast<float>(aBalance));
            slider->interactable = true;
        }
        else
        {
            slider->SetRange(0.0f, 0.0f);
            slider->interactable = false;
        }
    }
    // Written after SetRange, so it replaces whatever a listener put there while the slider moved.
    // SliderUpdated later shows the chosen value instead.
    SetText(SlideAmount, "Withdraw " + std::to_string(aBalance));
}

// Fills the tag, slider and amount from the SDK's current state before the panel appears, so it
// does not open with values from an earlier visit.
void ZBDController::CashOutBitcoin()
{
    platform::IInGameAds& sdk = platform::Sdk::InGameAds();
    const std::uint64_t balance = sdk.WalletBalanceSats();
    SetText(BitcoinAmount, std::to_string(balance));
    if (WalletTextInput* input = GamerTagInputField.Get())
        input->SetTextWithoutNotify(sdk.GamerTag());
    FillSlider(balance);
    SetActive(CashOut_Panel, true);
}

void ZBDController::SliderUpdated()
{
    if (const WalletSlider* slider = Slider.Get())
        SetText(SlideAmount, "Withdraw " + Number(slider->value()));
}

void ZBDController::EditGamerTag()
{
    if (const WalletTextInput* input = GamerTagInputField.Get())
        platform::Sdk::InGameAds().SetGamerTag(input->text());
}

// Zero, negative and non-finite values give 0. The fraction is dropped before the multiplication,
// so 12.7 becomes 12000, not 12700, and 0.5 becomes 0.
std::uint64_t ZBDController::CashOutAmount(float aSliderValue)
{
    if (!std::isfinite(aSliderValue) || aSliderValue <= 0.0f)
        return 0;
    constexpr double cap = static_cast<double>(std::numeric_limits<std::uint64_t>::max() / 1000);
    const double whole = std::min(std::trunc(static_cast<double>(aSliderValue)), cap);
    return static_cast<std::uint64_t>(whole) * 1000u;
}

void ZBDController::ClickWithdraw()
{
    // Locked before the request goes out: should the answer arrive during CashOut, the unlocking
    // in OnOperation still comes last. OnUpdate does not unlock it.
    if (platform::Button* button = WithdrawlButton.Get())
        button->interactable = false;
    const WalletSlider* slider = Slider.Get();
    const WalletTextInput* input = GamerTagInputField.Get();
    // A missing input field sends an empty tag, and a missing slider sends the amount 0.
    platform::Sdk::InGameAds().CashOut(input ? input->text() : std::string(),
                                       CashOutAmount(slider ? slider->value() : 0.0f));
}

void ZBDController::OnOperation(const platform::WalletUpdate& aUpdate)
{
    platform::LogWarning("ZBD", Describe("zbd op callback success=", aUpdate));
    // Balance, tag and slider are refreshed on failure as well as on success.
    ShowBalance(aUpdate.balanceSats, true);
    if (WalletTextInput* input = GamerTagInputField.Get())
        input->SetTextWithoutNotify(aUpdate.gamerTag);
    FillSlider(aUpdate.balanceSats);
    // The cash-out has its answer: the player may try again.
    if (platform::Button* button = WithdrawlButton.Get())
        button->interactable = true;
    // Without feedback there is nothing to show, so no panel opens or closes, whatever the result.
    if (aUpdate.feedback.empty())
        return;
    if (aUpdate.success)
    {
        SetActive(CashOut_Panel, false);
        SetActive(SuccessPanel, true);
        SetText(SuccessText, aUpdate.feedback);
    }
    else
    {
        // The cash-out panel is left as it is, so the player can correct the entry and try again.
        SetActive(ErrorPanel, true);
        SetText(ErrorText, aUpdate.feedback);
    }
}

void ZBDController::OnUpdate(const platform::WalletUpdate& aUpdate)
{
    platform::LogWarning("ZBD", Describe("zbd update callback success=", aUpdate));
    ShowBalance(aUpdate.balanceSats, false);
}

void ZBDController::GetZebedeeWallet()
{
    if (walletPageUrl.empty())
    {
        platform::LogWarning("ZBD", "no wallet page address is set");
        return;
    }
    // Calling an empty std::function throws, hence the test.
    if (OpenUrl)
        OpenUrl(walletPageUrl);
    else
        platform::Log(platform::LogLevel::Info, "ZBD", "open in the browser: " + walletPageUrl);
}

void ZBDController::checkGamerTagFieal()
{
    const WalletTextInput* input = GamerTagInputField.Get();
    // Works both ways: a missing or empty tag shows the error panel, and a filled one hides it
    // again. ErrorText is not touched.
    SetActive(ErrorPanel, input == nullptr || input->text().empty());
}

void RegisterWalletComponents(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<ZBDController>("ZBDController");
    aRegistry.Register<WalletSlider>("WalletSlider");
    aRegistry.Register<WalletTextInput>("WalletTextInput");
    aRegistry.Register<TolvarenLocalizationText>("TolvarenLocalizationText");
}
