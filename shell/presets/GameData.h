// GameData: the boot scene's holder of presets and developer switches, with a little static state.
//
// Presets (editor fields, shared assets): ShopDrawPreset and ShopWardrobePreset (the shop's line colours and
// hats; their type belongs to the meta-game, so they are held as plain presets: cast with ShopPreset<T>()),
// LevelDrawPreset (pen skins, likewise LevelPreset<T>()), BonusProgressPreset and InkLengthPreset. When a
// scene gives no ink or boss preset, an empty one is made in Awake, so both are never null after Awake.
// Developer switches (editor): AllwaysShowLinesCount, HideUI, HideInterstitial, HideBanner.
//
// Static state: LastSceneLoaded ("Menu") and LoadLevelByLastScene: a scene opened without the boot scene
// stores its name and sets the flag; the boot's scene choice clears it and loads that scene.
// FirstLevelWithTwoLines (1-based number of the first configured level ending with "_ml", 0 when none) and
// LevelResetCount (restarts of the current level, kept by the level flow).
//
// Current() is the boot scene's holder (set in Awake, cleared on destroy only when it is itself); null when
// no boot scene is loaded, so callers test for it. Main thread only.
#pragma once

#include "shell/presets/BonusProgressPreset.h"
#include "shell/presets/InkLenghtPreset.h"

#include <platform/core/Component.h>
#include <platform/core/Ref.h>
#include <platform/data/AssetRef.h>

#include <memory>
#include <string>

class LevelManager;

namespace platform
{
class Texture2D;
}

class GameData : public platform::Component
{
public:
    struct HardLevelsProgress
    {
        int passed = 0;
        int total = 0;
        bool allPassed = true;
    };

    static GameData* Current() { return _current; }

    static inline std::string LastSceneLoaded = "Menu";
    static inline bool LoadLevelByLastScene = false;
    static inline int FirstLevelWithTwoLines = 0;
    static inline int LevelResetCount = 0;

    platform::AssetRef<platform::Preset> ShopDrawPreset;
    platform::AssetRef<platform::Preset> ShopWardrobePreset;
    platform::AssetRef<platform::Preset> LevelDrawPreset;
    platform::AssetRef<::BonusProgressPreset> BonusProgressPreset;
    platform::AssetRef<InkLenghtPreset> InkLengthPreset;
    platform::Ref<::LevelManager> LevelManager;
    bool AllwaysShowLinesCount = false;
    bool HideUI = false;
    bool HideInterstitial = false;
    bool HideBanner = false;

    template <class T> T* ShopDraw() const { return dynamic_cast<T*>(ShopDrawPreset.Get()); }
    template <class T> T* ShopWardrobe() const { return dynamic_cast<T*>(ShopWardrobePreset.Get()); }
    template <class T> T* LevelDraw() const { return dynamic_cast<T*>(LevelDrawPreset.Get()); }

    // The length of FlintboxConfig.Levels.
    static int TotalLevels();
    // The boot's second phase: FirstLevelWithTwoLines, then the boss list.
    void Initialize();
    // Over hard records 0 .. HardLevels count - 1: how many are Passed, the count, and whether all are.
    static HardLevelsProgress TestHardLevelComplete();
    // Hard levels reachable by level number (reachLevel <= levelIndex + 1) still Lock or Close; the epic
    // ones counted the same way are added only once every hard level is passed.
    static int GetCountAvailableChallengeLevel();
    // True when no main level record of the configured list is Close.
    static bool GetAllLevelsOpened();
    // Renders the main camera once into an off-screen target of aResWidth x aResHeight (24-bit depth) and
    // writes it as an RGB PNG to the app's data folder under aFileName (aFilePath is the editor's folder and
    // is not used by the game). aFileName must be a plain file name; one with a folder part is refused.
    // False, logged, without a main camera, a graphics device or a writable file.
    bool SaveScreenshot(const std::string& aFilePath, const std::string& aFileName, int aResWidth, int aResHeight);
    // The picture aNameFile of the app's data folder; null when there is none (a name with a folder part is
    // refused, logged; a file that is no picture is logged by the decoder).
    static std::shared_ptr<platform::Texture2D> LoadTextureFromPersistentDataPath(const std::string& aNameFile);
    // The build's picture resource aFilePath (no extension); null with "LoadPNG FILE NO Exists: " + path
    // logged when it is missing or lies outside the resources.
    static std::shared_ptr<platform::Texture2D> LoadTextureFromResources(const std::string& aFilePath);

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    static inline GameData* _current = nullptr;
};
