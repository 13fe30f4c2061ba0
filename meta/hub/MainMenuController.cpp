/*
 * Drives the buttons of the title menu and makes sure that the game has come through its boot
 * scene. Start either sets the menu up or stores the way back and loads the scene with build index
 * 0. The handlers hide the buttons before they act; settings and shop bring them back when nothing
 * could be opened, and settings also does so when its popup closes.
 */
#include "meta/hub/MainMenuController.h"

#include "meta/widgets/SetActive.h"
#include "meta/popups/SettingsControllerCanvas.h"
#include "meta/road/LevelLeave.h"
#include "shell/presets/GameData.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/sound/ISoundController.h"
#include "shell/sound/SoundManager.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Scene.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/SceneManager.h>
#include <publisher_kit/Flintbox.h>

namespace
{
// A config that is not ready or throws a standard exception reads as 0, which hides the shop
// button and lets the menu come up without it.
int ShowShopButtonSetting()
{
    try
    {
        return Flintbox::Initialized() ? Flintbox::Data().GameConfig().ShowShopButton : 0;
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

} // namespace

void MainMenuController::Awake()
{
    RegisterMessage("StartHendler", [this] { StartHendler(); });
    RegisterMessage("SettingsHendler", [this] { SettingsHendler(); });
    RegisterMessage("ShopHendler", [this] { ShopHendler(); });
}

bool MainMenuController::ShopButtonShown(bool aShow, int aShowShopButton, int aLevelIndex)
{
    // With a setting of 3, levelIndex 1 is level 2 and hides the button; levelIndex 2 is level 3
    // and shows it.
    return aShow && aShowShopButton > 0 && aLevelIndex + 1 >= aShowShopButton;
}

void MainMenuController::Start()
{
    const GameData* data = GameData::Current();
    // A missing GameData does not hold the banner back; only a set HideInterstitial does.
    if (Flintbox::Initialized() && !(data && data->HideInterstitial))
        Flintbox::Ads().ShowBanner();
    platform::SceneManager* scenes = platform::SceneManager::Current();
    // Finding the scene with build index 0 loaded is the sign that the menu was reached through
    // the boot.
    const bool bootLoaded = scenes && scenes->GetSceneByBuildIndex(0) != nullptr;
    if (bootLoaded)
    {
        if (UIManager* ui = UIManager::Current())
            ui->HideAll();
        ShowMenuButtons(true);
        GameData::LevelResetCount = 0;
        if (IMusicController* music = SoundManager::GetMusicController())
            music->Play("GameMusic");
        return;
    }
    // Opened on its own: go through the boot, which comes back here.
    GameData::LastSceneLoaded = scenes ? scenes->GetActiveScene().name() : std::string("Menu");
    SaveBoxLoader::Write(SaveBoxLoader::Load());
    // Set before the load starts, like LastSceneLoaded above, so that both are in place when the
    // boot scene runs.
    GameData::LoadLevelByLastScene = true;
    if (scenes)
        scenes->LoadScene(0);
}

void MainMenuController::ShowMenuButtons(bool aShow)
{
    SetActive(StartButton, aShow);
    SetActive(SettingsButton, aShow);
    // The setting and the saved level are read again on each call, so the button follows progress
    // made since the last one.
    SetActive(ShopButton, ShopButtonShown(aShow, ShowShopButtonSetting(), SaveBoxLoader::Load().levelIndex));
}

void MainMenuController::StartHendler()
{
    // With the buttons off first, a second tap cannot start another load while this one is under
    // way.
    ShowMenuButtons(false);
    LevelLeave::CoverAndLoad("MainMenuController", SaveBoxLoader::Load().levelIndex);
}

void MainMenuController::SettingsHendler()
{
    ShowMenuButtons(false);
    // Get is asked only when a UIManager exists; without one the popup counts as missing and the
    // buttons return.
    SettingsControllerCanvas* settings = UIManager::Current() ? UIManager::Get<SettingsControllerCanvas>() : nullptr;
    if (!settings)
    {
        A::Warning("MainMenuController: no settings popup");
        ShowMenuButtons(true);
        return;
    }
    // The menu may be gone by the time the popup closes, so the callback checks a Ref instead of
    // holding this.
    platform::Ref<MainMenuController> self(this);
    settings->OnClose([settings, self] {
        settings->Hide();
        if (MainMenuController* menu = self.Get())
            menu->ShowMenuButtons(true);
    }).Show();
}

void MainMenuController::ShopHendler()
{
    ShowMenuButtons(false);
    platform::SceneManager* scenes = platform::SceneManager::Current();
    if (!scenes || !scenes->IsSceneInBuild("Shop"))
    {
        A::Warning("MainMenuController: the scene \"Shop\" is not in this build");
        ShowMenuButtons(true);
        return;
    }
    // A refused load leaves the player in this scene, which would have no buttons without this
    // step.
    if (!LevelLeave::LoadScene("MainMenuController", "Shop"))
        ShowMenuButtons(true);
}

void MainMenuController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("StartButton", StartButton);
    aVisitor.Field("SettingsButton", SettingsButton);
    aVisitor.Field("ShopButton", ShopButton);
}
