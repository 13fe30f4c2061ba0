// Game: the spine of the game, on the boot scene's main object (build index 0) beside LevelManager,
// LevelLoader, ReviewPopUp and ResizeScreenHandler. It lives for the whole process.
//
// Road from process start to the first level:
//   1. Objects created (Awake): the bootstrapper builds the injection container; Configure registers, in
//      order, Game, the UI root, the UI camera, LevelManager, the camera shake of mainCamera, ReviewPopUp
//      and ResizeScreenHandler (a missing one is one warning and is not registered).
//   2. First frame (Start): Clear (development builds), the save record (FirstLevelNumber in development
//      builds), haptics from enableVibro, the default line colour and hat, indLocation 0, injection,
//      logger settings, 60 fps, the monitor's version, the Menu (1) and Gameplay (2) scenarios, the six
//      template controllers, the canvas screens (UIManager), the cover with its spinner, then the kit wait.
//   3. Kit wait (a routine): Flintbox::Initialized() is tested at once, then once a second of game time;
//      after KitWaitErrorSeconds without it one error is logged and the boot's message says so; the wait
//      goes on, and the message goes once the kit is ready. Then the game's three analytics handlers are
//      registered and, unless TestValidLevelsInBuild finds a configured scene missing (the cover stays up
//      with a message naming it), the second phase runs.
//   4. Second phase (OnFlintboxInitialized): ink table, records, level 0 and special levels, the launch
//      counter and the first-launch grants (the configured FirstLevelNumber too: it places a new player,
//      it never moves a player who has played), dates, sound, push reminders, every screen's kit hook,
//      GameData, "game_start"; after FlintboxConfig.StartDelay s of game time the scene choice.
//   5. Scene choice: a scene remembered by GameData, "Menu", "Selector", the challenge hub ("temp"), or
//      the saved level; LevelManager loads it additively and the cover fades out at once. When no scene
//      could be loaded (the manager's fallback failed too) the boot's message says so.
// From the first frame on: every frame ZilEngine::Execute then FpsMonitor::Execute (Update), every physics
// step ZilEngine::ExecuteFixed (FixedUpdate).
//
// Save record rule: every step that writes loads the record fresh in the same frame; the scene choice
// reloads it before it writes hasSelectorOnStart, so nothing saved during the start delay is undone.
// Main thread only.
#pragma once

#include "shell/boot/BootCover.h"
#include "shell/boot/BuildVersion.h"
#include "shell/presets/InkLenghtPreset.h"

#include <framework/A.h>
#include <framework/ZilAbstractBootstrapper.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/data/AssetRef.h>

#include <set>
#include <string>
#include <vector>

class LevelManager;
class NotifyManager;
class ReviewPopUp;
class SoundManager;
class UIManager;
class ZilCameraShake;

namespace platform
{
class UICamera;
class UIRoot;
} // namespace platform

class Game : public ZilAbstractBootstrapper
{
public:
    static constexpr const char* kSender = "Game";
    // Seconds of waiting for the kit after which the player is told.
    static constexpr float KitWaitErrorSeconds = 30.0f;

    // ---- editor fields ----
    platform::AssetRef<BuildVersion> buildVersion;
    platform::Ref<platform::GameObject> mainCamera;
    platform::Ref<::NotifyManager> NotifyManager;
    platform::Ref<::SoundManager> SoundManager;
    platform::AssetRef<InkLenghtPreset> InkLengthPreset;
    bool Clear = false;
    bool TestValidLevelsInBuild = false;
    int FirstLevelNumber = 0;
    bool ShowMaxSDKDebugger = false;
    Verbosity verbosity = Verbosity::Verbose;
    bool stripHtmlTags = false;
    float _loadMenuCheckInterval = 0.0f;
    std::vector<std::string> _sceneNamesInBuild;
    platform::Ref<::UIManager> UIManager;

    // ---- injected on the first frame ----
    platform::UIRoot* UiRoot = nullptr;
    platform::UICamera* UiCamera = nullptr;
    ::LevelManager* LevelManager = nullptr;
    ::ReviewPopUp* ReviewPopUp = nullptr;

    static Game* Current() { return _current; }

    static void InjectMembers(ZilInjectMembers<Game>& aMembers);
    void SetUiRoot(platform::UIRoot* aRoot) { UiRoot = aRoot; }
    void SetUiCamera(platform::UICamera* aCamera) { UiCamera = aCamera; }
    void SetLevelManager(::LevelManager* aManager) { LevelManager = aManager; }

    void InitializeSystems();
    void InitializeUI();
    bool TestValidLevels();
    void OnFlintboxInitialized();
    static void LevelsPassed(int aLastIndLevel);
    void CriticalFpsHandler(float aFps);
    void UpdateConfigHandler();
    // The master level of the audio mixer's "Volume" parameter, in decibels (the settings screens).
    void SetVolume(float aDecibels);

    // Where the boot stands (tests, the headless summary).
    bool SecondPhaseDone() const { return _secondPhaseDone; }
    bool SceneChosen() const { return _sceneChosen; }
    const std::string& ChosenScene() const { return _chosenScene; }
    const BootCover& Cover() const { return _cover; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    void Configure(ZilInjectContainer& aContainer) override;

private:
    struct SceneChoice
    {
        bool needMenu = false;
        bool needSelector = false;
        bool needChallenge = false;
    };

    platform::Routine WaitFlintboxLoaded();
    void RegisterAnalyticsHandlers();
    void ChooseScene(SceneChoice aChoice);
    void LoadFirstScene(const std::string& aSceneName, bool aOpenHub);
    void OnFirstSceneLoaded(const std::string& aSceneName, bool aOpenHub);
    void OpenStartHub();
    ::UIManager* Screens() const;
    InkLenghtPreset* InkTable() const;

    static inline Game* _current = nullptr;
    bool _started = false;
    bool _secondPhaseDone = false;
    bool _sceneChosen = false;
    std::string _chosenScene;
    BootCover _cover;
    // The first-launch balances' keys the store lacked before the first frame wrote the record.
    std::set<std::string> _absentAtBoot;
};
