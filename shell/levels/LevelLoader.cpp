/*
 * Loads and unloads additive scenes in coroutines, reporting through events and one-time
 * callbacks. The public methods start a routine and return the loader for chaining. LoadingRoutine
 * polls the operation once per frame, then records the scene as current and in the history;
 * UnloadingRoutine clears the current scene and can go on to load _nextScene. Both write _progress
 * and _stopwatchStart, so progress and timings are meaningful for one routine at a time.
 */
#include "shell/levels/LevelLoader.h"

#include "shell/timing/FpsMonitor.h"
#include "shell/util/OneShot.h"

#include <framework/A.h>
#include <framework/ZilValueText.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/SceneManager.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr const char* kSender = "[LevelLoader]";

// The engine's approximate float comparison.
bool Approximately(float aA, float aB)
{
    // The tolerance grows with the larger value: at 0.5 it is about 5e-7, so 0.5 and 0.5000004
    // count as equal. The small floor is needed for 0 against 0, where a purely relative tolerance
    // would be 0 and the strict comparison would fail.
    const float scale = std::max(std::fabs(aA), std::fabs(aB));
    return std::fabs(aB - aA) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

std::string Quoted(const std::string& aName)
{
    return "`" + aName + "`";
}

// Keeps the monitor's hard-calculation bracket and the busy count balanced however the routine ends
// (finished, failed, or stopped with its host).
class Bracket
{
public:
    explicit Bracket(int& aBusy) : _busy(aBusy)
    {
        ++_busy;
        FpsMonitor::BeginHardCalculations();
    }
    ~Bracket() { Close(); }
    void Close()
    {
        // The routines close early and the destructor closes again when the coroutine ends; the
        // flag keeps the count from dropping twice.
        if (_open)
        {
            _open = false;
            FpsMonitor::EndHardCalculations();
            --_busy;
        }
    }

private:
    // Refers to the loader's own counter, so the loader must outlive the routine that holds this
    // bracket.
    int& _busy;
    bool _open = true;
};
} // namespace

LevelLoader& LevelLoader::LoadScene(const std::string& aSceneName)
{
    StartRoutine(LoadingRoutine(aSceneName));
    return *this;
}

LevelLoader& LevelLoader::UnloadScene(const std::string& aSceneName)
{
    StartRoutine(UnloadingRoutine(aSceneName, false));
    return *this;
}

LevelLoader& LevelLoader::UnloadCurrentAndLoad(const std::string& aSceneName)
{
    // Read only when the unloading ends, so a second call before then replaces the target. With no
    // current scene the unload takes its failure path, and the load still follows.
    _nextScene = aSceneName;
    StartRoutine(UnloadingRoutine(_currentScene, true));
    return *this;
}

// LoadingRoutine calls this before its first wait, so set it before LoadScene. After
// UnloadCurrentAndLoad it can still be chained, because the unloading delay comes first.
LevelLoader& LevelLoader::OnBeginLoading(LevelLoaderCallback aCallback)
{
    _beginLoadingCallback = std::move(aCallback);
    return *this;
}

LevelLoader& LevelLoader::OnFinishLoading(LevelLoaderCallback aCallback)
{
    _finishLoadingCallback = std::move(aCallback);
    return *this;
}

LevelLoader& LevelLoader::OnBeginUnloading(LevelLoaderCallback aCallback)
{
    _beginUnloadingCallback = std::move(aCallback);
    return *this;
}

LevelLoader& LevelLoader::OnFinishUnloading(LevelLoaderCallback aCallback)
{
    _finishUnloadingCallback = std::move(aCallback);
    return *this;
}

void LevelLoader::Report(LevelLoaderEvent& aEvent, const std::string& aSceneName, float aProgress)
{
    // Polls without a change raise nothing: starting from 0, readings of 0, 0.4, 0.4 and 0.9 raise
    // the event for 0.4 and 0.9 only.
    if (!Approximately(aProgress, _progress))
    {
        _progress = aProgress;
        aEvent.Raise(aSceneName, _progress);
    }
}

double LevelLoader::ElapsedMs() const
{
    // Measured on the monotonic clock, so changes to the system time do not distort it. The
    // routines start it before their delays, which therefore count in the logged times.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _stopwatchStart).count();
}

