// AddCoinsPopupController: the modal popup that sells CoinsReward coins for one rewarded ad.
//
//     popup->OnClose([this](bool aEarned) { popup->Hide(); ... }).SetData("Want More Coins?").Show();
//
// The reward is saved the moment the ad reports it (load fresh, add, write); the 100 coins flying into the
// popup's counter only show it. Every ad request carries a token; Hide and the 2 s fallback's retry retire
// it, so an answer that arrives after the popup was closed pays nothing and changes nothing.
#pragma once

#include "shell/timing/PauseStack.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"
#include "meta/coins/IAddCoinsPopup.h"
#include "shell/registry/IControllerUI.h"

#include <platform/core/Ref.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform
{
class GameObject;
class Text;
class Transform;
} // namespace platform
class CashBarCanvas;
class RewardReadyTester;

class AddCoinsPopupView : public BaseViewCanvas
{
};

class AddCoinsPopupController : public BaseControllerCanvas, public IControllerUI, public IAddCoinsPopup
{
public:
    static constexpr const char* kPlacement = "reward_add_coins_popup";

    int CoinsReward = 500;
    platform::Ref<platform::Text> TextTitle;
    platform::Ref<platform::GameObject> TextAdNotReady;
    platform::Ref<platform::GameObject> ButtonClose;
    platform::Ref<platform::GameObject> ButtonAddCoins;
    platform::Ref<CashBarCanvas> CashBar;
    platform::Ref<platform::Transform> StartFlyCoinsPosition;
    platform::Ref<::RewardReadyTester> RewardReadyTester;

    AddCoinsPopupController& SetData(const std::string& aTitleText);
    AddCoinsPopupController& OnClose(std::function<void(bool)> aCallback);
    // The coin counter's plus button: "Want More Coins?", hidden once closed, then aOnOver.
    void OpenAddCoins(std::function<void(bool)> aOnOver) override;
    // A shop column short of coins: the registered popup, hidden once closed; after a paid ad aBar counts
    // up to the new balance. Without the popup one warning from aWho, and nothing opens.
    static void OfferCoins(const char* aWho, platform::Ref<CashBarCanvas> aBar);

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void OnClickButtonGerCoins();
    void OnClickButtonExit();
    void ShowGetReward();

    bool Active() const { return _active; }
    bool LockTouch() const { return _lockTouch; }

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Answered(uint32_t aToken, bool aEarned);
    void ShowButtons(bool aAd, bool aClose, bool aNotReady);
    void Tell(bool aEarned);

    platform::Ref<AddCoinsPopupView> _view;
    std::function<void(bool)> _callbackOnOver;
    std::string _defaultTitle;
    PauseStack::Token _pause = 0;
    uint32_t _token = 0;
    bool _active = false;
    bool _shown = false;
    bool _lockTouch = false;
};
