/*
 * Runs one reward from the swinging needle to the next level. Show resets the state and starts the
 * needle; then either Next or an earned ad answer fixes the reward, Pay saves it at once, and
 * Collect flies the coins and leads to Leave. _claimToken ties an ad answer to its claim, so
 * raising it makes older answers worthless. _collecting locks both buttons once the reward is
 * decided, while _paid and _left keep the saving and the leaving to once per Show. SetLevelReward
 * has to come before Show, which displays that amount.
 */
#include "meta/win/RollerEnlargerController.h"

#include "meta/coins/RewardFlight.h"
#include "meta/widgets/SetActive.h"
#include "meta/road/LevelLeave.h"
#include "meta/win/WinRoadRules.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <publisher_kit/Flintbox.h>

#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>

#include <string>

void RollerEnlargerController::Awake()
{
    RegisterMessage("OnButtonClaim", [this] { OnButtonClaim(); });
    RegisterMessage("OnButtonNext", [this] { OnButtonNext(); });
}

RollerEnlargerController& RollerEnlargerController::SetLevelReward(float aReward)
{
    _defaultReward = aReward;
    return *this;
}

void RollerEnlargerController::Initialize()
{
    _view = gameObject().GetComponentInChildren<RollerEnlargerView>(true);
    if (RollerEnlargerView* view = _view.Get())
        view->Hide();
    gameObject().SetActive(true);
    if (FlyingCoinsControllerCanvas* coins = FlyingCoins.Get())
        RewardFlight::Follow(*coins, *this, [this] { return _shown; }, CoinsPanel, CashBar, _denomination);
}

void RollerEnlargerController::Show()
{
    _shown = true;
    _collecting = false;
    _left = false;
    // Without this reset Pay would return at once on the next win, and neither coins nor level
    // would be saved.
    _paid = false;
    // An ad answer left from an earlier showing no longer matches after this.
    ++_claimToken;
    LevelLeave::HudShowElementsInRoller();
    if (::CoinsPanel* panel = CoinsPanel.Get())
        panel->SetRewardValue(static_cast<float>(WinRoadRules::PaidCoins(_defaultReward)));
    if (CashBarCanvas* bar = CashBar.Get())
        bar->SetValue(SaveBoxLoader::Load().coins);
    if (::RollerEnlarger* roller = RollerEnlarger.Get())
        roller->Animate(true);
    SetActive(ButtonClaim, true);
    SetActive(ButtonNext, false);
    // The delay belongs to this screen's routines, so a claim or Hide within the 1.5 seconds
    // cancels it and Next can't appear in the middle of an ad.
    Delay::Second(*this, kNextReveal, [this] { SetActive(ButtonNext, true); });
    if (RollerEnlargerView* view = _view.Get())
        view->Show();
}

void RollerEnlargerController::Update()
{
    ::RollerEnlarger* roller = RollerEnlarger.Get();
    if (!_shown || roller == nullptr || !roller->IsAnimate())
        return;
    // Follows the needle frame by frame: a base of 50 under a factor of 3 gives 150, which goes
    // through PaidCoins as the saved amount does. When the needle stops, the last text stays.
    _rollerReward = roller->GetFactor() * _defaultReward;
    if (platform::Text* text = ButtonClaimRewardText.Get())
        text->SetText(std::to_string(WinRoadRules::PaidCoins(_rollerReward)));
}

void RollerEnlargerController::OnButtonClaim()
{
    ::RollerEnlarger* roller = RollerEnlarger.Get();
    // The running needle doubles as the claim lock. The claim stops it, so a second press does
    // nothing until the fallback or an unearned answer sets it swinging again.
    if (!_shown || _collecting || roller == nullptr || !roller->IsAnimate())
        return;
    StopAllRoutines(); // the delayed Next reveal too
    roller->Animate(false);
    SetActive(ButtonNext, false);
    LevelLeave::HudHideAll();
    // The claim takes a new number, for example 6 after 5, and both the fallback and the ad answer
    // carry it. An answer to claim 5 is then turned away.
    const uint32_t token = ++_claimToken;
    // The fallback gives the screen back but keeps the token: an ad that runs long still pays until the
    // player moves on (Next, a new claim) or the screen closes.
    _delayedCallLockUI = Delay::Second(*this, kClaimFallback, [this, token] {
        // A different token means the claim was answered or replaced, and bringing Next and the
        // swing back would reopen a settled reward.
        if (token != _claimToken)
            return;
        SetActive(ButtonNext, true);
        if (::RollerEnlarger* r = RollerEnlarger.Get())
            r->Animate(true);
    });
    if (!Flintbox::Initialized())
    {
        // Without the ad kit the claim counts as unearned within this same call, so the player
        // gets the buttons and the needle back without waiting.
        ClaimAnswered(token, false);
        return;
    }
    // The ad can outlast the screen, so the answer goes through a handle and not through a bare
    // this pointer.
    platform::Ref<RollerEnlargerController> self(this);
    Flintbox::Ads().ShowRewardedAd("reward_debriefing_coins", [self, token](bool aEarned) {
        if (RollerEnlargerController* screen = self.Get())
            screen->ClaimAnswered(token, aEarned);
    });
}

