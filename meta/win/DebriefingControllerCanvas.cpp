/*
 * Runs the win screen from the rolled coin reward to the load of the next level. Show rolls the
 * reward and goes through ShowRateUs to ShowInternal, which fills the layout and starts the
 * auto-next timer. Next or a claim writes the coins to the save first; then LoadNextLevel, in the
 * challenge layout after a coin flight and a popup check, leads past the chest popup and ink
 * refill to LoadAfterCover. _lockButtons, _claimToken and HasLoadLevel are shared along this path,
 * against double presses, outdated answers and a second leave.
 */
#include "meta/win/DebriefingControllerCanvas.h"

#include "gameplay/hud/IHubPopup.h"
#include "meta/popups/ChallengeUnlockedPopupController.h"
#include "meta/popups/ChestPopupController.h"
#include "meta/catalogue/ShopPurchaserPreset.h"

#include "shell/timing/Delay.h"
#include "meta/road/ExtraLevelRun.h"
#include "meta/road/LevelLeave.h"
#include "meta/widgets/MetaSound.h"
#include "meta/win/WinRoadRules.h"
#include "shell/presets/GameData.h"
#include "shell/presets/InkLenghtPreset.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/StatsWrapper.h"

#include <framework/A.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/InGameAdPlaces.h>

#include <platform/core/EngineState.h>
#include <platform/core/Random.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>

#include <string>

namespace
{
// One bit per missing partner, so each is reported once per screen.
enum MissingPartner : uint32_t
{
    kNoCoins = 1u << 0,
    kNoCashBar = 1u << 1,
    kNoAds = 1u << 2,
    kNoRateUs = 1u << 3,
};

uint32_t BitOf(const char* aWhat)
{
    // Compared as std::string, so the text counts and not the pointer. A name not listed here
    // falls through to the ads bit, so a new partner needs its own branch or it shares that one
    // warning.
    const std::string what(aWhat);
    if (what == "rate-us popup")
        return kNoRateUs;
    if (what == "flying coins")
        return kNoCoins;
    if (what == "coin bar")
        return kNoCashBar;
    return kNoAds;
}

// Rate-us is tried at most once a session: the session the boot counted (SaveBox.sessionsCount) in this
// run of the engine.
struct RateUsTried
{
    // Starts at -1, which stands for no session tried yet.
    int session = -1;
};

bool RateUsTriedInSession(const SaveBox& aBox)
{
    return platform::EngineState<RateUsTried>().session == aBox.sessionsCount;
}
} // namespace

void DebriefingControllerCanvas::Warn(const char* aWhat)
{
    // The first "ads" warning sets bit 4 in _warned; the second finds it set and returns without
    // logging.
    const uint32_t bit = BitOf(aWhat);
    if ((_warned & bit) != 0)
        return;
    _warned |= bit;
    A::Warning(std::string("DebriefingControllerCanvas: no ") + aWhat + " in this build; going on without it");
}

const FlintboxConfig& DebriefingControllerCanvas::Config()
{
    static const FlintboxConfig defaults;
    return Flintbox::Initialized() ? Flintbox::Data().GameConfig() : defaults;
}

bool DebriefingControllerCanvas::ChallengeLayout() const
{
    // Read from the configuration at each call, so callers that need one answer over time, such as
    // CollectReward, keep a copy.
    return Config().ShowChallenge > 0;
}

void DebriefingControllerCanvas::SetActive(const platform::Ref<platform::GameObject>& aObject, bool aActive)
{
    if (platform::GameObject* go = aObject.Get())
        go->SetActive(aActive);
}

void DebriefingControllerCanvas::Awake()
{
    RegisterMessage("OnButtonNext", [this] { OnButtonNext(); });
    RegisterMessage("OnChallengeButtonNext", [this] { OnChallengeButtonNext(); });
    RegisterMessage("OnChallengButtonClaim", [this] { OnChallengButtonClaim(); });
}

