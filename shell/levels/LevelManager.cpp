/*
 * Drives scene changes through the LevelLoader on the same object and turns game level indices
 * into names of scenes the build can load. StartLoad sets the pending flags and hands the name to
 * the loader; the three OnLoader handlers, subscribed in Awake, do the rest as its events arrive
 * and ignore events that no request of this manager is waiting for. The index lookups are static
 * and need no instance, but GetLevelNameByIndex and GetLevelSceneWithProgress may write saved data
 * as well as read it. They share one static list of scene names and one handler for missing
 * scenes.
 */
#include "shell/levels/LevelManager.h"

#include "shell/config/GameConfig.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/sound/SoundManager.h"
#include "shell/util/OneShot.h"

#include <framework/A.h>
#include <framework/ZilEngine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Scene.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/SceneManager.h>

#include <algorithm>

namespace
{
constexpr const char* kSender = "[LevelManager]";

struct Statics
{
    std::vector<std::string> sceneNamesInBuild;
    // Tells an empty list from no list: once a list is set, even an empty one, a scene absent from
    // it counts as missing.
    bool hasSceneNames = false;
    // Stays set when ForgetSceneNamesInBuild drops the list.
    std::function<void(const std::string&, const std::string&)> sceneMissing;
};

// Built on first use, so the static setters work before any manager has run Awake.
Statics& S()
{
    static Statics statics;
    return statics;
}

// The index passed on is the saved levelIndex, read fresh, which need not be the level being
// looked up.
void ReportMissing(const std::string& aSceneName)
{
    const std::string levelIndex = std::to_string(SaveBoxLoader::Load().levelIndex);
    if (S().sceneMissing)
    {
        S().sceneMissing(aSceneName, levelIndex);
    }
    else
    {
        A::Warning("Scene `" + aSceneName + "` of the level list is not in the build (levelIndex " + levelIndex +
                       "); skipped.",
                   kSender);
    }
}

// Gives null as soon as one step finds nothing: no scene manager, no such scene, or no root object
// of that name. Both loader handlers accept a null result.
platform::Transform* FindContainer(const std::string& aSceneName, const std::string& aContainerName)
{
    platform::SceneManager* scenes = platform::SceneManager::Current();
    platform::Scene* scene = scenes ? scenes->GetSceneByName(aSceneName) : nullptr;
    platform::GameObject* root = scene ? scene->FindRoot(aContainerName) : nullptr;
    return root ? &root->transform() : nullptr;
}
} // namespace

LevelManager& LevelManager::LoadLevel(const std::string& aLevelName)
{
    StartLoad(aLevelName, false);
    return *this;
}

// Resolving the index can move the saved levelIndex, see GetLevelNameByIndex.
LevelManager& LevelManager::LoadLevel(int aLevelIndex)
{
    return LoadLevel(GetLevelNameByIndex(aLevelIndex));
}

LevelManager& LevelManager::UnloadCurrentAndLoad(const std::string& aLevelName)
{
    StartLoad(aLevelName, true);
    return *this;
}

LevelManager& LevelManager::UnloadCurrentAndLoad(int aLevelIndex)
{
    return UnloadCurrentAndLoad(GetLevelNameByIndex(aLevelIndex));
}

LevelManager& LevelManager::UnloadCurrentAndLoadWithProgress(int aLevelIndex)
{
    return UnloadCurrentAndLoad(GetLevelSceneWithProgress(aLevelIndex));
}

// Stored after the call that started the scene change, which is in time because the loader pauses
// before its finish event. A second call before then replaces the first callback.
LevelManager& LevelManager::OnLoaded(LevelManagerDelegate aCallback)
{
    _loadedCallback = std::move(aCallback);
    return *this;
}

LevelManager& LevelManager::OnUnloaded(LevelManagerDelegate aCallback)
{
    _unloadedCallback = std::move(aCallback);
    return *this;
}

std::string LevelManager::LastScene() const
{
    const auto& history = ScenesHistory();
    return history.empty() ? std::string() : history.back();
}

// Returns the loader's own vector, so the contents change with later loads. The static empty
// vector keeps the reference valid when there is no loader.
const std::vector<std::string>& LevelManager::ScenesHistory() const
{
    static const std::vector<std::string> empty;
    LevelLoader* loader = _loader.Get();
    return loader ? loader->scenesHistory : empty;
}

bool LevelManager::IsLevelLoaded() const
{
    LevelLoader* loader = _loader.Get();
    return loader && loader->HasScene();
}

