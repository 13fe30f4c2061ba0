// LevelManager: every scene change of the game, and the level index.
//
// On the boot object beside LevelLoader (taken in Awake; an assertion reports its absence). Level, menu and
// hub scenes load additively on top of the boot scene, which is never unloaded.
//
// Scene change, UnloadCurrentAndLoad(name): every sound effect stops (ISoundController::StopAll); the
// loader waits 0.1 s (real time); the entities under "Stage" (entityContainerName) of the current scene
// leave the framework engine and its Cleanup phase runs; the one-shot unloaded callback runs; the current
// scene unloads; the next loads (activation at 90 %); after 0.25 s (real time) the new scene's "Stage"
// entities join the engine, its Initialize phase runs, EventFinishLoading is raised and the one-shot loaded
// callback runs. LoadLevel(name) is the same without the unload (the first scene after boot).
// Callers chain:  levelManager.UnloadCurrentAndLoad(name).OnLoaded([] { transition->Hide(); });
//
// Failure: when a scene cannot be loaded, the manager logs it, raises EventFailLoading(name) and loads the
// saved main level instead (GetLevelSceneWithProgress of SaveBox.levelIndex); when that fails too (or was
// the scene that failed), the loaded callback still runs, so the transition cover never stays up for ever.
//
// The level index (all static, over FlintboxConfig.Levels of GameConfig::Current()):
//   ConvertGameLevelIndexToRealIndex(i): i below the list length n stays; past the end it loops over the
//     tail that starts at s = MinLoopLevel - 1 (s = 0 when that is outside [0, n)): s + (i - n) mod (n - s).
//     n = 189, MinLoopLevel 5: 188 -> 188, 189 -> 4, 374 -> 4.
//   GetValidSceneName(start, list, loopStart): the first entry from start on whose scene is in the build;
//     past the end the scan restarts at loopStart (not at entry 0). Each entry skipped is reported
//     (SceneMissing, through SetSceneMissingHandler) and counted in the result; it changes nothing stored.
//   GetLevelNameByIndex(i): the valid scene for game index i. The skip count is saved by this caller: when
//     i is the saved levelIndex, the saved levelIndex becomes i + skipped (loaded fresh, written at once),
//     so the record points at the level that is really played.
//   GetLevelSceneWithProgress(i): the SceneName kept in level i's record when it is still in the build;
//     a kept name that is no longer in the build falls back to GetLevelNameByIndex(i) and the record is
//     rewritten with it.
//
// Main thread only. LevelManager::Current() is the boot object's manager (set in Awake, cleared on destroy
// only when it is itself).
#pragma once

#include "shell/levels/LevelLoader.h"

#include <publisher_kit/FlintboxConfig.h>

#include <platform/core/Component.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class LevelManager : public platform::Component
{
public:
    using LevelManagerDelegate = std::function<void()>;

    // Result of a scan for a scene that is in the build.
    struct ValidScene
    {
        std::string name; // "" when no entry of the list is in the build
        int skipped = 0;  // entries passed over because their scene is missing
    };

    // Editor fields.
    std::string entityContainerName = "Stage";
    bool setLoadedSceneAsActive = false;

    // After every load this manager started has finished and the engine was initialised.
    platform::Event<> EventFinishLoading;
    // A load this manager started failed (the scene name); the fallback follows.
    platform::Event<const std::string&> EventFailLoading;

    static LevelManager* Current() { return _current; }

    LevelManager& LoadLevel(const std::string& aLevelName);
    LevelManager& LoadLevel(int aLevelIndex);
    LevelManager& UnloadCurrentAndLoad(const std::string& aLevelName);
    LevelManager& UnloadCurrentAndLoad(int aLevelIndex);
    // The boot's manager unloads the current level and loads that one; a level scene opened without the
    // boot swaps its scene on the scene manager directly. A level not in the build is one logged error.
    static void ReplaceLevel(int aLevelIndex);
    // The scene level aLevelIndex was first played with, else the configured one (GetLevelSceneWithProgress).
    LevelManager& UnloadCurrentAndLoadWithProgress(int aLevelIndex);
    LevelManager& OnLoaded(LevelManagerDelegate aCallback);
    LevelManager& OnUnloaded(LevelManagerDelegate aCallback);

    // The newest history entry, "" before the first load.
    std::string LastScene() const;
    const std::vector<std::string>& ScenesHistory() const;
    bool IsLevelLoaded() const;
    LevelLoader* Loader() const { return _loader.Get(); }

    static int TotalLevels();
    static int ConvertGameLevelIndexToRealIndex(int aGameLevelIndex);
    // The position where the loop part of the level list starts (MinLoopLevel - 1, or 0).
    static int LoopStartIndex();
    static ValidScene GetValidSceneName(int aStartIndex, const std::vector<std::string>& aListLevels,
                                        int aLoopStart = 0);
    static std::string GetLevelNameByIndex(int aLevelIndex);
    static std::string GetLevelSceneWithProgress(int aLevelIndex);
    // Position in FlintboxConfig.Levels (ordinal comparison), -1 when absent.
    static int GetLevelIndexByName(const std::string& aSceneName);
    // The configured hard level of that name (LevelId HardLevel, index = its position), else the epic one
    // (EpicLevel). A name in neither list logs "Challenge Level not found: <name>" and gives nullopt.
    static std::optional<ChallengeLevelData> GetChallengeLevelDataByName(const std::string& aSceneName);

    // The build's scene names (filled in Awake from the scene manager). Without a list and without a scene
    // manager every scene counts as present.
    static bool IsSceneInBuild(const std::string& aSceneName);
    static void SetSceneNamesInBuild(std::vector<std::string> aNames);
    static const std::vector<std::string>& SceneNamesInBuild();
    // Forgets the list (every scene counts as present again unless a scene manager answers); the manager
    // does so when it is destroyed.
    static void ForgetSceneNamesInBuild();

    // Receives (levelName, levelIndex text) for each skipped scene; the analytics facade sets it. Without
    // one, a warning is logged instead.
    static void SetSceneMissingHandler(std::function<void(const std::string&, const std::string&)> aHandler);

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void StartLoad(const std::string& aLevelName, bool aUnloadFirst);
    void OnLoaderBeginUnloading(const std::string& aSceneName);
    void OnLoaderFinishLoading(const std::string& aSceneName);
    void OnLoaderFailLoading(const std::string& aSceneName);
    void RunLoaded();

    static inline LevelManager* _current = nullptr;
    platform::Ref<LevelLoader> _loader;
    LevelManagerDelegate _loadedCallback;
    LevelManagerDelegate _unloadedCallback;
    bool _loadPending = false;
    bool _unloadPending = false;
    bool _fallingBack = false;
};