void DebriefingControllerCanvas::SetLevelValue(int aValue)
{
    _levelValue = aValue;
    if (platform::Text* text = TextLevel.Get())
        text->SetText("level " + std::to_string(aValue));
}

// ---------------------------------------------------------------- start-up

void DebriefingControllerCanvas::Initialize()
{
    _view = gameObject().GetComponentInChildren<DebriefingViewCanvas>(true);
    if (DebriefingViewCanvas* view = _view.Get())
        view->Hide();
    else
        A::Error("DebriefingControllerCanvas: no DebriefingViewCanvas below " + gameObject().Path());
    gameObject().SetActive(true);
    SetActive(InWinAdinmo, false);
    if (::CrossPromo* promo = CrossPromo.Get())
        promo->Initialize();
}

void DebriefingControllerCanvas::OnFlintboxInitialize()
{
    // The baseline for TestUnlockedChallengePopup: a later count above this one means that a
    // challenge level has become available since.
    _lastCountAvailableChallenge = GameData::GetCountAvailableChallengeLevel();
    if (::CrossPromo* promo = CrossPromo.Get())
        promo->Initialize();
    // The background waits for this call because its choice comes from the loaded configuration.
    if (DebriefingBackground* background = Background.Get())
        background->Initialize(Config().WinBackground);
}

// ---------------------------------------------------------------- show

void DebriefingControllerCanvas::Show()
{
    // The screen counts as active from here, although its view appears only in ShowInternal,
    // possibly after the rate-us popup has closed.
    _active = true;
    _lockButtons = false;
    HasLoadLevel = false;
    ++_claimToken; // nothing from an earlier show may answer into this one
    const SaveBox box = SaveBoxLoader::Load();
    const int n = box.levelIndex;
    _coinsBeforeWin = box.coins;
    if (CashBarCanvas* bar = CashBar.Get())
        bar->SetValue(_coinsBeforeWin);
    // The saved index has already been raised by the win, so 7 in the save means that level number
    // 7, with zero-based index 6, was just won. This screen therefore adds coins but never touches
    // levelIndex.
    _winLevelIndex = n - 1;
    _winLevelNumber = n;
    _displayLevel = n;

    RollReward();
    // Stops a video and hides a panel left from an earlier show; ShowInternal decides afresh
    // whether this win gets one.
    if (::CrossPromo* promo = CrossPromo.Get())
        promo->Hide();
    // Both texts start from the plain reward. FixedUpdate later rewrites the claim text while the
    // roller turns.
    const std::string reward = WinRoadRules::RewardText(_rewardCoins);
    if (platform::Text* text = TextDefaulReward.Get())
        text->SetText(reward);
    if (platform::Text* text = TextClaimReward.Get())
        text->SetText(reward);

    if (!LevelLeave::HideInterstitial())
    {
        if (Flintbox::Initialized())
            Flintbox::Ads().ShowInterstitial(kInterPlacement, [](bool) {});
        else
            Warn("ads");
    }

    MetaSound::Play("LevelWin2");
    LevelLeave::ShowWinEffect();
    if (WinRoadRules::PlayWow(n))
        Delay::Second(*this, 1.0f, [] { MetaSound::Play("Wow"); });

    ShowRateUs();
}

void DebriefingControllerCanvas::RollReward()
{
    const std::string& text = Config().DefaultReward;
    // A text that does not parse is reported and replaced by 13-15, so range holds a value from
    // here on.
    auto range = WinRoadRules::ParseReward(text);
    if (!range)
    {
        A::Error("DebriefingControllerCanvas: DefaultReward '" + text + "' is not two integers joined by '-'; using 13-15");
        range = WinRoadRules::RewardRange{13, 15};
    }
    // For 13-15 the call is Range(13, 16), the + 1 being there so that 15 can be drawn too.
    _rewardCoins = static_cast<float>(platform::Random::Range(range->min, range->max + 1));
}