void LevelManager::StartLoad(const std::string& aLevelName, bool aUnloadFirst)
{
    LevelLoader* loader = _loader.Get();
    if (!loader)
    {
        A::Error("No LevelLoader beside LevelManager; `" + aLevelName + "` is not loaded.", kSender);
        return;
    }
    // The flags are set before the loader is called, so its events find them in place. Clearing
    // _fallingBack gives each new request its own single fallback.
    _loadPending = true;
    _fallingBack = false;
    if (aUnloadFirst)
    {
        if (ISoundController* sounds = SoundManager::GetSoundController())
        {
            sounds->StopAll();
        }
        _unloadPending = true;
        loader->UnloadCurrentAndLoad(aLevelName);
    }
    else
    {
        loader->LoadScene(aLevelName);
    }
}

void LevelManager::OnLoaderBeginUnloading(const std::string& aSceneName)
{
    if (!_unloadPending)
    {
        return;
    }
    // Cleared before the callback runs, so a scene change started from inside the callback keeps
    // the flag it sets.
    _unloadPending = false;
    // The entities must leave the engine while their scene still exists; this event comes before
    // the loader starts the unload.
    if (platform::Transform* container = FindContainer(aSceneName, entityContainerName))
    {
        ZilEngine::RemoveEntitiesFromHierarchy(*container);
    }
    ZilEngine::Cleanup();
    CallOnce(_unloadedCallback);
}

void LevelManager::OnLoaderFinishLoading(const std::string& aSceneName)
{
    if (!_loadPending)
    {
        return;
    }
    // Cleared first because an event subscriber or the loaded callback may start the next load,
    // which sets the flag again; clearing it at the end would make that load's finish go
    // unnoticed.
    _loadPending = false;
    platform::SceneManager* scenes = platform::SceneManager::Current();
    if (setLoadedSceneAsActive && scenes)
    {
        if (platform::Scene* scene = scenes->GetSceneByName(aSceneName))
        {
            scenes->SetActiveScene(*scene);
        }
    }
    if (platform::Transform* container = FindContainer(aSceneName, entityContainerName))
    {
        ZilEngine::AddEntitiesFromHierarchy(*container);
    }
    else
    {
        // A::Assert reports when its condition is true, so this line reports whenever it is
        // reached. The load still completes and the callback still runs.
        A::Assert(true, "Can't find `" + entityContainerName + "` object on scene.", kSender);
    }
    // Runs after the entities have joined, so the Initialize phase includes them; the event and
    // the callback then see an initialised engine.
    ZilEngine::Initialize();
    EventFinishLoading.Raise();
    RunLoaded();
}

// Tries the saved level once, then gives up. _loadPending stays true while the fallback loads, so
// OnLoaderFinishLoading treats it as the requested scene and runs the original loaded callback.
void LevelManager::OnLoaderFailLoading(const std::string& aSceneName)
{
    if (!_loadPending)
    {
        return;
    }
    EventFailLoading.Raise(aSceneName);
    LevelLoader* loader = _loader.Get();
    if (!_fallingBack && loader)
    {
        const std::string fallback = GetLevelSceneWithProgress(SaveBoxLoader::Load().levelIndex);
        // An empty name means that no level is in the build, and loading the scene that has just
        // failed would only fail again.
        if (!fallback.empty() && fallback != aSceneName)
        {
            A::Error("Scene `" + aSceneName + "` failed to load; loading the saved level `" + fallback + "`.",
                     kSender);
            _fallingBack = true;
            loader->LoadScene(fallback);
            return;
        }
    }
    A::Error("Scene `" + aSceneName + "` failed to load and there is nothing to fall back to.", kSender);
    _loadPending = false;
    // The callback also runs on this path, but without a new scene, the Initialize phase or
    // EventFinishLoading, so it can't take a loaded level for granted.
    RunLoaded();
}

void LevelManager::RunLoaded()
{
    CallOnce(_loadedCallback);
}

int LevelManager::TotalLevels()
{
    return static_cast<int>(GameConfig::Current().Levels.size());
}

int LevelManager::LoopStartIndex()
{
    const FlintboxConfig& config = GameConfig::Current();
    const int n = static_cast<int>(config.Levels.size());
    // MinLoopLevel counts from 1 and the list from 0. An empty list gives 0.
    const int s = config.MinLoopLevel - 1;
    return (s >= 0 && s < n) ? s : 0;
}

int LevelManager::ConvertGameLevelIndexToRealIndex(int aGameLevelIndex)
{
    const int n = TotalLevels();
    // Returning early for an empty list also keeps the modulo below from dividing by zero;
    // otherwise s < n holds, so n - s is at least 1. Negative indices pass through unchanged.
    if (n == 0 || aGameLevelIndex < n)
    {
        return aGameLevelIndex;
    }
    const int s = LoopStartIndex();
    return s + (aGameLevelIndex - n) % (n - s);
}

