// LevelLoader: loads and unloads one scene at a time, additively and asynchronously, on the platform's
// scene manager (platform::SceneManager::Current()), with events, one-shot callbacks, timing logs and a
// history. It lives on the boot object beside LevelManager, which is how the game uses it.
//
// Load (aSceneName), a routine on the loader, resumed once per frame:
//   FpsMonitor::BeginHardCalculations; log "Start loading `X` scene."; _beginLoadingCallback (once);
//   EventBeginLoading(X, 0); the additive load starts with activation held; each frame a changed progress
//   raises EventProcessLoading(X, p), and activation is allowed from 0.9 on; when done, a pause of
//   delayAfterSceneLoading seconds (real time); then progress 1, EventProcessLoading(X, 1), CurrentScene = X,
//   HasScene, X appended to scenesHistory (at most 10 kept, oldest dropped); log "Scene `X` loaded in N
//   ms."; EventFinishLoading(X, 1); _finishLoadingCallback (once); FpsMonitor::EndHardCalculations.
// Unload (aSceneName): BeginHardCalculations; log "Start unloading `X` scene."; a pause of 0.1 s (real
//   time; a caller may set the begin-unloading callback right after starting); progress 0;
//   _beginUnloadingCallback (once); EventBeginUnloading(X, 0); the unload runs with progress events; when
//   done: EventProcessUnloading(X, 1), HasScene false, CurrentScene ""; log "Scene `X` unloaded in Nms.";
//   EventFinishUnloading(newest history entry, 1); _finishUnloadingCallback (once); EndHardCalculations.
// UnloadCurrentAndLoad (aSceneName): unloads CurrentScene, then loads aSceneName.
//
// Pauses wait in real time, so a scene change started while the time scale is 0 (a modal popup) finishes.
//
// Failures: a scene that cannot be loaded (not in the build, malformed) or unloaded (not loaded) ends its
// operation: EventFailLoading / EventFailUnloading (scene, progress) is raised with an error logged, the
// hard-calculation bracket is closed and the finish event and callback do not run. A failed unload inside
// UnloadCurrentAndLoad still goes on to the load (nothing is left to unload). LevelManager turns a failed
// load into its fallback.
//
// One operation at a time: a second operation started while one runs shares the callbacks and progress;
// the game never does this (the transition screen guards every scene change). Callbacks run after the
// matching event and are cleared before they run, so a callback may set the next one. Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Event.h>
#include <platform/core/Routine.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class LevelLoader : public platform::Component
{
public:
    using LevelLoaderCallback = std::function<void()>;
    using LevelLoaderEvent = platform::Event<const std::string&, float>;

    static constexpr std::size_t HistorySize = 10;
    static constexpr float DelayBeforeUnloading = 0.1f;

    LevelLoaderEvent EventBeginLoading;
    LevelLoaderEvent EventProcessLoading;
    LevelLoaderEvent EventFinishLoading;
    LevelLoaderEvent EventBeginUnloading;
    LevelLoaderEvent EventProcessUnloading;
    LevelLoaderEvent EventFinishUnloading;
    LevelLoaderEvent EventFailLoading;
    LevelLoaderEvent EventFailUnloading;

    // Queue priority of the scene operations (editor field "loadThreadPriority"; 0, the lowest, by default).
    int loadThreadPriority = 0;
    // Seconds (real time) between a completed load and the finish event (editor field).
    float delayAfterSceneLoading = 0.25f;
    // Names of the scenes loaded, oldest first, at most HistorySize.
    std::vector<std::string> scenesHistory;

    LevelLoader& LoadScene(const std::string& aSceneName);
    LevelLoader& UnloadScene(const std::string& aSceneName);
    LevelLoader& UnloadCurrentAndLoad(const std::string& aSceneName);

    LevelLoader& OnBeginLoading(LevelLoaderCallback aCallback);
    LevelLoader& OnFinishLoading(LevelLoaderCallback aCallback);
    LevelLoader& OnBeginUnloading(LevelLoaderCallback aCallback);
    LevelLoader& OnFinishUnloading(LevelLoaderCallback aCallback);

    // The scene loaded last and not yet unloaded; "" after an unload and before the first load.
    const std::string& CurrentScene() const { return _currentScene; }
    bool HasScene() const { return _hasScene; }
    // Whether a load or unload routine is running.
    bool IsBusy() const { return _busy > 0; }
    float Progress() const { return _progress; }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Routine LoadingRoutine(std::string aSceneName);
    platform::Routine UnloadingRoutine(std::string aSceneName, bool aThenLoadNext);
    void Report(LevelLoaderEvent& aEvent, const std::string& aSceneName, float aProgress);
    double ElapsedMs() const;

    std::string _nextScene;
    std::string _currentScene;
    bool _hasScene = false;
    float _progress = 0.0f;
    int _busy = 0;
    std::chrono::steady_clock::time_point _stopwatchStart;
    LevelLoaderCallback _beginLoadingCallback;
    LevelLoaderCallback _finishLoadingCallback;
    LevelLoaderCallback _beginUnloadingCallback;
    LevelLoaderCallback _finishUnloadingCallback;
};