void DebriefingControllerCanvas::ShowRateUs()
{
    const SaveBox box = SaveBoxLoader::Load();
    // Each way out of this method ends in ShowInternal: at once when no offer is due or no popup
    // exists, otherwise from the popup's callback.
    if (!WinRoadRules::OfferRateUs(_winLevelNumber, Config().RateLevelNumber, box.countRateUsShowed,
                                   RateUsTriedInSession(box), LevelLeave::HideUI()))
    {
        ShowInternal();
        return;
    }
    if (LevelLeave::RateUs() == nullptr)
    {
        // Not counted as offered: a build without the popup keeps the player's chance to rate.
        Warn("rate-us popup");
        ShowInternal();
        return;
    }
    // Both marks are set before the popup opens, so closing the game with it open still counts as
    // an offer.
    platform::EngineState<RateUsTried>().session = box.sessionsCount;
    SaveBoxLoader::Update([](SaveBox& aBox) { ++aBox.countRateUsShowed; });

    platform::Ref<DebriefingControllerCanvas> self(this);
    // The token is copied, not raised. Hide and Show both raise it, so an answer that arrives
    // after either cannot open the layout of another win.
    const uint32_t token = _claimToken;
    LevelLeave::ShowRateUs("DebriefingControllerCanvas", [self, token](int aStars) {
        DebriefingControllerCanvas* screen = self.Get();
        if (aStars > 0)
        {
            // Loaded at the moment of the write: whatever changed while the popup was open stays.
            SaveBoxLoader::Update([](SaveBox& aBox) { aBox.countRateUsShowed = 2; });
            // Four or more stars lead on to the review dialog; one to three are just recorded.
            if (aStars > 3)
                LevelLeave::ShowReviewDialog();
        }
        // The rating above is saved even if the screen has gone; only continuing with the layout
        // needs the same, still active show.
        if (screen != nullptr && screen->_active && screen->_claimToken == token)
            screen->ShowInternal();
    });
}

void DebriefingControllerCanvas::ShowInternal()
{
    const FlintboxConfig& config = Config();
    const int n = _winLevelNumber;
    const bool hideUi = LevelLeave::HideUI();

    SetActive(WinText, config.WinText > 0);
    SetLevelValue(n);
    if (platform::Text* text = TextLevel.Get())
        text->gameObject().SetActive(!hideUi);

    ShowHudInDebriefing();
    // Must come before the paid-ink block below, which hides Next again for a while.
    ShowAllButtons(true);

    const bool challenge = ChallengeLayout();
    SetActive(BaseConfigContent, !challenge);
    SetActive(ChallengeConfigContent, challenge);

    if (::RollerEnlarger* roller = RollerEnlarger.Get())
    {
        roller->gameObject().SetActive(true);
        roller->Animate(true);
    }
    if (DebriefingViewCanvas* view = _view.Get())
        view->Show();

    if (::ReachLevelProgress* row = ReachLevelProgress.Get())
    {
        // With paid ink on, Next is held back for kPaidInkNextHold seconds while the progress row
        // shows.
        if (config.ShowPaidInk > 0)
        {
            row->Show(n);
            SetActive(ButtonNext, false);
            Delay::Second(*this, kPaidInkNextHold, [this] { SetActive(ButtonNext, true); });
        }
        else
            row->Hide();
    }

    _crossPromoShown = WinRoadRules::ShowCrossPromo(config.ShowCrossPromo, config.CrossInterval, n);
    A::Log("!!! DebriefingControllerCanvas ShowInternal needShowCross=" + std::string(_crossPromoShown ? "True" : "False") +
           "  _winLevelNumber=" + std::to_string(_winLevelNumber) + "  crossStart=" + std::to_string(config.ShowCrossPromo) +
           "  crossInterval=" + std::to_string(config.CrossInterval) + "  _displayLevel=" + std::to_string(_displayLevel));
    // The promo panel and the in-win ad object exclude each other: a promo switches the ad object
    // off, and without a promo its own rule decides.
    if (_crossPromoShown)
    {
        SetActive(InWinAdinmo, false);
        if (::CrossPromo* promo = CrossPromo.Get())
            promo->Show(config.CrossMode);
    }
    else
        SetActive(InWinAdinmo, IsInWinAdPlaceActive(n, false, config));

    // Kept in a field and passed to the timer, so the stored delay is the one that is really
    // running.
    _autoNextSeconds = WinRoadRules::AutoNextDelay(_crossPromoShown, challenge, config.NextLevelDelay);
    // The timer presses the Next button of the layout on screen.
    _delayedNextLevelLaunch = Delay::Second(*this, _autoNextSeconds, [this] {
        if (ChallengeLayout())
            OnChallengeButtonNext();
        else
            OnButtonNext();
    });
    // Counts the layouts shown; from the fourth on, TestUnlockedChallengePopup may offer the popup
    // without a newly available level.
    ++_countLevelWinInSession;
}

