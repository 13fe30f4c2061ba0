// InGameHardController: the HUD of challenge levels (view InGameViewCanvas), a screen of the boot scene:
// the level number and set name ("Lvl: 5", "Hard"), settings, shop and close buttons, the information
// panel, the challenge ink bar and the coin bar. No remote switch gates its elements; only the coin bar
// follows the boot data's HideUI.
//
// Arrangements: InLevel (settings, ink, close, panel, shop) and InDebriefing (settings, coin bar, panel,
// shop); HideAll hides them all. Restart reloads the challenge scene without touching the saved main
// level; close leaves through the hub popup to the player's standard level. Main thread only.
#pragma once

#include "gameplay/hud/HudRules.h"
#include "gameplay/hud/InGameControllerCanvas.h"
#include "shell/registry/IControllerUI.h"
#include "shell/ui/BaseControllerCanvas.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <string>

class HardPaidInkController;

class InGameHardController : public BaseControllerCanvas, public IControllerUI
{
public:
    // The challenge HUD of the boot scene, or null (one warning per run).
    static InGameHardController* Find();

    platform::Event<> EventResetPressed;
    platform::Ref<platform::GameObject> Cashbar;
    platform::Ref<platform::GameObject> SettingsButton, ShopButton, CloseButton;
    platform::Ref<HardPaidInkController> PaidInkController;
    platform::Ref<platform::Text> TextNumLevel, TextModeLevel;
    platform::Ref<platform::GameObject> LevelInfoPanel;

    bool HasLoadScene() const { return _hasLoadScene; }
    ShowPlace CurrentPlace() const { return _currentPlace; }
    bool ViewShown() const;

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void ShowElementsInLevel();
    void ShowElementsInDebriefing();
    void ShowInLastPlace();
    void HideAll();
    void ShowSettings(bool aVisible);
    void ShowShopButton(bool aVisible);
    void ShowCashbar(bool aVisible);
    void ShowClose(bool aVisible);
    void ShowInfoPanel(bool aVisible);
    void ShowPaidInk(bool aVisible);
    void ShowReset(bool) {}

    void IntializePaidInk();
    void OnDrawIteration();
    void OnDrawLineCreated() {}
    float GetCurInkLength() const;

    void ReloadScene();
    void OnRestartButton();
    void OnSettingsButton();
    void OnShopButton();
    void OnChallengeButtonClicked();
    void OnCloseButton();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Apply(ShowPlace aPlace);
    static void Set(platform::Ref<platform::GameObject>& aObject, bool aVisible);
    // "HardLevel" / "EpicLevel" in the level, "DebriefingHard" / "DebriefingEpic" on the win screen.
    std::string EntryPoint() const;

    platform::Ref<InGameViewCanvas> _view;
    ShowPlace _currentPlace = ShowPlace::InLevel;
    bool _hideUI = false;
    bool _hasLoadScene = false;
};