// The name is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait.
platform::Routine LevelLoader::LoadingRoutine(std::string aSceneName)
{
    Bracket bracket(_busy);
    A::Verbose("Start loading " + Quoted(aSceneName) + " scene.", kSender);
    _stopwatchStart = std::chrono::steady_clock::now();
    _progress = 0.0f;
    CallOnce(_beginLoadingCallback);
    EventBeginLoading.Raise(aSceneName, 0.0f);

    platform::SceneManager* scenes = platform::SceneManager::Current();
    platform::AsyncOperationPtr operation;
    if (scenes)
    {
        operation = scenes->LoadSceneAsync(aSceneName, platform::LoadSceneMode::Additive);
        operation->priority = loadThreadPriority;
        operation->allowSceneActivation = false;
        while (!operation->isDone)
        {
            Report(EventProcessLoading, aSceneName, operation->progress);
            // Activation was held back above and is let go once the load reports 0.9; the loop
            // then goes on polling until the operation is done.
            if (operation->progress >= 0.9f)
            {
                operation->allowSceneActivation = true;
            }
            co_await platform::Wait::NextFrame();
        }
    }
    if (!operation || !operation->succeeded)
    {
        A::Error("Scene " + Quoted(aSceneName) + " could not be loaded" +
                     (operation ? ": " + operation->error : std::string(": no scene manager")),
                 kSender);
        bracket.Close();
        // A load that fails at once must not end inside the call that started it: the caller chains its
        // callbacks right after that call.
        co_await platform::Wait::NextFrame();
        // Failure is told by this event alone; the finish callback is not called.
        EventFailLoading.Raise(aSceneName, _progress);
        co_return;
    }

    co_await platform::Wait::RealSeconds(delayAfterSceneLoading);

    _progress = 1.0f;
    // Raised directly, since Report would swallow the final 1 if polling had already reached it.
    EventProcessLoading.Raise(aSceneName, 1.0f);
    _currentScene = aSceneName;
    _hasScene = true;
    scenesHistory.push_back(aSceneName);
    // Oldest names sit at the front. Each load adds one name, so removing one is enough to hold
    // the limit.
    if (scenesHistory.size() > HistorySize)
    {
        scenesHistory.erase(scenesHistory.begin());
    }
    A::Verbose("Scene " + Quoted(aSceneName) + " loaded in " + ZilValueText::DoubleToText(ElapsedMs()) + " ms.",
               kSender);
    EventFinishLoading.Raise(_currentScene, _progress);
    CallOnce(_finishLoadingCallback);
    // Closed last, so the work of the finish listeners still falls inside the bracket; the failure
    // path closes before its event.
    bracket.Close();
}

platform::Routine LevelLoader::UnloadingRoutine(std::string aSceneName, bool aThenLoadNext)
{
    Bracket bracket(_busy);
    A::Verbose("Start unloading " + Quoted(aSceneName) + " scene.", kSender);
    _stopwatchStart = std::chrono::steady_clock::now();

    co_await platform::Wait::RealSeconds(DelayBeforeUnloading);

    _progress = 0.0f;
    CallOnce(_beginUnloadingCallback);
    EventBeginUnloading.Raise(aSceneName, 0.0f);

    platform::SceneManager* scenes = platform::SceneManager::Current();
    platform::AsyncOperationPtr operation;
    // An empty name or a scene that is not loaded leaves operation null and leads to the failure
    // branch.
    if (scenes && !aSceneName.empty() && scenes->GetSceneByName(aSceneName))
    {
        operation = scenes->UnloadSceneAsync(aSceneName);
        operation->priority = loadThreadPriority;
        while (!operation->isDone)
        {
            Report(EventProcessUnloading, aSceneName, operation->progress);
            co_await platform::Wait::NextFrame();
        }
    }
    if (!operation || !operation->succeeded)
    {
        A::Error("Scene " + Quoted(aSceneName) + " could not be unloaded" +
                     (operation ? ": " + operation->error : std::string(": it is not loaded")),
                 kSender);
        // A current scene that failed to unload is forgotten as well, so the loader no longer
        // names it as current.
        if (_currentScene == aSceneName)
        {
            _hasScene = false;
            _currentScene.clear();
        }
        bracket.Close();
        EventFailUnloading.Raise(aSceneName, _progress);
        if (aThenLoadNext)
        {
            StartRoutine(LoadingRoutine(_nextScene));
        }
        co_return;
    }

    _progress = 1.0f;
    EventProcessUnloading.Raise(aSceneName, 1.0f);
    _hasScene = false;
    _currentScene.clear();
    A::Verbose("Scene " + Quoted(aSceneName) + " unloaded in " + ZilValueText::DoubleToText(ElapsedMs()) + "ms.",
               kSender);
    // Carries the newest history entry, not the unloaded name: after loading Menu, then Shop, and
    // unloading Menu, it carries Shop.
    EventFinishUnloading.Raise(scenesHistory.empty() ? std::string() : scenesHistory.back(), _progress);
    CallOnce(_finishUnloadingCallback);
    bracket.Close();
    if (aThenLoadNext)
    {
        // Started after Close(), so this routine has left the busy count before the load enters
        // it.
        StartRoutine(LoadingRoutine(_nextScene));
    }
}

void LevelLoader::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("loadThreadPriority", loadThreadPriority);
    aVisitor.Field("delayAfterSceneLoading", delayAfterSceneLoading);
}
