// InGameControllerCanvas: the HUD of main levels (view InGameViewCanvas), a screen of the boot scene that
// lives for the whole run: restart, skip and hint buttons, the lines counter, the drawn-length meter and
// the ink bar, plus home / levels / settings / shop / challenge / special buttons whose screens come with
// the meta-game. It shows one of three arrangements (ShowPlace), each element gated by the remote switches
// (HudRules), and forwards every pen point to the meter and the ink bar. Where its buttons lead (scene
// changes, the meta-game's screens) is HudNavigation's.
//
// The skip button asks for a rewarded ad ("reward_ingame_skip_level") and wins the level when it pays;
// the arrangement comes back when it fails, or after 2 s of game time when it does not answer (a later
// answer pays nothing). Main thread only.
#pragma once

#include "gameplay/hud/HudNavigation.h"
#include "gameplay/hud/HudRules.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/ILevelTutorial.h"
#include "gameplay/partners/IRanOutInkDialog.h"
#include "shell/registry/IControllerUI.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <cstdint>
#include <string>

class LinesCount;
class ScalePulse;
class HintSystem;
class DrawProgress;
class PaidInkController;

class InGameViewCanvas : public BaseViewCanvas
{
};

class IChallengeButton;

class InGameControllerCanvas : public BaseControllerCanvas,
                               public IControllerUI,
                               public ILevelHud
{
public:
    static constexpr float kSkipFallbackSeconds = 2.0f;

    platform::Event<> EventResetPressedEvent;
    platform::Ref<platform::GameObject> Cashbar;
    platform::Ref<platform::GameObject> RestartButton, SpecialButton, HomeButton, LevelsButton, SettingsButton;
    platform::Ref<platform::GameObject> SkipButton, ShopButton, ChallengeButton;
    platform::Ref<::LinesCount> LinesCount;
    platform::Ref<::HintSystem> HintSystem;
    platform::Ref<::DrawProgress> DrawProgress;
    platform::Ref<::PaidInkController> PaidInkController;
    platform::Ref<platform::GameObject> DrawProgressShortPosition, DrawProgressLongPosition;
    // The special button's swell, on until the player has pressed it once.
    platform::Ref<::ScalePulse> SpecialButtonPulse;
    // The coin bar's y in the win-screen arrangement.
    static constexpr float kCashbarDebriefingY = -32.0f;
    // The levels (0-based index) whose challenge button shows its tutorial hand.
    static bool ChallengeTutorialLevel(int aLevelIndex) { return aLevelIndex == 5 || aLevelIndex == 7 || aLevelIndex == 8; }
    // The lines counter's x when the shop or challenge button is on (the buttons take the middle).
    static constexpr float kLinesCountShiftedX = 65.0f;

    bool HasLoadScene() const override { return _navigation.HasLoadScene(); }
    ShowPlace CurrentPlace() const { return _currentPlace; }
    bool ViewShown() const;
    // The elements the last arrangement asked for.
    const HudElements& Elements() const { return _elements; }

    // IControllerUI
    void OnFlintboxInitialize() override;
    void Initialize() override;
    void Show() override;
    void Hide() override;

    // Arrangements.
    void ShowElementsInLevel() override;
    void ShowElementsInDebriefing() override;
    void ShowCashbar(bool aVisible) override;
    void ShowElementsInRoller() override;
    void ShowReset(bool aVisible) override;
    void ShowInLastPlace();
    void HideAll() override;
    void ShowPaidInk(bool aVisible) override;

    // Buttons.
    void OnRestartButton() override { _navigation.OnRestartButton(); }
    void OnSkipButton();
    void OnHintButtonClicked();
    void OnHomeButton() { _navigation.OnHomeButton(); }
    void OnLevelsButton() { _navigation.OnLevelsButton(); }
    void OnSettingsButton() { _navigation.OnSettingsButton(); }
    void OnShopButton() { _navigation.OnShopButton(); }
    void OnChallengeButtonClicked() { _navigation.OnChallengeButtonClicked(); }
    void OnSpecialButtonClicked() { _navigation.OnSpecialButtonClicked(); }
    void ReloadScene() override { _navigation.ReloadScene(); }

    // Level pass-through.
    void OnDrawIteration() override;
    void OnDrawLineCreated() override;
    void IntializePaidInk() override;
    void RefillInk(float aInkLength, float aDuration) override;
    int GetStarsTaken() const override;
    float GetCurInkLength() const override;
    void TryShowLinesCount(int aCountLines) override;
    void HideLinesCount() override;
    platform::Event<>& EventResetPressed() override { return EventResetPressedEvent; }
    platform::Event<>* EventInkOver() override;
    void OnMainLevelStarted(bool aOutOfInk) override;

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    friend class HudNavigation;

    void Apply(ShowPlace aPlace, bool aAll);
    HudSwitches Switches() const;
    void Set(platform::Ref<platform::GameObject>& aButton, bool aVisible);
    void OnSkipAnswer(uint32_t aToken, bool aEarned);
    void SetDrawProgressPosition(platform::GameObject* aPosition);
    ILevelTutorial* Tutorial() const;
    void ShowCashbarValue();
    void TryShowChallengeTutorial();
    IChallengeButton* ChallengeWidget() const;
    platform::Routine HideChallengeTutorialOnTouch(platform::Ref<platform::Component> aButton);
    // The analytics entry point of this arrangement ("Level", "Debriefing"; empty in the roller).
    const char* EntryPoint() const;

    platform::Ref<InGameViewCanvas> _view;
    ShowPlace _currentPlace = ShowPlace::InLevel;
    HudElements _elements;
    HudNavigation _navigation{*this};
    bool _hidePaidInkOn_1_Level = false;
    bool _hideUI = false;
    int _levelNumber = 1;
    uint32_t _skipToken = 0;
    platform::Vector2 _startCashbarPosition{0.0f, 0.0f};
    bool _warnedChallengeButton = false;
    platform::RoutineHandle _challengeTutorial;
    platform::RoutineHandle _delayedCallLockUI;
};
