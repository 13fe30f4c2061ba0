// The game as the tools that play its levels headless run it (the level probe, the replay benchmark): the
// whole game's modules in one process, and a watch on its levels from outside.
#pragma once

#include "Modules.h"

#include "gameplay/challenge/HardLevelEdges.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/shooting/BallLevelEdges.h"
#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/save/SaveBox.h"

#include <platform/core/Engine.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The engine with every game module on headless settings, over aContent and a store in aData; torn down in
// the game's own order (modules, engine, preferences).
class HeadlessGame
{
public:
    HeadlessGame(const std::filesystem::path& aContent, const std::filesystem::path& aData)
    {
        platform::ComponentRegistry::SetCurrent(&_registry);
        game::RegisterModuleComponents(_registry);
        _library.emplace(aContent, _registry);
        platform::ContentLibrary::SetCurrent(&*_library);
        platform::EngineSettings settings;
        settings.headless = true;
        _engine.emplace(settings);
        _scenes = _engine->AddModule(std::make_unique<platform::SceneManager>(*_library));
        game::ModuleOptions modules;
        modules.headless = true;
        modules.content = aContent;
        modules.dataDir = aData;
        game::InstallModules(*_engine, modules);
        _engine->SetTargetFrameRate(60);
    }

    ~HeadlessGame()
    {
        game::ShutdownModules();
        _engine.reset();
        game::ClosePreferences();
        platform::ContentLibrary::SetCurrent(nullptr);
        platform::ComponentRegistry::SetCurrent(nullptr);
    }

    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    platform::Engine& engine() { return *_engine; }
    platform::SceneManager& scenes() { return *_scenes; }

private:
    platform::ComponentRegistry _registry;
    std::optional<platform::ContentLibrary> _library;
    std::optional<platform::Engine> _engine;
    platform::SceneManager* _scenes = nullptr;
};

// Counts level starts and finds the started level's win and fail edges. The level that has just started
// holds the one active start edge (a main, a challenge or a ball level's), which names them; a ball level's
// metal core fails through the main fail edge.

class LevelWatch
{
public:
    explicit LevelWatch(platform::Engine& aEngine) : _engine(aEngine)
    {
        _subscription = LevelStartController::EventLevelLoaded.Subscribe([this] { ++_starts; });
        _hardSubscription = HardLevelStartController::EventLevelLoaded.Subscribe([this] { ++_starts; });
        _ballSubscription = BallLevelStartController::EventLevelLoaded.Subscribe([this] { ++_starts; });
    }

    ~LevelWatch()
    {
        LevelStartController::EventLevelLoaded.Unsubscribe(_subscription);
        HardLevelStartController::EventLevelLoaded.Unsubscribe(_hardSubscription);
        BallLevelStartController::EventLevelLoaded.Unsubscribe(_ballSubscription);
    }

    LevelWatch(const LevelWatch&) = delete;
    LevelWatch& operator=(const LevelWatch&) = delete;

    int Starts() const { return _starts; }

    // Opens aLevel alone, as a player's first start does, and runs aFrame until the level has started and the
    // level manager has finished its load (only then can it swap the level); the frames its start took, or 0
    // when that did not happen within aMaxFrames.
    template <class TFrame>
    int Boot(platform::SceneManager& aScenes, const std::string& aLevel, int aMaxFrames, TFrame&& aFrame)
    {
        if (!aScenes.LoadScene(aLevel))
            return 0;
        int started = 0;
        for (int frame = 1; frame <= aMaxFrames; ++frame)
        {
            aFrame();
            if (_starts > 0 && started == 0)
                started = frame;
            if (started > 0 && Settled())
                return started;
        }
        return 0;
    }

    // Plays aLevel afresh the game's own way, the level manager swapping the level scene beside the boot (with
    // aSaved stored at that level's index), and runs aFrame until it has started; false when it did not within
    // aMaxFrames.
    template <class TFrame>
    bool Reload(const SaveBox& aSaved, const std::string& aLevel, int aMaxFrames, TFrame&& aFrame)
    {
        SaveBox box = aSaved;
        const int index = LevelManager::GetLevelIndexByName(aLevel);
        if (index >= 0)
            box.levelIndex = index;
        SaveBoxLoader::Write(box);
        LevelManager* levels = LevelManager::Current();
        if (!levels)
            return false;
        const int starts = _starts;
        levels->UnloadCurrentAndLoad(aLevel);
        for (int frame = 0; _starts == starts; ++frame)
        {
            if (frame > aMaxFrames)
                return false;
            aFrame();
        }
        return true;
    }

    // Call after each frame: a start seen since the last call looks its edges up (the scene walks stay out
    // of the frame).
    void AfterFrame()
    {
        if (_starts == _edgesFor)
            return;
        _edgesFor = _starts;
        _win = {};
        _fail = {};
        _mainFail = {};
        _ball = false;
        for (BallLevelStartController* start : _engine.FindObjectsOfType<BallLevelStartController>())
            if (start->IsActive())
            {
                _win = start->BallWinController.Get();
                _fail = start->BallFailController.Get();
                _mainFail = _engine.FindObjectOfType<LevelFailController>();
                _ball = true;
            }
        for (LevelStartController* start : _engine.FindObjectsOfType<LevelStartController>())
            if (start->IsActive())
            {
                _win = start->WinController.Get();
                _fail = start->FailController.Get();
            }
        for (HardLevelStartController* start : _engine.FindObjectsOfType<HardLevelStartController>())
            if (start->IsActive())
            {
                _win = start->WinController.Get();
                _fail = start->FailController.Get();
            }
    }

    bool Won() const { return Active(_win); }
    bool Lost() const { return Active(_fail) || Active(_mainFail); }
    // The started level ends on a ball level's edges (a shooting level is won only with no target egg left).
    bool BallLevel() const { return _ball; }

    // The level manager has loaded its level and its loader is idle: only then can it swap the level.
    static bool Settled()
    {
        const LevelManager* levels = LevelManager::Current();
        return levels && levels->IsLevelLoaded() && (!levels->Loader() || !levels->Loader()->IsBusy());
    }

private:
    static bool Active(const platform::Ref<ActiveObject>& aEdge)
    {
        const ActiveObject* edge = aEdge.Get();
        return edge && edge->IsActive();
    }

    platform::Engine& _engine;
    platform::EventSubscription _subscription = 0;
    platform::EventSubscription _hardSubscription = 0;
    platform::EventSubscription _ballSubscription = 0;
    int _starts = 0;
    int _edgesFor = 0;
    platform::Ref<ActiveObject> _win;
    platform::Ref<ActiveObject> _fail;
    platform::Ref<ActiveObject> _mainFail;
    bool _ball = false;
};
