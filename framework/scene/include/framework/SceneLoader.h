// A scene component that loads and unloads scenes additively and asynchronously, with events, one-shot
// callbacks and timing lines in the verbose log (sender "SceneLoader").
//
// Loading (routine on this component, resumed once per frame):
//   log "Start loading `NAME` scene." -> one frame -> begin-loading callback (once) -> EventBeginLoading
//   -> the additive load starts with activation held -> EventProcessLoading on each change of progress;
//   activation is allowed once progress reaches 0.9 -> when done, one more frame -> CurrentScene, HasScene,
//   history -> log "Scene `NAME` loaded in MS ms." -> EventFinishLoading -> finish-loading callback (once).
// Unloading is the same with its own events and callbacks, "Start unloading `NAME` scene." and
// "Scene `NAME` unloaded in MS ms."; when done HasScene is false and CurrentScene is "" (whichever scene
// was unloaded). Every event and callback carries the scene name of its routine. The milliseconds run from
// the begin callback to the end of the operation, written in the "C" number format.
// UnloadCurrentAndLoad unloads CurrentScene and loads the given scene when the unload has finished, or
// loads it at once when no scene is loaded.
// There is one operation, one progress value and one set of callbacks, shared by overlapping calls; callers
// start one change at a time.
// A failed operation (a scene missing from the build or unreadable, a scene that is not loaded) is logged
// by the scene manager; the routine then ends there: no finish event or callback, and the loader's state
// and history stay as they were. Without a scene manager the routine logs an error and ends after the begin
// event. Routines need the component's object to be active; they stop when it is deactivated or destroyed.
// Main thread only.
#pragma once

#include "framework/ZilStopwatch.h"

#include <cstdint>
#include <functional>
#include <platform/core/AsyncOperation.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Routine.h>
#include <string>
#include <vector>

class SceneLoader : public platform::Behaviour
{
public:
    using SceneLoaderDelegate = std::function<void(const std::string& aSceneName)>;
    using ProgressSceneLoaderDelegate = std::function<void(const std::string& aSceneName, float aProgress)>;

    // Background loading priority. Kept for the scenes' settings; the platform loads on the main thread at
    // frame ends and has no thread priority, so the value changes nothing.
    enum class ThreadPriority : std::int32_t
    {
        Low = 0,
        BelowNormal = 1,
        Normal = 2,
        High = 4
    };

    platform::Event<const std::string&> EventBeginLoading;
    platform::Event<const std::string&, float> EventProcessLoading;
    platform::Event<const std::string&> EventFinishLoading;
    platform::Event<const std::string&> EventBeginUnloading;
    platform::Event<const std::string&, float> EventProcessUnloading;
    platform::Event<const std::string&> EventFinishUnloading;

    ThreadPriority loadThreadPriority = ThreadPriority::Normal;
    // Every scene loaded, in order; never trimmed.
    std::vector<std::string> scenesHistory;

    SceneLoader& LoadScene(const std::string& aSceneName);
    SceneLoader& UnloadScene(const std::string& aSceneName);
    SceneLoader& UnloadCurrentAndLoad(const std::string& aSceneName);

    // One-shot: each runs at its point of the next routine that reaches it, then is cleared.
    SceneLoader& OnBeginLoading(SceneLoaderDelegate aCallback);
    SceneLoader& OnFinishLoading(SceneLoaderDelegate aCallback);
    SceneLoader& OnBeginUnloading(SceneLoaderDelegate aCallback);
    SceneLoader& OnFinishUnloading(SceneLoaderDelegate aCallback);

    const std::string& CurrentScene() const { return _currentScene; }
    bool HasScene() const { return _hasScene; }

private:
    platform::Routine Loading(std::string aSceneName);
    platform::Routine Unloading(std::string aSceneName);

    platform::AsyncOperationPtr _operation;
    ZilStopwatch _stopwatch;
    std::string _nextScene;
    float _progress = 0.0f;
    SceneLoaderDelegate _beginLoadingCallback;
    SceneLoaderDelegate _finishLoadingCallback;
    SceneLoaderDelegate _beginUnloadingCallback;
    SceneLoaderDelegate _finishUnloadingCallback;
    std::string _currentScene;
    bool _hasScene = false;
};
