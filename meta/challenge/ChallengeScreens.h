// The win and fail screens of the extra levels (hard and epic), screens of the boot scene.
//
// DebriefingHardController (view DebriefingViewCanvas): a lighter twin of the standard win screen. It
// shows the reward of a first win (already saved with the win by the level's win edge; the screen only
// shows the coins counting and flying), Next with or without the reward, and an automatic Next after
// 30 s of game time. Next leads once (HasLoadLevel) through the hub popup on the extra levels' tab back
// to the player's standard level.
//
// GameOverHardController (view GameOverHardView): shows itself, and 1.5 s later (game time) leaves the
// same way. Main thread only.
#pragma once

#include "gameplay/challenge/IChallengeScreens.h"
#include "meta/win/DebriefingViewCanvas.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"
#include "shell/registry/IControllerUI.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/ui/Graphic.h>

class CashBarCanvas;
class FlyingCoinsControllerCanvas;

class DebriefingHardController : public BaseControllerCanvas, public IControllerUI, public IChallengeWinScreen
{
public:
    static constexpr float kAutoNextSeconds = 30.0f;
    static constexpr int kFlyingCoins = 50;

    platform::Ref<platform::GameObject> ButtonNext, ButtonNextNoReward;
    platform::Ref<platform::Text> TextReward, TextLevel;
    // The screen's own coin counter, where the coins fly.
    platform::Ref<::CashBarCanvas> CashBar;
    bool HasLoadLevel = false;
    platform::Event<> EventOnNext;

    DebriefingHardController& SetData(bool aNeedReward);
    int Reward() const { return _reward; }
    bool Active() const;

    // IControllerUI
    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;

    // IChallengeWinScreen
    void ShowWin(bool aNeedReward) override { SetData(aNeedReward).Show(); }
    void HideWin() override { Hide(); }
    void CancelDelayedNext() override;

    void OnButtonNext();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Collect();
    void Continue();
    FlyingCoinsControllerCanvas* Coins();

    platform::Ref<DebriefingViewCanvas> _view;
    platform::RoutineHandle _delayedNextLevelLaunch;
    int _reward = 0;
    bool _lockTouch = false;
    bool _needReward = false;
};

class GameOverHardView : public BaseViewCanvas
{
};

class GameOverHardController : public BaseControllerCanvas, public IControllerUI, public IChallengeGameOver
{
public:
    static constexpr float kLeaveSeconds = 1.5f;

    bool Active() const;

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void ShowGameOver() override { Show(); }
    void HideGameOver() override { Hide(); }

private:
    platform::Ref<GameOverHardView> _view;
};
