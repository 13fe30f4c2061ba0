/*
 * Shows the win screen of a ball level, pays its coins and leaves for the next level. Show either
 * hands the income to the roller screen or opens its own layout, where Next, the auto-next timer
 * or a rewarded claim decides the reward. Pay then writes the save, Collect plays the coin flight,
 * and LoadNextLevel covers the screen and loads. _shown and _collecting gate the buttons,
 * _claimToken drops outdated ad answers, and _paid and HasLoadLevel stop a second payment or a
 * second leave.
 */
#include "meta/win/DebriefingBonusController.h"

#include "meta/coins/RewardFlight.h"
#include "meta/widgets/SetActive.h"
#include "gameplay/shooting/BallLevelEdges.h"
#include "meta/road/LevelLeave.h"
#include "meta/widgets/MetaSound.h"
#include "meta/win/RollerEnlargerController.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <publisher_kit/Flintbox.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>
#include <string>

namespace
{
const FlintboxConfig& Config()
{
    // Static, so the returned reference stays valid while the kit is not initialized and the
    // defaults stand in.
    static const FlintboxConfig defaults;
    return Flintbox::Initialized() ? Flintbox::Data().GameConfig() : defaults;
}
} // namespace

bool DebriefingBonusController::UseRoller(int aLevelNumber, int aShowRoller, int aStepRoller)
{
    // With aShowRoller 3 and aStepRoller 4 the roller comes on levels 3, 7 and 11; level 5 fails
    // because (5 - 3) % 4 is 2. Zero or a negative start turns the roller off.
    if (aShowRoller <= 0)
        return false;
    if (aLevelNumber == aShowRoller)
        return true;
    // A step of 0 has no multiples: only the level s itself.
    return aLevelNumber > aShowRoller && aStepRoller != 0 && (aLevelNumber - aShowRoller) % aStepRoller == 0;
}

void DebriefingBonusController::Awake()
{
    RegisterMessage("OnButtonNext", [this] { OnButtonNext(); });
    RegisterMessage("OnButtonClaim", [this] { OnButtonClaim(); });
    RegisterMessage("OnButtonShop", [this] { OnButtonShop(); });
}

void DebriefingBonusController::SetLevelValue(int aValue)
{
    _levelValue = aValue;
    if (platform::Text* text = TextLevel.Get())
        text->SetText("level " + std::to_string(aValue));
}

void DebriefingBonusController::Initialize()
{
    _view = gameObject().GetComponentInChildren<DebriefingBonusView>(true);
    if (DebriefingBonusView* view = _view.Get())
        view->Hide();
    else
        A::Error("DebriefingBonusController: no DebriefingBonusView below " + gameObject().Path());
    gameObject().SetActive(true);
    if (FlyingCoinsControllerCanvas* coins = FlyingCoins.Get())
        RewardFlight::Follow(*coins, *this, [this] { return _shown; }, CoinsPanel, CashBar, _denomination);
}

void DebriefingBonusController::Show()
{
    // Every per-show flag is reset before the roller branch, so neither path inherits the last
    // win's state.
    _hasReward = false;
    _collecting = false;
    _paid = false;
    _usedRoller = false;
    HasLoadLevel = false;
    ++_claimToken; // nothing from an earlier show may answer into this one
    const FlintboxConfig& config = Config();
    SetActive(WinText, config.WinText > 0);
    if (!LevelLeave::HideInterstitial() && Flintbox::Initialized())
        Flintbox::Ads().ShowInterstitial(kInterPlacement, [](bool) {});
    MetaSound::Play("LevelWin2");
    LevelLeave::ShowWinEffect();
    const int levelIndex = SaveBoxLoader::Load().levelIndex;
    // The index is zero-based, so the extra sound plays on levels 1, 4, 7 and so on.
    if (levelIndex % 3 == 0)
        Delay::Second(*this, 1.0f, [] { MetaSound::Play("Wow"); });

    const BallLevelsIncomeController* income = ManagerControllers::GetController<BallLevelsIncomeController>();
    if (!income)
        A::Warning("DebriefingBonusController: the level has no income counter; it pays 0", "[DebriefingBonus]");
    const int earned = income ? income->TotalCoinsIncome() : 0;
    // The save still holds the index of the level just won, as Pay has not raised it yet; index 6
    // is level 7.
    const int n = levelIndex + 1;
    if (UseRoller(n, config.ShowRoller, config.StepRoller))
    {
        // Looked up when needed: the screens are registered in any order.
        if (!Roller.Get())
            Roller.Reset(UIManager::Get<RollerEnlargerController>());
        if (RollerEnlargerController* roller = Roller.Get())
        {
            // _shown stays false on this path, so this screen's own button handlers ignore presses
            // while the roller screen is in charge.
            _usedRoller = true;
            // This level's income: the roller pays what was earned here.
            _defaultReward = earned;
            roller->SetLevelReward(static_cast<float>(earned)).Show();
            return;
        }
        A::Warning("DebriefingBonusController: no roller screen; the own layout pays", "[DebriefingBonus]");
    }
    _defaultReward = earned;
    OwnLayout();
}

