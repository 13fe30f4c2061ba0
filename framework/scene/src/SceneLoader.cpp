/*
 * Runs scene loads and unloads as coroutines that poll an asynchronous operation once a frame and
 * report through events and one callback slot per stage. UnloadCurrentAndLoad joins the two by
 * starting the load from the finish event of the unload. Both routines write the same _operation,
 * _progress and _stopwatch, so one should end before another starts. The public methods return the
 * loader itself, so callbacks can be chained behind a request.
 */
#include "framework/SceneLoader.h"

#include "OneShot.h"

#include "framework/A.h"

#include <charconv>
#include <memory>
#include <platform/core/Math.h>
#include <platform/data/SceneManager.h>

namespace
{

constexpr const char* kSender = "SceneLoader";

// The shortest text that reads back as the same value, in the "C" number format.
std::string MillisecondsText(double aValue)
{
    char buffer[64];
    // to_chars writes no terminating zero, so the string has to end at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), aValue);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

} // namespace

SceneLoader& SceneLoader::LoadScene(const std::string& aSceneName)
{
    // Loading takes the name by value: the coroutine outlives this call and needs its own copy
    // across frames.
    StartRoutine(Loading(aSceneName));
    return *this;
}

SceneLoader& SceneLoader::UnloadScene(const std::string& aSceneName)
{
    StartRoutine(Unloading(aSceneName));
    return *this;
}

// With no scene recorded the load starts at once. Otherwise it waits for EventFinishUnloading,
// which a failed unload does not raise, so no load follows then.
SceneLoader& SceneLoader::UnloadCurrentAndLoad(const std::string& aSceneName)
{
    _nextScene = aSceneName;
    if (!_hasScene)
    {
        return LoadScene(aSceneName);
    }
    // The subscription value exists only after Subscribe returns, yet the handler needs it to
    // remove itself; the shared pointer lets the handler see the value assigned later. Without the
    // removal, later unloads would load _nextScene again.
    auto subscription = std::make_shared<platform::EventSubscription>(0);
    *subscription = EventFinishUnloading.Subscribe(this,
                                                   [this, subscription](const std::string&)
                                                   {
                                                       EventFinishUnloading.Unsubscribe(*subscription);
                                                       LoadScene(_nextScene);
                                                   });
    return UnloadScene(_currentScene);
}

// There is one slot per stage: a second call replaces the callback stored before.
SceneLoader& SceneLoader::OnBeginLoading(SceneLoaderDelegate aCallback)
{
    _beginLoadingCallback = std::move(aCallback);
    return *this;
}

SceneLoader& SceneLoader::OnFinishLoading(SceneLoaderDelegate aCallback)
{
    _finishLoadingCallback = std::move(aCallback);
    return *this;
}

SceneLoader& SceneLoader::OnBeginUnloading(SceneLoaderDelegate aCallback)
{
    _beginUnloadingCallback = std::move(aCallback);
    return *this;
}

SceneLoader& SceneLoader::OnFinishUnloading(SceneLoaderDelegate aCallback)
{
    _finishUnloadingCallback = std::move(aCallback);
    return *this;
}

platform::Routine SceneLoader::Loading(std::string aSceneName)
{
    A::Verbose("Start loading `" + aSceneName + "` scene.", kSender);
    _stopwatch.Reset();
    // The frame's wait lets callbacks chained after LoadScene be stored before the begin callback
    // is looked up.
    co_await platform::Wait::NextFrame();

    _stopwatch.Start();
    _progress = 0.0f;
    CallOnce(_beginLoadingCallback, aSceneName);
    EventBeginLoading.Raise(aSceneName);

    platform::SceneManager* manager = platform::SceneManager::Current();
    if (manager == nullptr)
    {
        A::Error("No scene manager: `" + aSceneName + "` cannot load.", kSender);
        co_return;
    }
    // loadThreadPriority: nothing to apply, see the header.
    _operation = manager->LoadSceneAsync(aSceneName, platform::LoadSceneMode::Additive);
    // Activation is held back until the loop below sees a progress of 0.9 or more.
    _operation->allowSceneActivation = false;
    while (!_operation->isDone)
    {
        // Frames without a visible change raise nothing. The loop can end before a value of 1 is
        // reported, so completion is told by EventFinishLoading.
        if (!platform::Mathf::Approximately(_operation->progress, _progress))
        {
            _progress = _operation->progress;
            EventProcessLoading.Raise(aSceneName, _progress);
        }
        if (_operation->progress >= 0.9f)
        {
            _operation->allowSceneActivation = true;
        }
        co_await platform::Wait::NextFrame();
    }
    // A failed load leaves _currentScene, _hasScene and the history as they were and raises no
    // finish event.
    if (!_operation->succeeded)
    {
        _stopwatch.Stop();
        co_return;
    }

    _operation->allowSceneActivation = true;
    co_await platform::Wait::NextFrame();
    _progress = 1.0f;
    // The state is set before the finish event and callback, so listeners already see the new
    // scene. The history keeps duplicates, and unloading does not shorten it.
    _currentScene = aSceneName;
    _hasScene = true;
    scenesHistory.push_back(aSceneName);

    _stopwatch.Stop();
    A::Verbose("Scene `" + aSceneName + "` loaded in " + MillisecondsText(_stopwatch.ElapsedMilliseconds()) +
                   " ms.",
               kSender);

    EventFinishLoading.Raise(aSceneName);
    CallOnce(_finishLoadingCallback, aSceneName);
}

platform::Routine SceneLoader::Unloading(std::string aSceneName)
{
    A::Verbose("Start unloading `" + aSceneName + "` scene.", kSender);
    _stopwatch.Reset();
    // As in Loading, callbacks chained after the request get a frame to be stored.
    co_await platform::Wait::NextFrame();

    _stopwatch.Start();
    _progress = 0.0f;
    CallOnce(_beginUnloadingCallback, aSceneName);
    EventBeginUnloading.Raise(aSceneName);

    platform::SceneManager* manager = platform::SceneManager::Current();
    if (manager == nullptr)
    {
        A::Error("No scene manager: `" + aSceneName + "` cannot unload.", kSender);
        co_return;
    }
    // The platform's unload always takes every object of the scene with it; it has no activation gate.
    _operation = manager->UnloadSceneAsync(aSceneName);
    _operation->allowSceneActivation = false;
    while (!_operation->isDone)
    {
        if (!platform::Mathf::Approximately(_operation->progress, _progress))
        {
            _progress = _operation->progress;
            EventProcessUnloading.Raise(aSceneName, _progress);
        }
        co_await platform::Wait::NextFrame();
    }
    if (!_operation->succeeded)
    {
        _stopwatch.Stop();
        co_return;
    }

    _operation->allowSceneActivation = true;
    co_await platform::Wait::NextFrame();
    _progress = 1.0f;
    // Cleared before the finish event, because its handler may start the next load.
    _hasScene = false;
    _currentScene.clear();

    // The time is read before the event as well: a load started by a handler resets this same
    // stopwatch.
    _stopwatch.Stop();
    A::Verbose("Scene `" + aSceneName + "` unloaded in " +
                   MillisecondsText(_stopwatch.ElapsedMilliseconds()) + " ms.",
               kSender);

    // In UnloadCurrentAndLoad this event requests the next load, so the callback below runs after
    // that request.
    EventFinishUnloading.Raise(aSceneName);
    CallOnce(_finishUnloadingCallback, aSceneName);
}