void DebriefingControllerCanvas::FixedUpdate()
{
    ::RollerEnlarger* roller = RollerEnlarger.Get();
    // The text follows the factor only while the roller turns, so after a stop it keeps the last
    // value shown. With a reward of 14 and a factor of 2 the text is made from 28.
    if (!_active || roller == nullptr || !roller->IsAnimate())
        return;
    if (platform::Text* text = TextClaimReward.Get())
        text->SetText(WinRoadRules::RewardText(_rewardCoins * roller->GetFactor()));
}

// ---------------------------------------------------------------- buttons

void DebriefingControllerCanvas::CancelDelayedNext()
{
    if (_delayedNextLevelLaunch.IsRunning())
        StopRoutine(_delayedNextLevelLaunch);
    // The handle is emptied too, so no later call can try to stop a routine that has ended.
    _delayedNextLevelLaunch = {};
}

void DebriefingControllerCanvas::ShowAllButtons(bool aShow)
{
    SetActive(ButtonNext, aShow);
    SetActive(ButtonChallengeNext, aShow);
    SetActive(ButtonChallengClame, aShow);
}

void DebriefingControllerCanvas::OnButtonNext()
{
    OnAnyButtonNext(ButtonNext.Get());
}

void DebriefingControllerCanvas::OnChallengeButtonNext()
{
    OnAnyButtonNext(ButtonChallengeNext.Get());
}

void DebriefingControllerCanvas::OnAnyButtonNext(platform::GameObject* aButton)
{
    A::Log(std::string("DebriefingControllerCanvas OnAnyButtonNext _lockButtons=") + (_lockButtons ? "True" : "False"));
    if (_lockButtons || !_active)
        return;
    // Locked at once: a second press, the auto-Next or a developer shortcut must not pay again.
    _lockButtons = true;
    ++_claimToken;
    CancelDelayedNext();
    // The roller is hidden here, as Next pays the plain reward and ignores its factor.
    if (::RollerEnlarger* roller = RollerEnlarger.Get())
    {
        roller->Animate(false);
        roller->gameObject().SetActive(false);
    }

    const int paid = WinRoadRules::PaidCoins(_rewardCoins);
    // The coins are in the save before any animation or load starts, so an interruption after this
    // line does not lose them.
    SaveBoxLoader::Update([paid](SaveBox& aBox) { aBox.coins += paid; });

    HudHideAll();
    ShowAllButtons(false);

    // The base layout leaves at once without a coin flight; the challenge layout plays it and then
    // checks for the challenge popup.
    if (!ChallengeLayout())
        LoadNextLevel();
    else
        CollectReward(aButton, kCoinsAfterNext);
    EventOnNext.Raise();
}

