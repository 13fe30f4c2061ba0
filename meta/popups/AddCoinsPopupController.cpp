/*
 * Runs one rewarded-ad offer from Show to the callback given to OnClose. A click on the coin
 * button requests the ad, Answered checks the reply against _token, and ShowGetReward credits the
 * coins, plays the animation and ends in Tell(true); the exit button reports false instead.
 * _active means clicks are taken, _shown lasts until Hide, and _lockTouch blocks clicks while an
 * ad or a reward is running. The popup does not close itself after either result: the callback has
 * to call Hide.
 */
#include "meta/popups/AddCoinsPopupController.h"

#include "meta/widgets/SetActive.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/catalogue/ShopLedger.h"
#include "meta/widgets/MetaSound.h"
#include "meta/widgets/RewardReadyTester.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>
#include <publisher_kit/Flintbox.h>

void AddCoinsPopupController::Awake()
{
    RegisterMessage("OnClickButtonGerCoins", [this] { OnClickButtonGerCoins(); });
    RegisterMessage("OnClickButtonExit", [this] { OnClickButtonExit(); });
}

void AddCoinsPopupController::OnDestroy()
{
    PauseStack::Release(_pause);
}

AddCoinsPopupController& AddCoinsPopupController::SetData(const std::string& aTitleText)
{
    if (platform::Text* title = TextTitle.Get())
        title->SetText(aTitleText);
    return *this;
}

void AddCoinsPopupController::OfferCoins(const char* aWho, platform::Ref<CashBarCanvas> aBar)
{
    AddCoinsPopupController* popup = UIManager::Current() ? UIManager::Get<AddCoinsPopupController>() : nullptr;
    if (!popup)
    {
        A::Warning(std::string(aWho) + ": no add-coins popup");
        return;
    }
    // No SetData here, so the title is the default one that Hide restores. The balance is read
    // from the save when the callback runs, after the reward was credited.
    popup->OnClose([popup, aBar](bool aEarned) {
        if (aEarned && aBar.Get())
            aBar.Get()->SetUpdateValueTo(static_cast<float>(SaveBoxLoader::Load().coins));
        popup->Hide();
    }).Show();
}

// There is one callback slot: a later call replaces the earlier callback, which is then not told
// anything.
AddCoinsPopupController& AddCoinsPopupController::OnClose(std::function<void(bool)> aCallback)
{
    _callbackOnOver = std::move(aCallback);
    return *this;
}

void AddCoinsPopupController::Initialize()
{
    _view = gameObject().GetComponentInChildren<AddCoinsPopupView>(true);
    if (AddCoinsPopupView* view = _view.Get())
        view->Hide();
    else
        A::Error("AddCoinsPopupController: no AddCoinsPopupView below " + gameObject().Path());
    // The controller's own object stays active and only the view below it is shown and hidden. The
    // title is read here as the default, so SetData must not run before Initialize.
    gameObject().SetActive(true);
    if (const platform::Text* title = TextTitle.Get())
        _defaultTitle = title->GetText();
}

void AddCoinsPopupController::ShowButtons(bool aAd, bool aClose, bool aNotReady)
{
    SetActive(ButtonAddCoins, aAd);
    SetActive(ButtonClose, aClose);
    SetActive(TextAdNotReady, aNotReady);
}

void AddCoinsPopupController::Show()
{
    if (_active)
        return;
    if (AddCoinsPopupView* view = _view.Get())
        view->Show();
    _lockTouch = false;
    _active = true;
    _shown = true;
    // ShowGetReward clears _active but keeps the pause, so a Show before Hide gets past the guard
    // above and must not take a second token.
    if (_pause == 0)
        _pause = PauseStack::Take("AddCoinsPopup");
    ShowButtons(true, true, true);
    if (::RewardReadyTester* tester = RewardReadyTester.Get())
        tester->StartTest();
    if (CashBarCanvas* bar = CashBar.Get())
    {
        bar->SetValue(SaveBoxLoader::Load().coins);
        bar->Show(true);
    }
}

void AddCoinsPopupController::OnClickButtonGerCoins()
{
    if (_lockTouch || !_active)
        return;
    if (!Flintbox::Initialized() || !Flintbox::Ads().IsRewardedAdReady())
        return;
    _lockTouch = true;
    if (::RewardReadyTester* tester = RewardReadyTester.Get())
        tester->StopTest();
    ShowButtons(false, false, false);
    // Each request gets its own number. If request 1 stays silent for 2 s and the player clicks
    // again, request 2 is current and a late answer to 1 is refused; without the second click, 1
    // is still current and pays. The fallback is scheduled before the ad is shown, so even an
    // answer given inside ShowRewardedAd finds it and stops it.
    const uint32_t token = ++_token;
    // The fallback: an ad that never answers gives the buttons back; its late answer still counts.
    Delay::Second(
        *this, 2.0f,
        [this, token] {
            if (token != _token || !_active)
                return;
            ShowButtons(true, true, false);
            if (::RewardReadyTester* tester = RewardReadyTester.Get())
                tester->StartTest();
            _lockTouch = false;
        },
        true);
    // The answer can come at any later time, so the popup is reached through a Ref and checked
    // before use.
    platform::Ref<AddCoinsPopupController> self(this);
    Flintbox::Ads().ShowRewardedAd(kPlacement, [self, token](bool aEarned) {
        if (AddCoinsPopupController* popup = self.Get())
            popup->Answered(token, aEarned);
    });
}