void DebriefingBonusController::OwnLayout()
{
    _shown = true;
    _totalReward = _defaultReward;
    if (::CoinsPanel* panel = CoinsPanel.Get())
        panel->SetRewardValue(static_cast<float>(_defaultReward));
    SetLevelValue(SaveBoxLoader::Load().levelIndex + 1);
    if (platform::Text* text = TextLevel.Get())
        text->gameObject().SetActive(!LevelLeave::HideUI());
    if (!LevelLeave::HideUI())
        LevelLeave::HudShowElementsInDebriefing();
    // Taken before any payment: Collect puts the bar back to this value so that the flying coins
    // start from the old balance.
    _coinsBefore = SaveBoxLoader::Load().coins;
    if (CashBarCanvas* bar = CashBar.Get())
        bar->SetValue(_coinsBefore);
    SetActive(ButtonShop, true);
    SetActive(ButtonClame, true);
    SetActive(ButtonNext, false);
    // Next appears half a second after the other buttons, unless a payment has begun by then.
    Delay::Second(*this, kNextReveal, [this] {
        if (!_collecting)
            SetActive(ButtonNext, true);
    });
    _delayedNextLevel = Delay::Second(*this, Config().NextLevelDelay, [this] { OnButtonNext(); });
    if (DebriefingBonusView* view = _view.Get())
        view->Show();
}

void DebriefingBonusController::ShowButtons(bool aShow)
{
    SetActive(ButtonNext, aShow);
    SetActive(ButtonClame, aShow);
    SetActive(ButtonShop, aShow);
}

void DebriefingBonusController::OnButtonNext()
{
    if (!_shown || _collecting)
        return;
    if (_delayedNextLevel.IsRunning())
        StopRoutine(_delayedNextLevel);
    ++_claimToken; // a claim still out pays nothing now
    LevelLeave::HudHideAll();
    _hasReward = false;
    ShowButtons(false);
    _collecting = true;
    _totalReward = _defaultReward;
    // Paid before the animation starts, so the flight is display only; listeners of EventOnNext
    // also run after the save is written.
    Pay();
    Collect();
    EventOnNext.Raise();
}

void DebriefingBonusController::OnButtonClaim()
{
    if (!_shown || _collecting)
        return;
    if (_delayedNextLevel.IsRunning())
        StopRoutine(_delayedNextLevel);
    LevelLeave::HudHideAll();
    ShowButtons(false);
    // If the claim takes token 2 and Next then raises it to 3, the answer carrying 2 is dropped.
    const uint32_t token = ++_claimToken;
    // After two seconds without an answer the buttons return. The token is left as it is, so a
    // longer ad can still pay until the player moves on.
    _delayedCallLockUI = Delay::Second(*this, kClaimFallback, [this] {
        if (_collecting)
            return;
        LevelLeave::HudShowElementsInDebriefing();
        ShowButtons(true);
    });
    if (!Flintbox::Initialized())
    {
        // Without the kit the claim is answered as not earned, which stops the fallback timer and
        // brings the buttons back at once.
        ClaimAnswered(token, false);
        return;
    }
    // The ad can outlast this screen, so the callback holds a Ref and tests it rather than
    // capturing this.
    platform::Ref<DebriefingBonusController> self(this);
    Flintbox::Ads().ShowRewardedAd(kRewardPlacement, [self, token](bool aEarned) {
        if (DebriefingBonusController* screen = self.Get())
            screen->ClaimAnswered(token, aEarned);
    });
}

void DebriefingBonusController::ClaimAnswered(uint32_t aToken, bool aEarned)
{
    if (aToken != _claimToken || !_shown || _collecting || HasLoadLevel)
    {
        A::Log("DebriefingBonusController: a late rewarded answer pays nothing");
        return;
    }
    if (_delayedCallLockUI.IsRunning())
        StopRoutine(_delayedCallLockUI);
    if (!aEarned)
    {
        A::Log("DebriefingController ClaimHandler IsSuccsess false");
        LevelLeave::HudShowElementsInDebriefing();
        ShowButtons(true);
        return;
    }
    // The token moves on, so a repeated answer for this claim no longer matches.
    ++_claimToken;
    LevelLeave::HudHideAll();
    ShowButtons(false);
    _hasReward = true;
    _collecting = true;
    // An income of 40 pays 80; Next pays the plain 40.
    _totalReward = 2 * _defaultReward;
    Pay();
    Collect();
}