// Scans from the start to the end of the list, then from the loop start up to the start, so no
// entry is tried twice. With 5 entries, loop start 2 and start 3 the order is 3, 4, 2.
LevelManager::ValidScene LevelManager::GetValidSceneName(int aStartIndex, const std::vector<std::string>& aListLevels,
                                                         int aLoopStart)
{
    ValidScene result;
    const int n = static_cast<int>(aListLevels.size());
    // A negative start scans from entry 0.
    const int start = std::max(0, aStartIndex);
    for (int k = start; k < n; ++k)
    {
        if (IsSceneInBuild(aListLevels[static_cast<std::size_t>(k)]))
        {
            result.name = aListLevels[static_cast<std::size_t>(k)];
            return result;
        }
        ReportMissing(aListLevels[static_cast<std::size_t>(k)]);
        ++result.skipped;
    }
    // Past the end the game index goes on into the loop part; entries from the start on were seen already.
    const int loopStart = std::clamp(aLoopStart, 0, std::max(0, n - 1));
    // The bound min(start, n) keeps k inside the list when the start lies past its end. If the
    // start is at or before the loop start, this pass does nothing.
    for (int k = loopStart; k < std::min(start, n); ++k)
    {
        if (IsSceneInBuild(aListLevels[static_cast<std::size_t>(k)]))
        {
            result.name = aListLevels[static_cast<std::size_t>(k)];
            return result;
        }
        ReportMissing(aListLevels[static_cast<std::size_t>(k)]);
        ++result.skipped;
    }
    return result;
}

// Looks like a plain getter but may write the save, and it reports each missing scene again on
// every call.
std::string LevelManager::GetLevelNameByIndex(int aLevelIndex)
{
    const std::vector<std::string>& levels = GameConfig::Current().Levels;
    if (levels.empty())
    {
        return {};
    }
    const ValidScene found = GetValidSceneName(ConvertGameLevelIndexToRealIndex(aLevelIndex), levels, LoopStartIndex());
    if (found.name.empty())
    {
        // Nothing of the loop part is in the build: any playable level beats none; the index stays.
        return GetValidSceneName(0, levels, 0).name;
    }
    if (found.skipped > 0)
    {
        SaveBox box = SaveBoxLoader::Load();
        if (box.levelIndex == aLevelIndex)
        {
            // Adding the skips keeps the index and the played scene in step, even across the wrap.
            // With 5 levels and loop start 2, index 4 whose scene is missing wraps to entry 2 with
            // one skip; the saved index becomes 5, which converts to 2 + (5 - 5) % 3 = 2.
            box.levelIndex = aLevelIndex + found.skipped;
            SaveBoxLoader::Write(box);
        }
    }
    return found.name;
}

std::string LevelManager::GetLevelSceneWithProgress(int aLevelIndex)
{
    // A reference, so the new name set below changes the loaded record itself before SaveLevel
    // writes it.
    LevelData& record = LevelDataLoader::LoadLevelByIndex(aLevelIndex);
    // No scene is kept for this level yet; the configured one is returned and the record is left
    // as it is.
    if (record.SceneName.empty())
    {
        return GetLevelNameByIndex(aLevelIndex);
    }
    if (IsSceneInBuild(record.SceneName))
    {
        return record.SceneName;
    }
    const std::string name = GetLevelNameByIndex(aLevelIndex);
    // Logged before the assignment, while the record still holds the old name.
    A::Warning("Level " + std::to_string(aLevelIndex) + " kept the scene `" + record.SceneName +
                   "`, which is no longer in the build; it plays `" + name + "` from now on.",
               kSender);
    record.SceneName = name;
    LevelDataLoader::SaveLevel(record);
    return name;
}

// A name listed twice gives its first position.
int LevelManager::GetLevelIndexByName(const std::string& aSceneName)
{
    const std::vector<std::string>& levels = GameConfig::Current().Levels;
    const auto it = std::find(levels.begin(), levels.end(), aSceneName);
    return it == levels.end() ? -1 : static_cast<int>(it - levels.begin());
}

