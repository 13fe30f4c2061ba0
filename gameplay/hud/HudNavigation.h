// HudNavigation: where the HUD's buttons take the player. It owns the scene changes of restart, home and
// levels (a double tap starts one change: HasLoadScene is true from the tap until the new scene is in)
// and opens the meta-game's screens over the level (settings, shop, challenge, special), handing the HUD
// back in its last arrangement when they close. Part of InGameControllerCanvas, which it lives and dies
// with; main thread only.
#pragma once

#include <string>

class InGameControllerCanvas;

class HudNavigation
{
public:
    explicit HudNavigation(InGameControllerCanvas& aHud) : _hud(aHud) {}

    bool HasLoadScene() const { return _hasLoadScene; }

    // Scene changes.
    void OnRestartButton();
    void ReloadScene();
    void OnHomeButton();
    void OnLevelsButton();

    // Screens of the meta-game.
    void OnSettingsButton();
    void OnShopButton();
    void OnChallengeButtonClicked();
    void OnSpecialButtonClicked();

private:
    void LoadScene(const std::string& aScene);
    // Hides the HUD and the win screen for a scene change; false while one is already under way.
    bool BeginLeaving();
    // The shop id of the selected pen ("Empty" with none; empty without the pen table).
    static std::string SelectedPen();

    InGameControllerCanvas& _hud;
    bool _hasLoadScene = false;
};