void DebriefingControllerCanvas::OnChallengButtonClaim()
{
    if (_lockButtons || !_active)
        return;
    // Cancelled before the ad, or the auto-next could pay the plain reward and leave while the
    // player is watching.
    CancelDelayedNext();
    if (::RollerEnlarger* roller = RollerEnlarger.Get())
        roller->Animate(false);

    HudHideAll();
    ShowAllButtons(false);
    // Switched back on after the general hide, so the pressed button stays visible while
    // _lockButtons makes it inert.
    SetActive(ButtonChallengClame, true);
    _lockButtons = true;

    const uint32_t token = ++_claimToken;
    // Unlocks the screen if no answer has come within kClaimFallback seconds. The token test keeps
    // a timer from an older claim from unlocking during a newer step.
    _delayedCallLockUI = Delay::Second(*this, kClaimFallback, [this, token] {
        if (token != _claimToken)
            return;
        // The screen comes back but the token stays: an ad that runs long still pays until the player
        // moves on (Next, another claim) or the screen closes.
        ShowHudInDebriefing();
        ShowAllButtons(true);
        _lockButtons = false;
    });
    Delay::Second(*this, kClaimAdDelay, [this, token] {
        // The player may have moved on or the screen may have closed during the short wait; then
        // no ad is started.
        if (token != _claimToken)
            return;
        if (!Flintbox::Initialized())
        {
            Warn("ads");
            // Answered as not earned, so the normal failure path restores the screen instead of
            // leaving it locked.
            ClaimAnswered(token, false);
            return;
        }
        platform::Ref<DebriefingControllerCanvas> self(this);
        Flintbox::Ads().ShowRewardedAd(kRewardPlacement, [self, token](bool aEarned) {
            if (DebriefingControllerCanvas* screen = self.Get())
                screen->ClaimAnswered(token, aEarned);
            else
                A::Log("DebriefingControllerCanvas: a rewarded answer after the screen was gone pays nothing");
        });
    });
}

void DebriefingControllerCanvas::ClaimAnswered(uint32_t aToken, bool aEarned)
{
    if (aToken != _claimToken || !_active)
    {
        A::Log("DebriefingControllerCanvas: a late rewarded answer pays nothing");
        return;
    }
    // Stopped before anything else, since the fallback would otherwise show and unlock the buttons
    // in the middle of the coin flight.
    if (_delayedCallLockUI.IsRunning())
        StopRoutine(_delayedCallLockUI);
    _delayedCallLockUI = {};
    ::RollerEnlarger* roller = RollerEnlarger.Get();
    if (!aEarned)
    {
        // Raised on failure as well, so a second answer to the same request cannot pay afterwards.
        ++_claimToken;
        if (roller)
            roller->Animate(true);
        ShowHudInDebriefing();
        ShowAllButtons(true);
        _lockButtons = false;
        return;
    }
    ++_claimToken; // one answer pays once
    if (roller)
        roller->Animate(false);
    // Read after the roller is stopped, so the factor paid is the one it stands on. A reward of 14
    // with a factor of 3 hands 42 to PaidCoins; without a roller the factor is 1.
    const float factor = roller ? roller->GetFactor() : 1.0f;
    const int paid = WinRoadRules::PaidCoins(factor * _rewardCoins);
    SaveBoxLoader::Update([paid](SaveBox& aBox) { aBox.coins += paid; });
    HudHideAll();
    ShowAllButtons(false);
    CollectReward(ButtonChallengClame.Get(), kCoinsAfterClaim);
}

// ---------------------------------------------------------------- coins and leaving