std::optional<ChallengeLevelData> LevelManager::GetChallengeLevelDataByName(const std::string& aSceneName)
{
    const FlintboxConfig& config = GameConfig::Current();
    const auto search = [&](const std::vector<ChallengeLevelData>& aList, LevelId aId) -> std::optional<ChallengeLevelData> {
        for (std::size_t i = 0; i < aList.size(); ++i)
        {
            if (aList[i].name == aSceneName)
            {
                // The copy receives its list's id and its position in that list; the configuration
                // stays unchanged. A name in both lists is found as a hard level, since that list
                // is searched first.
                ChallengeLevelData found = aList[i];
                found.LevelId = aId;
                found.index = static_cast<int32_t>(i);
                return found;
            }
        }
        return std::nullopt;
    };
    if (auto hard = search(config.HardLevels, LevelId::HardLevel))
    {
        return hard;
    }
    if (auto epic = search(config.EpicLevels, LevelId::EpicLevel))
    {
        return epic;
    }
    A::Error("Challenge Level not found: " + aSceneName, kSender);
    return std::nullopt;
}

// The stored list decides when there is one, then the scene manager. Names must match exactly.
bool LevelManager::IsSceneInBuild(const std::string& aSceneName)
{
    if (S().hasSceneNames)
    {
        const auto& names = S().sceneNamesInBuild;
        return std::find(names.begin(), names.end(), aSceneName) != names.end();
    }
    if (platform::SceneManager* scenes = platform::SceneManager::Current())
    {
        return scenes->IsSceneInBuild(aSceneName);
    }
    return true;
}

void LevelManager::SetSceneNamesInBuild(std::vector<std::string> aNames)
{
    S().sceneNamesInBuild = std::move(aNames);
    S().hasSceneNames = true;
}

const std::vector<std::string>& LevelManager::SceneNamesInBuild()
{
    return S().sceneNamesInBuild;
}

void LevelManager::ForgetSceneNamesInBuild()
{
    S().sceneNamesInBuild.clear();
    S().hasSceneNames = false;
}

void LevelManager::SetSceneMissingHandler(std::function<void(const std::string&, const std::string&)> aHandler)
{
    S().sceneMissing = std::move(aHandler);
}

void LevelManager::Awake()
{
    // With several managers the last one to wake is current, which is why OnDestroy compares
    // before clearing.
    _current = this;
    _loader = gameObject().GetComponent<LevelLoader>();
    A::Assert(!_loader, "The LevelLoader component is required on the same object as LevelManager.", kSender);
    if (platform::SceneManager* scenes = platform::SceneManager::Current())
    {
        std::vector<std::string> names;
        for (int i = 0; i < scenes->sceneCountInBuildSettings(); ++i)
        {
            names.push_back(scenes->GetSceneNameByBuildIndex(i));
        }
        SetSceneNamesInBuild(std::move(names));
    }
    if (LevelLoader* loader = _loader.Get())
    {
        // The handlers capture this, and this is also the key that OnDestroy unsubscribes with; a
        // subscription left behind would call into a destroyed manager.
        loader->EventBeginUnloading.Subscribe(this, [this](const std::string& aName, float) { OnLoaderBeginUnloading(aName); });
        loader->EventFinishLoading.Subscribe(this, [this](const std::string& aName, float) { OnLoaderFinishLoading(aName); });
        loader->EventFailLoading.Subscribe(this, [this](const std::string& aName, float) { OnLoaderFailLoading(aName); });
    }
}

void LevelManager::OnDestroy()
{
    if (LevelLoader* loader = _loader.Get())
    {
        loader->EventBeginUnloading.Unsubscribe(this);
        loader->EventFinishLoading.Unsubscribe(this);
        loader->EventFailLoading.Unsubscribe(this);
    }
    if (_current == this)
    {
        _current = nullptr;
        // The list belongs to the build this manager was created in.
        ForgetSceneNamesInBuild();
    }
}

void LevelManager::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("entityContainerName", entityContainerName);
    aVisitor.Field("setLoadedSceneAsActive", setLoadedSceneAsActive);
}

void LevelManager::ReplaceLevel(int aLevelIndex)
{
    if (LevelManager* levels = Current())
    {
        levels->UnloadCurrentAndLoad(aLevelIndex);
        return;
    }
    platform::SceneManager* scenes = platform::SceneManager::Current();
    const std::string name = GetLevelNameByIndex(aLevelIndex);
    // Checked before anything unloads, so a level that can't be loaded leaves the open scenes in
    // place.
    if (!scenes || name.empty() || !scenes->IsSceneInBuild(name))
    {
        platform::LogError("Level", "no level " + std::to_string(aLevelIndex) + " to load");
        return;
    }
    // Counts down so that a scene leaving the list doesn't shift those still to visit. The scene
    // with build index 0 stays loaded.
    for (int i = scenes->sceneCount() - 1; i >= 0; --i)
        if (platform::Scene* scene = scenes->GetSceneAt(i); scene && scene->buildIndex() != 0)
            scenes->UnloadSceneAsync(*scene);
    scenes->LoadSceneAsync(name, platform::LoadSceneMode::Additive);
}
