// DebriefingBonusController: the win screen of the shooting levels. It pays the coins the level counted
// (BallLevelsIncomeController), doubled after a rewarded ad, then raises the level and loads the next one;
// on the levels the roller rule picks it hands the level's income to the roller screen instead.
//
// The ball level's win edge leaves the save alone; this screen writes the coins and the raised level once,
// in the step that decides them (Next, an earned claim, or a leave without either), so a game closed while
// the coins fly keeps them. Every claim carries a token: an answer after Next, another claim, the shop or
// the screen's hiding pays nothing. The leave runs once per show. A reward below one flying coin still
// leaves: the empty burst completes on the next frame.
//
// The roller rule: with s = ShowRoller and n the number of the ball level just won, the roller is used when
// s > 0 and n = s, or n > s with (n - s) a multiple of StepRoller (StepRoller 0: only n = s). The roller is
// handed this level's income (never a base kept from an earlier level).
#pragma once

#include "gameplay/partners/IBallWinScreen.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/CoinsPanel.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "shell/registry/IControllerUI.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/ui/Graphic.h>

#include <cstdint>

class RollerEnlargerController;

class DebriefingBonusView : public BaseViewCanvas
{
};

class DebriefingBonusController : public BaseControllerCanvas, public IControllerUI, public IBallWinScreen
{
public:
    static constexpr int _denomination = 2;
    static constexpr const char* kInterPlacement = "inter_level_between";
    static constexpr const char* kRewardPlacement = "reward_debriefing_coins";
    static constexpr float kNextReveal = 0.5f;
    static constexpr float kClaimFallback = 2.0f;
    static constexpr float kCollectAfterClaim = 2.0f;
    static constexpr float kCollectAfterNext = 0.25f;
    static constexpr float kLeaveDelay = 0.7f;
    static constexpr float kLoadDelay = 0.5f;

    static bool UseRoller(int aLevelNumber, int aShowRoller, int aStepRoller);

    platform::Ref<platform::GameObject> ButtonNext;
    platform::Ref<platform::GameObject> ButtonClame;
    platform::Ref<platform::GameObject> ButtonShop;
    platform::Ref<::CoinsPanel> CoinsPanel;
    platform::Ref<platform::Text> TextLevel;
    platform::Ref<platform::GameObject> WinText;
    // The screen's coin counter, the target of the flying coins.
    platform::Ref<CashBarCanvas> CashBar;
    platform::Ref<FlyingCoinsControllerCanvas> FlyingCoins;
    platform::Ref<RollerEnlargerController> Roller;

    bool HasLoadLevel = false;
    platform::Event<> EventOnNext;

    int LevelValue() const { return _levelValue; }
    void SetLevelValue(int aValue);
    int TotalReward() const { return _totalReward; }
    int DefaultReward() const { return _defaultReward; }
    bool HasReward() const { return _hasReward; }
    bool Paid() const { return _paid; }
    bool Shown() const { return _shown; }
    bool UsedRoller() const { return _usedRoller; }

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;
    void LoadNextLevel() override;
    void OnButtonNext();
    void OnButtonClaim();
    void OnButtonShop();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OwnLayout();
    void ShowButtons(bool aShow);
    void ClaimAnswered(uint32_t aToken, bool aEarned);
    void Collect();
    // The reward and the level step, written once, fresh, in the step that decides them.
    void Pay();

    platform::Ref<DebriefingBonusView> _view;
    int _defaultReward = 50;
    int _totalReward = 0;
    int _levelValue = 0;
    int _coinsBefore = 0;
    bool _hasReward = false;
    bool _shown = false;
    bool _collecting = false;
    bool _paid = false;
    bool _usedRoller = false;
    uint32_t _claimToken = 0;
    platform::RoutineHandle _delayedNextLevel;
    platform::RoutineHandle _delayedCallLockUI;
};