void DebriefingControllerCanvas::CollectReward(platform::GameObject* aButton, int aAmount)
{
    _lockButtons = true;
    // ShowAllButtons(false) has just hidden the pressed button; it returns because the coins fly
    // from its position.
    if (aButton)
        aButton->SetActive(true);
    const int coins = SaveBoxLoader::Load().coins; // already holds what was just paid
    CashBarCanvas* bar = TargetCashBar();
    platform::Ref<CashBarCanvas> barRef(bar);
    // The bar starts counting half a second later, and the Ref guards against it being gone by
    // then.
    Delay::Second(*this, 0.5f, [barRef, coins] {
        if (CashBarCanvas* b = barRef.Get())
            b->SetUpdateValueTo(static_cast<float>(coins));
    }, true);

    // Fixed now, so a configuration change during the flight cannot switch the route that follows.
    const bool challenge = ChallengeLayout();
    platform::Ref<DebriefingControllerCanvas> self(this);
    auto next = [self, challenge] {
        DebriefingControllerCanvas* screen = self.Get();
        if (screen == nullptr)
            return;
        if (challenge)
            screen->TestUnlockedChallengePopup();
        else
            screen->LoadNextLevel();
    };
    FlyingCoinsControllerCanvas* flying = Coins();
    if (flying == nullptr)
    {
        Warn("flying coins");
        // A zero delay rather than a direct call, so next runs as a routine like any delayed step
        // and not inside this method.
        Delay::Second(*this, 0.0f, next, true);
        return;
    }
    const platform::Vector3 from = aButton ? aButton->transform().position() : transform().position();
    // Without a coin bar the coins end where they started, which still completes the flight and
    // lets the win go on.
    const platform::Vector3 to = bar ? bar->GetCoinPosition() : from;
    flying->SpawnCoins(aAmount, from, to).OnComplete(next);
}

void DebriefingControllerCanvas::TestUnlockedChallengePopup()
{
    const int count = GameData::GetCountAvailableChallengeLevel();
    const int last = _lastCountAvailableChallenge;
    // Stored before the decision, so one increase leads to at most one offer. With 2 before and 3
    // now, this win qualifies and the next one, still at 3, does not by this rule.
    _lastCountAvailableChallenge = count;
    A::Log("DebriefingControllerCanvas TestUnlockedChallengePopup available=" + std::to_string(count) +
           " before=" + std::to_string(last));
    const int n = SaveBoxLoader::Load().levelIndex;
    // The start level applies to both reasons: a new challenge level, or at least four wins this
    // session with neither the tab nor the popup shown before.
    const bool offer = n >= Config().StartChallengePopup &&
                       (count > last || (_countLevelWinInSession >= 4 && !ExtraLevelRun::ChallengeTabShowed &&
                                         !ChallengeUnlockedPopupController::HasShowed()));
    ChallengeUnlockedPopupController* popup =
        offer && UIManager::Current() ? UIManager::Current()->FindController<ChallengeUnlockedPopupController>() : nullptr;
    if (!popup)
    {
        if (offer)
            A::Warning("DebriefingControllerCanvas: no challenge-unlocked popup; the win goes on");
        LoadNextLevel();
        return;
    }
    platform::Ref<DebriefingControllerCanvas> self(this);
    platform::Ref<ChallengeUnlockedPopupController> popupRef(popup);
    // Refs are captured instead of pointers, since the player may take any time to answer and
    // either object can be gone by then.
    popup->OnOver([self, popupRef, n](bool aGo) {
        if (ChallengeUnlockedPopupController* p = popupRef.Get())
            p->Hide();
        DebriefingControllerCanvas* screen = self.Get();
        if (!screen)
            return;
        // Declining loads the next level directly; accepting opens the hub first and loads from
        // the hub's callback.
        if (!aGo)
        {
            screen->LoadNextLevel();
            return;
        }
        IHubPopup* hub = UIManager::Current() ? UIManager::Current()->FindController<IHubPopup>() : nullptr;
        if (!hub)
            screen->LoadNextLevel();
        else
            hub->ShowHub("Challenge", [self] {
                // The next level's start hides this screen under the transition.
                if (DebriefingControllerCanvas* s = self.Get())
                    s->LoadNextLevel();
            });
        StatsWrapper::EntryPointToChallenge("ChallengePopup", n);
    }).Show();
}

