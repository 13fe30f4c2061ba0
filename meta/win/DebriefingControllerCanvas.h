// DebriefingControllerCanvas: the standard levels' win screen.
//
// The win edge has already saved the level as passed and raised SaveBox.levelIndex, so on Show n =
// levelIndex is the number of the level just won. Show rolls the coin reward from DefaultReward, asks for
// the between-levels interstitial, may offer the rate-us popup (at RateLevelNumber, once per process), and
// lays out the base or the challenge layout with the swinging needle, the free-ink row, and the
// cross-promotion panel or the in-game ad place; an auto-Next timer presses Next for the player.
//
// Coins: Next pays the rolled reward; a claim in the challenge layout pays the reward times the needle's
// factor after a rewarded ad, and nothing else. Each payment is one fresh load-change-write of the save
// record at the moment it is decided; the flying coins and the counter only show it. Every rewarded
// request carries a token: an answer that arrives after the 2 s fallback handed the buttons back, after
// another claim, or after the screen was hidden pays nothing and changes nothing. Next and claim lock the
// buttons, so nothing is paid twice, and the screen leaves once (HasLoadLevel) behind the transition.
// Every timer is a routine on this component: Hide cancels them all.
#pragma once

#include "gameplay/partners/IWinScreen.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/win/CrossPromo.h"
#include "meta/win/DebriefingBackground.h"
#include "meta/win/DebriefingViewCanvas.h"
#include "meta/win/ReachLevelProgress.h"
#include "meta/win/RollerEnlarger.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/registry/IControllerUI.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/ui/Graphic.h>

#include <cstdint>

class FlintboxConfig;

class DebriefingControllerCanvas : public BaseControllerCanvas, public IControllerUI, public IWinScreen
{
public:
    static constexpr const char* kInterPlacement = "inter_level_between";
    static constexpr const char* kRewardPlacement = "reward_debriefing_coins";
    static constexpr float kCrossPromoNextDelay = 18.0f;
    static constexpr float kChallengeNextDelay = 999.0f;
    static constexpr float kPaidInkNextHold = 1.5f;
    static constexpr float kClaimAdDelay = 1.0f;
    static constexpr float kClaimFallback = 2.0f;
    static constexpr int kCoinsAfterNext = 20;
    static constexpr int kCoinsAfterClaim = 100;
    static constexpr float kInkRefillDelay = 0.5f;

    // ---- editor references ----
    platform::Ref<platform::GameObject> ButtonNext;
    platform::Ref<platform::GameObject> ButtonChallengeNext;
    platform::Ref<platform::GameObject> ButtonChallengClame;
    platform::Ref<platform::GameObject> BaseConfigContent;
    platform::Ref<platform::GameObject> ChallengeConfigContent;
    platform::Ref<::RollerEnlarger> RollerEnlarger;
    platform::Ref<platform::Text> TextDefaulReward;
    platform::Ref<platform::Text> TextClaimReward;
    platform::Ref<platform::Text> TextLevel;
    platform::Ref<platform::GameObject> WinText;
    platform::Ref<platform::GameObject> InWinAdinmo;
    platform::Ref<::ReachLevelProgress> ReachLevelProgress;
    platform::Ref<::CrossPromo> CrossPromo;
    platform::Ref<DebriefingBackground> Background;
    // The counter the coins fly to when no HUD coin bar is there (the screen's own).
    platform::Ref<CashBarCanvas> CashBar;
    // The flying coins (found through UIManager when not set).
    platform::Ref<FlyingCoinsControllerCanvas> FlyingCoins;

    // ---- state ----
    bool Active() const { return _active; }
    float RewardCoins() const { return _rewardCoins; }
    int CountLevelWinInSession() const { return _countLevelWinInSession; }
    int LevelValue() const { return _levelValue; }
    void SetLevelValue(int aValue);
    bool HasLoadLevel = false;
    platform::Event<> EventOnNext;

    // ---- IControllerUI ----
    void OnFlintboxInitialize() override;
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void CancelDelayedNext() override;
    // Also the win edge's development shortcut (IWinScreen).
    void LoadNextLevel() override;
    void OnButtonNext();
    void OnChallengeButtonNext();
    void OnChallengButtonClaim();
    void ShowAllButtons(bool aShow) override;

    // Tests and tools: whether the buttons are locked, whether the auto-Next timer runs, whether the
    // cross-promotion panel was chosen for this win.
    bool ButtonsLocked() const { return _lockButtons; }
    bool AutoNextPending() const { return _delayedNextLevelLaunch.IsRunning(); }
    bool CrossPromoChosen() const { return _crossPromoShown; }
    float AutoNextSeconds() const { return _autoNextSeconds; }

    void Awake() override;
    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    static const FlintboxConfig& Config();
    bool ChallengeLayout() const;
    void RollReward();
    void ShowRateUs();
    void ShowInternal();
    void OnAnyButtonNext(platform::GameObject* aButton);
    void CollectReward(platform::GameObject* aButton, int aAmount);
    void TestUnlockedChallengePopup();
    void LeaveBehindTransition();
    void SaveInkLeft();
    void LoadAfterCover();
    void RefillThenLoad();
    static float RefillInkFor(int aLevelIndex);
    void ClaimAnswered(uint32_t aToken, bool aEarned);
    void ShowHudInDebriefing();
    void HudHideAll();
    CashBarCanvas* TargetCashBar() const;
    FlyingCoinsControllerCanvas* Coins();
    static void SetActive(const platform::Ref<platform::GameObject>& aObject, bool aActive);
    void Warn(const char* aWhat);

    platform::Ref<DebriefingViewCanvas> _view;
    bool _active = false;
    float _rewardCoins = 0.0f;
    int _countLevelWinInSession = 0;
    int _levelValue = 0;
    int _winLevelIndex = 0;
    int _winLevelNumber = 0;
    int _displayLevel = 0;
    int _lastCountAvailableChallenge = 0;
    int _coinsBeforeWin = 0;
    bool _lockButtons = false;
    bool _crossPromoShown = false;
    float _autoNextSeconds = 0.0f;
    uint32_t _claimToken = 0;
    uint32_t _warned = 0;
    platform::RoutineHandle _delayedNextLevelLaunch;
    platform::RoutineHandle _delayedCallLockUI;
};