// Settles a claim at most once: the token is checked and then raised, so a repeated answer to the
// same claim fails the check. An unearned answer restores the choice between claim and Next; an
// earned one saves first and animates afterwards.
void RollerEnlargerController::ClaimAnswered(uint32_t aToken, bool aEarned)
{
    if (aToken != _claimToken || !_shown || _collecting)
    {
        A::Log("RollerEnlargerController: a late rewarded answer pays nothing");
        return;
    }
    ++_claimToken;
    if (_delayedCallLockUI.IsRunning())
        StopRoutine(_delayedCallLockUI);
    ::RollerEnlarger* roller = RollerEnlarger.Get();
    if (!aEarned)
    {
        SetActive(ButtonNext, true);
        SetActive(ButtonClaim, true);
        LevelLeave::HudShowElementsInDebriefing();
        if (roller)
            roller->Animate(true);
        return;
    }
    SetActive(ButtonNext, false);
    // The fallback may have restarted the needle, so it is stopped before the factor is read. The
    // amount paid then belongs to the slot where the needle comes to rest.
    if (roller)
        roller->Animate(false);
    LevelLeave::HudHideAll();
    _rollerReward = (roller ? roller->GetFactor() : 1.0f) * _defaultReward;
    if (::CoinsPanel* panel = CoinsPanel.Get())
        panel->SetRewardValue(static_cast<float>(WinRoadRules::PaidCoins(_rollerReward)));
    _collecting = true;
    // Saving comes before the 1.8 second wait, so closing the screen during the wait or the flight
    // does not lose the reward.
    Pay();
    Delay::Second(*this, kCollectDelay, [this] { Collect(); });
}

void RollerEnlargerController::OnButtonNext()
{
    if (!_shown || _collecting)
        return;
    // Next gives up any ad still running: its answer will find another token and pay nothing on
    // top of the base reward.
    ++_claimToken;
    SetActive(ButtonClaim, false);
    SetActive(ButtonNext, false);
    LevelLeave::HudHideAll();
    if (::RollerEnlarger* roller = RollerEnlarger.Get())
        roller->Animate(false);
    _rollerReward = _defaultReward;
    _collecting = true;
    Pay();
    Collect();
}

void RollerEnlargerController::Collect()
{
    _collecting = true;
    FlyingCoinsControllerCanvas* coins = FlyingCoins.Get();
    CashBarCanvas* bar = CashBar.Get();
    platform::Ref<RollerEnlargerController> self(this);
    // Runs at the end of the coin flight and adds a 0.7 second pause. The screen can be destroyed
    // during either wait, so the handle is checked after both.
    auto leave = [self] {
        if (RollerEnlargerController* screen = self.Get())
            Delay::Second(*screen, kLeaveDelay, [self] {
                if (RollerEnlargerController* s = self.Get())
                    s->Leave();
            });
    };
    if (coins == nullptr)
    {
        leave();
        return;
    }
    // A reward below one flying coin still completes (on the next frame), so the screen never waits.
    RewardFlight::Fly(*coins, CoinsPanel.Get(), bar, _denomination, transform().position(), leave);
}

void RollerEnlargerController::Pay()
{
    if (_paid)
        return;
    _paid = true;
    const int paid = WinRoadRules::PaidCoins(_rollerReward);
    // Coins and level index change in one update, so the reward is not stored without the level
    // step. A reward of 150 at index 7 adds 150 coins and makes the index 8.
    SaveBoxLoader::Update([paid](SaveBox& aBox) {
        aBox.coins += paid;
        aBox.levelIndex += 1;
    });
}

void RollerEnlargerController::Leave()
{
    if (_left)
        return;
    _left = true;
    Pay(); // paid at the answer or at Next already; this covers a leave without either
    platform::Ref<RollerEnlargerController> self(this);
    LevelLeave::Cover("RollerEnlargerController", [self] {
        if (RollerEnlargerController* screen = self.Get())
            screen->Hide();
        LevelLeave::HudHideAll();
        // The index is read again from the save, so it is the one Pay has raised. If the level
        // can't be loaded, the cover is taken away again.
        if (!LevelLeave::LoadLevel("RollerEnlargerController", SaveBoxLoader::Load().levelIndex))
            LevelLeave::Uncover();
    });
}

void RollerEnlargerController::Hide()
{
    _shown = false;
    // Stopping routines does not stop an ad, so the token is raised as well to reject its answer.
    ++_claimToken;
    StopAllRoutines();
    if (RollerEnlargerView* view = _view.Get())
        view->Hide();
    if (::RollerEnlarger* roller = RollerEnlarger.Get())
        roller->Animate(false);
}

void RollerEnlargerController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("RollerEnlarger", RollerEnlarger);
    aVisitor.Field("CoinsPanel", CoinsPanel);
    aVisitor.Field("ButtonClaimRewardText", ButtonClaimRewardText);
    aVisitor.Field("ButtonClaim", ButtonClaim);
    aVisitor.Field("ButtonNext", ButtonNext);
    aVisitor.Field("CashBar", CashBar);
    aVisitor.Field("FlyingCoins", FlyingCoins);
}