void DebriefingControllerCanvas::LoadNextLevel()
{
    // Popups, timers and the buttons can all end up here; the flag lets the first one leave and is
    // cleared in LoadAfterCover.
    if (HasLoadLevel)
        return;
    HasLoadLevel = true;
    LevelLeave::ResetFailCount();
    HudHideAll();
    ShowAllButtons(false);
    // Stored before any popup or transition, while the ink length still belongs to the level just
    // played.
    SaveInkLeft();
    const GameData* data = GameData::Current();
    const ShopPurchaserPreset* wardrobe = data ? data->ShopWardrobe<ShopPurchaserPreset>() : nullptr;
    // True when the wardrobe has something the player has not bought; one of the inputs to the
    // chest rule.
    const bool hasHat = wardrobe != nullptr && wardrobe->GetNonBoughtPurchaserExist();
    A::Log(std::string("DebriefingControllerCanvas LoadNextLevel hasHat=") + (hasHat ? "True" : "False"));
    const FlintboxConfig& config = Config();
    if (WinRoadRules::ShowChest(config.ShowShopButton, config.ShowChestPopup, config.IntervalChestPopup, hasHat,
                                _winLevelNumber))
    {
        if (ChestPopupController* chest = UIManager::Current() ? UIManager::Get<ChestPopupController>() : nullptr)
        {
            // The chest popup replaces this screen; its texts and promotion video must not show through.
            Hide();
            platform::Ref<DebriefingControllerCanvas> self(this);
            chest->OnOver([self] {
                if (DebriefingControllerCanvas* screen = self.Get())
                    screen->LeaveBehindTransition();
            }).Show();
            // The leave continues from the chest's callback. HasLoadLevel stays true meanwhile, so
            // no other route can start a second leave.
            return;
        }
        A::Warning("DebriefingControllerCanvas: no chest popup; the win goes on");
    }
    LeaveBehindTransition();
}

void DebriefingControllerCanvas::LeaveBehindTransition()
{
    platform::Ref<DebriefingControllerCanvas> self(this);
    LevelLeave::Cover("DebriefingControllerCanvas", [self] {
        DebriefingControllerCanvas* screen = self.Get();
        if (screen == nullptr)
            return;
        // Hidden once the cover is up, so the change is not seen. It must precede the refill delay
        // below, because Hide stops every routine of this screen and would cancel it.
        screen->Hide();
        const ::ReachLevelProgress* row = screen->ReachLevelProgress.Get();
        if (Config().ShowPaidInk > 0 && row != nullptr && row->GetIsRefillLevelReached())
            Delay::Second(*screen, kInkRefillDelay, [self] {
                if (DebriefingControllerCanvas* s = self.Get())
                    s->RefillThenLoad();
            });
        else
            screen->LoadAfterCover();
    });
}

void DebriefingControllerCanvas::SaveInkLeft()
{
    // With paid ink off the stored length is left untouched.
    if (Config().ShowPaidInk <= 0)
        return;
    const float ink = LevelLeave::CurInkLength();
    SaveBoxLoader::Update([ink](SaveBox& aBox) { aBox.currentInkLenght = ink; });
}

float DebriefingControllerCanvas::RefillInkFor(int aLevelIndex)
{
    // The table is asked with a number counted from 1: a converted index of 9 looks up 10.
    const int real = LevelManager::ConvertGameLevelIndexToRealIndex(aLevelIndex);
    const GameData* data = GameData::Current();
    const InkLenghtPreset* preset = data != nullptr ? data->InkLengthPreset.Get() : nullptr;
    if (preset == nullptr)
    {
        A::Error("DebriefingControllerCanvas: no ink-length table; refilling to " +
                 std::to_string(static_cast<int>(InkLenghtPreset::FallbackInkLength)));
        return InkLenghtPreset::FallbackInkLength;
    }
    return preset->GetIncLengthForLastNeastLevel(real + 1);
}

