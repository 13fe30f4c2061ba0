// LevelPartners: how the level's gameplay code reaches its partners in the shell and the screens above.
//
// Controllers of the level come from ManagerControllers; screens from UIManager (the HUD, the win screen,
// the banner implement the small interfaces in this folder). A partner that is missing gives null after
// one logged warning per kind and level, and every caller goes on with a safe default.
#pragma once

#include "shell/registry/ManagerControllers.h"

#include <string>
#include <string_view>

namespace platform
{
class AudioSource;
class GameObject;
} // namespace platform
class ILevelHud;
class IWinScreen;
class ILevelBanner;
class IRanOutInkDialog;
class ILevelTutorial;

class LevelPartners
{
public:
    LevelPartners() = delete;

    template <class T> static T* Controller() { return ManagerControllers::GetController<T>(); }

    static ILevelHud* Hud();
    static IWinScreen* WinScreen();
    static ILevelBanner* Banner();
    static IRanOutInkDialog* RanOutInkDialog();
    // The level's scripted tutorial (a level-scene component), or null without one (no warning).
    static ILevelTutorial* Tutorial();

    // The sound-effect player's source of that name, or null.
    static platform::AudioSource* Sound(std::string_view aName);
    static void PlaySound(std::string_view aName);
    static void PlayMusic(std::string_view aName);

    // Remote configuration switches read by the level.
    static int ShowPaidInk();
    static int ShowEmoji();
    static int ShowWater();

    // The saved vibration switch (read fresh).
    static bool VibrationOn();
    // The haptic of the n-th point of a line (only on phones).
    static void DrawHaptic(int aPointIndex);
    static bool IsShopItemSelected(std::string_view aPurchaseId);

    // Levels and scenes (the shell's level manager).
    static std::string LevelNameByIndex(int aLevelIndex);
    static int LevelIndexByName(std::string_view aSceneName);
    // Unloads the current level and loads the standard level of that game index.
    static void LoadLevel(int aLevelIndex);
    // The level scene was opened alone: remember it and load the boot scene, which comes back to it.
    static void LoadBootScene(std::string_view aReturnTo, bool aByLastScene);
    static bool BootSceneLoaded();

    // Analytics of the level road.
    static void LevelStarted(int aLevelNumber);
    static void LevelCompleted(int aLevelNumber);
    static void LevelFailed(int aLevelNumber);
    static void ClearLevelResetCount();
    // The banner ad at a level's start (once the kit is ready, unless the boot data hides ads).
    static void ShowBannerAd();
    // The in-level ad places are on from the configured level number on.
    static void SwitchInLevelAdPlaces(int aLevelNumber);

    // Opens the menu's game-over screen; false (after one warning) when there is none.
    static bool ShowGameOver();

    // The egg controllers of the level (actors): activation and their laughs.
    static void ActivateEggControllers();
    static void GoodEggsLaugh();
    static void LiveEggsLaugh();

    // Whether the object carries a target of the ragdoll levels (those never fail a level by touch).
    static bool IsTarget(const platform::GameObject& aObject);

    // Forget the warnings given, so the next level warns again (the start edge calls it).
    static void ResetWarnings();
};