void AddCoinsPopupController::Answered(uint32_t aToken, bool aEarned)
{
    // Also refuses an answer overtaken by a newer request or already paid, not just one for a
    // closed popup.
    if (aToken != _token || !_shown)
    {
        A::Log("AddCoinsPopupController: a rewarded answer for a closed popup pays nothing");
        return;
    }
    // Stops the pending fallback, which would otherwise unlock the buttons in the middle of the
    // reward.
    StopAllRoutines();
    if (aEarned)
    {
        _lockTouch = true;
        ShowButtons(true, true, false);
        if (::RewardReadyTester* tester = RewardReadyTester.Get())
            tester->StopTest();
        ShowGetReward();
    }
    else
    {
        _lockTouch = false;
        ShowButtons(true, true, true);
        if (::RewardReadyTester* tester = RewardReadyTester.Get())
            tester->StartTest();
    }
}

// Credits first and animates afterwards, so hiding the popup during the animation costs the player
// nothing. The sound and the flying coins start at 0.2 s, the counter starts at 0.7 s, and
// Tell(true) follows 1 s after the coins land, or at 1.2 s when there are no coins or no counter
// to fly to.
void AddCoinsPopupController::ShowGetReward()
{
    _active = false;
    _lockTouch = true;
    ++_token; // this reward is paid; nothing else may answer into it
    ShopLedger::CreditCoins(CoinsReward);
    const int balance = SaveBoxLoader::Load().coins;

    Delay::Second(
        *this, 0.2f,
        [this, balance] {
            MetaSound::Play("TakeTarget");
            Delay::Second(
                *this, 0.5f,
                [this, balance] {
                    if (CashBarCanvas* bar = CashBar.Get())
                        bar->SetUpdateValueTo(static_cast<float>(balance));
                },
                true);
            FlyingCoinsControllerCanvas* coins = UIManager::Get<FlyingCoinsControllerCanvas>();
            CashBarCanvas* bar = CashBar.Get();
            if (!coins || !bar)
            {
                A::Warning("AddCoinsPopupController: no flying coins or counter; the reward shows at once");
                Delay::Second(*this, 1.0f, [this] { Tell(true); }, true);
                return;
            }
            platform::Vector3 from = StartFlyCoinsPosition.Get() ? StartFlyCoinsPosition.Get()->position()
                                                                 : transform().position();
            platform::Vector3 to = bar->GetCoinPosition();
            // Both ends are put at z 0, so the coins fly in one plane whatever the depth of the
            // two objects.
            from.z = 0.0f;
            to.z = 0.0f;
            coins->SpawnCoins(100, from, to).OnComplete([this] {
                MetaSound::Play("GetPopupReward");
                Delay::Second(*this, 1.0f, [this] { Tell(true); }, true);
            });
        },
        true);
}

void AddCoinsPopupController::Tell(bool aEarned)
{
    if (_callbackOnOver)
    {
        // Called through a copy because the callback normally calls Hide, which clears
        // _callbackOnOver and would destroy the function while it runs.
        auto callback = _callbackOnOver;
        callback(aEarned);
    }
}

void AddCoinsPopupController::OnClickButtonExit()
{
    if (_lockTouch || !_active)
        return;
    // Moved out before the call, so a second click reports nothing and Hide inside the callback is
    // harmless. With no callback set, the click does nothing.
    auto callback = std::move(_callbackOnOver);
    _callbackOnOver = nullptr;
    if (callback)
        callback(false);
}

// Closes without telling the callback. Raising _token and clearing _shown turn away an ad answer
// still on its way, and StopAllRoutines drops the fallback and the pending reward steps.
void AddCoinsPopupController::Hide()
{
    PauseStack::Release(_pause);
    StopAllRoutines();
    if (::RewardReadyTester* tester = RewardReadyTester.Get())
        tester->StopTest();
    _callbackOnOver = nullptr;
    _active = false;
    _shown = false;
    _lockTouch = false;
    ++_token;
    if (platform::Text* title = TextTitle.Get())
        title->SetText(_defaultTitle);
    if (AddCoinsPopupView* view = _view.Get())
        view->Hide();
}

void AddCoinsPopupController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("CoinsReward", CoinsReward);
    aVisitor.Field("TextTitle", TextTitle);
    aVisitor.Field("TextAdNotReady", TextAdNotReady);
    aVisitor.Field("ButtonClose", ButtonClose);
    aVisitor.Field("ButtonAddCoins", ButtonAddCoins);
    aVisitor.Field("CashBar", CashBar);
    aVisitor.Field("StartFlyCoinsPosition", StartFlyCoinsPosition);
    aVisitor.Field("RewardReadyTester", RewardReadyTester);
}

void AddCoinsPopupController::OpenAddCoins(std::function<void(bool)> aOnOver)
{
    platform::Ref<AddCoinsPopupController> self(this);
    // Hides before calling aOnOver, so that aOnOver may open the popup again; in the other order
    // Hide would close the new offer and clear its callback.
    OnClose([self, aOnOver = std::move(aOnOver)](bool aEarned) {
        if (AddCoinsPopupController* popup = self.Get())
            popup->Hide();
        if (aOnOver)
            aOnOver(aEarned);
    }).SetData("Want More Coins?").Show();
}