void DebriefingControllerCanvas::RefillThenLoad()
{
    // The overlay takes its own pause token and gives the time scale back when it is hidden.
    platform::Ref<DebriefingControllerCanvas> self(this);
    // The load waits for the overlay's callback, so the next level starts after the refill has
    // been shown.
    LevelLeave::ShowInkRefill("DebriefingControllerCanvas", RefillInkFor(SaveBoxLoader::Load().levelIndex), [self] {
        if (DebriefingControllerCanvas* s = self.Get())
            s->LoadAfterCover();
    });
}

void DebriefingControllerCanvas::LoadAfterCover()
{
    // Read fresh from the save, which already points at the level to play next.
    const int levelIndex = SaveBoxLoader::Load().levelIndex;
    platform::Ref<DebriefingControllerCanvas> self(this);
    if (!LevelLeave::LoadLevel("DebriefingControllerCanvas", levelIndex, [self] {
            if (DebriefingControllerCanvas* s = self.Get())
                s->HasLoadLevel = false;
        }))
    {
        // The screen stays, ready to leave again.
        HasLoadLevel = false;
        LevelLeave::Uncover();
    }
}

// ---------------------------------------------------------------- hide

void DebriefingControllerCanvas::Hide()
{
    // Cleared first, so button handlers and pending answers are refused from here on. Calling Hide
    // twice does no harm, which LoadNextLevel relies on when the chest popup has already hidden
    // the screen.
    _active = false;
    ++_claimToken;
    // Ends the auto-next, the claim fallback and an ad start still waiting; the raised token
    // covers answers that arrive from outside.
    StopAllRoutines();
    _delayedNextLevelLaunch = {};
    _delayedCallLockUI = {};
    if (::CrossPromo* promo = CrossPromo.Get())
        promo->Hide();
    if (::RollerEnlarger* roller = RollerEnlarger.Get())
        roller->Animate(false);
    if (DebriefingViewCanvas* view = _view.Get())
        view->Hide();
}

// ---------------------------------------------------------------- partners

void DebriefingControllerCanvas::ShowHudInDebriefing()
{
    LevelLeave::HudShowElementsInDebriefing();
}

void DebriefingControllerCanvas::HudHideAll()
{
    LevelLeave::HudHideAll();
}

CashBarCanvas* DebriefingControllerCanvas::TargetCashBar() const
{
    return CashBar.Get();
}

FlyingCoinsControllerCanvas* DebriefingControllerCanvas::Coins()
{
    // Looked up at the first need and kept in the field; the result may still be null, which
    // CollectReward handles.
    if (FlyingCoins.Get() == nullptr && UIManager::Current() != nullptr)
        FlyingCoins = UIManager::Get<FlyingCoinsControllerCanvas>();
    return FlyingCoins.Get();
}

void DebriefingControllerCanvas::VisitFields(platform::FieldVisitor& aVisitor)
{
    // The strings are the keys given to the visitor, so odd spellings such as
    // "ButtonChallengClame" and "TextDefaulReward" must stay in step with the stored data.
    aVisitor.Field("ButtonNext", ButtonNext);
    aVisitor.Field("ButtonChallengeNext", ButtonChallengeNext);
    aVisitor.Field("ButtonChallengClame", ButtonChallengClame);
    aVisitor.Field("BaseConfigContent", BaseConfigContent);
    aVisitor.Field("ChallengeConfigContent", ChallengeConfigContent);
    aVisitor.Field("RollerEnlarger", RollerEnlarger);
    aVisitor.Field("TextDefaulReward", TextDefaulReward);
    aVisitor.Field("TextClaimReward", TextClaimReward);
    aVisitor.Field("TextLevel", TextLevel);
    aVisitor.Field("WinText", WinText);
    aVisitor.Field("InWinAdinmo", InWinAdinmo);
    aVisitor.Field("ReachLevelProgress", ReachLevelProgress);
    aVisitor.Field("CrossPromo", CrossPromo);
    aVisitor.Field("Background", Background);
    aVisitor.Field("CashBar", CashBar);
    aVisitor.Field("FlyingCoins", FlyingCoins);
}