void DebriefingBonusController::Collect()
{
    _collecting = true;
    if (_hasReward)
        if (::CoinsPanel* panel = CoinsPanel.Get())
            panel->SetRewardValue(static_cast<float>(_totalReward));
    platform::Ref<DebriefingBonusController> self(this);
    Delay::Second(*this, _hasReward ? kCollectAfterClaim : kCollectAfterNext, [self] {
        DebriefingBonusController* screen = self.Get();
        if (!screen)
            return;
        CashBarCanvas* bar = screen->CashBar.Get();
        if (bar)
            bar->SetValue(screen->_coinsBefore);
        // Handed to the coin flight as its completion, or called directly when there are no flying
        // coins, so both routes leave through the same short pause.
        auto leave = [self] {
            A::Log("OnComplete!!");
            if (DebriefingBonusController* s = self.Get())
                Delay::Second(*s, kLeaveDelay, [self] {
                    if (DebriefingBonusController* s2 = self.Get())
                        s2->LoadNextLevel();
                });
        };
        FlyingCoinsControllerCanvas* coins = screen->FlyingCoins.Get();
        if (!coins)
        {
            leave();
            return;
        }
        // A burst of no coins completes on the next frame, so a level that earned nothing still leaves.
        RewardFlight::Fly(*coins, screen->CoinsPanel.Get(), bar, _denomination, screen->transform().position(), leave);
    });
}

void DebriefingBonusController::Pay()
{
    if (_paid)
        return;
    _paid = true;
    const int paid = _totalReward;
    // The level step and the coins go into one update, so the save never holds one without the
    // other. Index 6 with 120 coins and a reward of 80 becomes index 7 with 200.
    SaveBoxLoader::Update([paid](SaveBox& aBox) {
        aBox.levelIndex += 1;
        aBox.coins += paid;
    });
    const SaveBox box = SaveBoxLoader::Load();
    A::Log("IngameController LoadNextLevel levelIndex=" + std::to_string(box.levelIndex) +
           "  coins=" + std::to_string(box.coins));
}

void DebriefingBonusController::LoadNextLevel()
{
    if (HasLoadLevel)
        return;
    HasLoadLevel = true;
    ++_claimToken;
    // The shortcuts (key N, the editor's button) leave without Next: the income is paid here then.
    if (!_paid)
        _totalReward = _defaultReward;
    // Does nothing if Next or a claim has already paid. It must run before the load below, which
    // reads the raised index from the save.
    Pay();
    // Only the screen's own timers: this may run inside the leave delay's routine.
    for (platform::RoutineHandle* timer : {&_delayedNextLevel, &_delayedCallLockUI})
        if (timer->IsRunning())
            StopRoutine(*timer);
    _shown = false;
    if (DebriefingBonusView* view = _view.Get())
        view->Hide();
    LevelLeave::HudHideAll();
    platform::Ref<DebriefingBonusController> self(this);
    Delay::Second(*this, kLoadDelay, [self] {
        LevelLeave::Cover("DebriefingBonusController", [self] {
            auto loaded = [self] {
                if (DebriefingBonusController* screen = self.Get())
                    screen->HasLoadLevel = false;
            };
            // A refused load takes the cover away again, since no new scene will do it.
            if (!LevelLeave::LoadLevel("DebriefingBonusController", SaveBoxLoader::Load().levelIndex, loaded))
                LevelLeave::Uncover();
        });
    });
}

void DebriefingBonusController::OnButtonShop()
{
    if (!_shown || _collecting)
        return;
    // Stops the auto-next timer and the claim fallback, which could otherwise pay or bring the
    // buttons back during the move to the shop.
    StopAllRoutines();
    ++_claimToken;
    LevelLeave::HudHideAll();
    ShowButtons(false);
    HasLoadLevel = true;
    _shown = false;
    if (DebriefingBonusView* view = _view.Get())
        view->Hide();
    // The income is forfeited and the level stays: the shop comes back to this level.
    LevelLeave::LoadScene("DebriefingBonusController", "Shop");
}

void DebriefingBonusController::Hide()
{
    _shown = false;
    ++_claimToken;
    // This also cancels a coin flight or leave still waiting on a timer; coins already paid are in
    // the save and stay there.
    StopAllRoutines();
    if (DebriefingBonusView* view = _view.Get())
        view->Hide();
}

void DebriefingBonusController::VisitFields(platform::FieldVisitor& aVisitor)
{
    // The strings are the keys handed to the visitor, so the spelling of "ButtonClame" has to
    // match whatever is stored under it.
    aVisitor.Field("ButtonNext", ButtonNext);
    aVisitor.Field("ButtonClame", ButtonClame);
    aVisitor.Field("ButtonShop", ButtonShop);
    aVisitor.Field("CoinsPanel", CoinsPanel);
    aVisitor.Field("TextLevel", TextLevel);
    aVisitor.Field("WinText", WinText);
    aVisitor.Field("CashBar", CashBar);
    aVisitor.Field("FlyingCoins", FlyingCoins);
    aVisitor.Field("Roller", Roller);
}
