/*
 * Fills object pools from presets a few items at a time, so that the work spreads over frames. Two
 * loaders share one cursor, ZilPoolLoadProgress: the component drives it from a routine resumed
 * each frame, the system from Execute after adding itself to ZilEngine. Both make the pools'
 * parent, hand their presets to Begin, then alternate Step with a progress event until the cursor
 * is done and completion is announced. Begin has to come before the first Step, because it fixes
 * the total that Step and Progress count against.
 */
#include "framework/ZilPoolLoader.h"

#include "OneShot.h"

#include "framework/A.h"
#include "framework/ZilEngine.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/Resources.h>

#include <algorithm>
#include <string>
#include <utility>

namespace
{
// The parent of the pools made from here on; persistent, so a scene change keeps every pool.
void MakePoolsParent()
{
    platform::GameObject* pools = platform::GameObject::Create("Pools");
    if (pools == nullptr)
    {
        // The parent set earlier, if there was one, stays in use.
        return;
    }
    platform::DontDestroyOnLoad(*pools);
    ZilPool::SetParent(&pools->transform());
}

// A step of 0 would never finish.
template <class TSender> int StepSize(int aCountPerStep, const TSender& aSender)
{
    if (aCountPerStep >= 1)
    {
        return aCountPerStep;
    }
    A::Editor::Warning("countPerStep " + std::to_string(aCountPerStep) + " is below 1; loading 1 item per step.",
                       aSender);
    return 1;
}

} // namespace

// ---- ZilPoolLoadProgress ----

void ZilPoolLoadProgress::Begin(std::vector<std::shared_ptr<ZilPoolPreset>> aPresets)
{
    _presets = std::move(aPresets);
    _currentPreset = 0;
    _currentItem = 0;
    _loadedCount = 0;
    _totalCount = 0;
    for (const auto& preset : _presets)
    {
        // Null entries stay in the list but count for nothing; Step passes over them in the same
        // way.
        if (preset != nullptr)
        {
            _totalCount += static_cast<int>(preset->items.size());
        }
    }
}

// Adds the next aCount items, carrying on where the last call stopped, even across presets. With
// presets of 2, 0 and 3 items and aCount 4 it adds both items of the first, passes the empty one,
// adds two of the third and stops at preset 2, item 2.
void ZilPoolLoadProgress::Step(int aCount)
{
    // With 4 of 5 items loaded and aCount 3 this gives 1; with no items at all it gives 0 and the
    // loop is not entered.
    int left = std::min(std::max(aCount, 1), _totalCount - _loadedCount);
    while (left > 0 && _currentPreset < static_cast<int>(_presets.size()))
    {
        const ZilPoolPreset* preset = _presets[static_cast<std::size_t>(_currentPreset)].get();
        if (preset == nullptr || _currentItem >= static_cast<int>(preset->items.size()))
        {
            // Moving to the next preset leaves the step's allowance untouched, so empty or null
            // presets cost no frame.
            ++_currentPreset;
            _currentItem = 0;
            continue;
        }
        ZilPool::Add(preset->items[static_cast<std::size_t>(_currentItem)]);
        ++_currentItem;
        ++_loadedCount;
        --left;
    }
}

float ZilPoolLoadProgress::Progress() const
{
    // An empty load reports 1, which also avoids dividing by zero. The casts matter: whole-number
    // division would give 0 until the last item.
    return _totalCount > 0 ? static_cast<float>(_loadedCount) / static_cast<float>(_totalCount) : 1.0f;
}

// ---- ZilPoolLoader ----

void ZilPoolLoader::VisitFields(platform::FieldVisitor& aVisitor)
{
    // ComponentExtension::CopyTo goes by this list, so a copied loader gets these three settings
    // but not the running progress or the callbacks.
    aVisitor.Field("pools", pools);
    aVisitor.Field("countPerStep", countPerStep);
    aVisitor.Field("loadOnStart", loadOnStart);
}

void ZilPoolLoader::Start()
{
    if (loadOnStart)
    {
        StartLoading();
    }
}

void ZilPoolLoader::StartLoading()
{
    if (_isStarted)
    {
        return;
    }
    if (pools.empty())
    {
        A::Assert(true, "Nothing for pooling!", nullptr, &gameObject());
        return;
    }
    // Has to precede the first Step, which adds pools that should land under this parent.
    MakePoolsParent();
    std::vector<std::shared_ptr<ZilPoolPreset>> presets;
    presets.reserve(pools.size());
    for (const auto& pool : pools)
    {
        presets.push_back(pool.Shared());
    }
    _progress.Begin(std::move(presets));
    // The flag follows the routine's result, so if none started, a later call can try again.
    _isStarted = static_cast<bool>(StartRoutine(Load()));
}

platform::Routine ZilPoolLoader::Load()
{
    // Nothing of the load runs inside StartRoutine because of this wait. Otherwise a short load
    // could clear _isStarted before StartLoading assigns it, leaving it true with no load running.
    co_await platform::Wait::NextFrame();
    EventStart.Raise(*this);
    CallOnce(_startCallback, *this);
    // Read after the start event and callback, so a handler can still change countPerStep; the
    // presets were already gathered in StartLoading.
    const int step = StepSize(countPerStep, *this);
    for (;;)
    {
        _progress.Step(step);
        // Raised after the last step too: 5 items in steps of 2 report 0.4, 0.8 and 1.
        EventProcess.Raise(*this, _progress.Progress());
        if (_progress.IsDone())
        {
            break;
        }
        co_await platform::Wait::NextFrame();
    }
    EventComplete.Raise(*this);
    CallOnce(_completeCallback, *this);
    // Cleared last, so a StartLoading call made from the completion event or callback returns at
    // its guard.
    _isStarted = false;
}

ZilPoolLoader& ZilPoolLoader::OnStart(Callback aCallback)
{
    _startCallback = std::move(aCallback);
    return *this;
}

ZilPoolLoader& ZilPoolLoader::OnComplete(Callback aCallback)
{
    _completeCallback = std::move(aCallback);
    return *this;
}

// ---- ZilPoolLoaderSystem ----

void ZilPoolLoaderSystem::AddPreset(std::string_view aFileName)
{
    std::shared_ptr<ZilPoolPreset> preset = platform::Resources::Load<ZilPoolPreset>(aFileName);
    // A preset that fails to load is not queued; AddPresets still goes on to the names after it.
    if (preset == nullptr)
    {
        A::Assert(true, "Can't load `" + std::string(aFileName) + "` pool asset!");
        return;
    }
    pools.push_back(std::move(preset));
}

void ZilPoolLoaderSystem::AddPresets(const std::vector<std::string>& aFileNames)
{
    for (const std::string& fileName : aFileNames)
    {
        AddPreset(fileName);
    }
}

void ZilPoolLoaderSystem::StartLoading()
{
    if (_isStarted)
    {
        A::Editor::Warning("Already started!", *this);
        return;
    }
    if (pools.empty())
    {
        A::Assert(true, "Nothig for loading!");
        return;
    }
    MakePoolsParent();
    // Passes a copy of the list, so presets added during a load wait for the next StartLoading.
    // The list is not emptied afterwards, and that next load goes through the earlier presets
    // again.
    _progress.Begin(pools);
    _step = StepSize(countPerStep, *this);
    EventStart.Raise(*this);
    // Runs within StartLoading itself, so OnStart has to be called beforehand. The step size is
    // already fixed by now, unlike in the component.
    CallOnce(_startCallback, *this);
    _isStarted = true;
    ZilEngine::Add(this, 0);
}

void ZilPoolLoaderSystem::Execute()
{
    if (!_isStarted)
    {
        return;
    }
    _progress.Step(_step);
    EventProcess.Raise(*this, _progress.Progress());
    if (!_progress.IsDone())
    {
        return;
    }
    _isStarted = false;
    EventComplete.Raise(*this);
    CallOnce(_completeCallback, *this);
    ZilEngine::Remove(this);
}

ZilPoolLoaderSystem& ZilPoolLoaderSystem::OnStart(Callback aCallback)
{
    // One callback is held at a time; a second call replaces the first.
    _startCallback = std::move(aCallback);
    return *this;
}

ZilPoolLoaderSystem& ZilPoolLoaderSystem::OnComplete(Callback aCallback)
{
    _completeCallback = std::move(aCallback);
    return *this;
}

// ---- registration ----

void RegisterPoolTypes(platform::ComponentRegistry& aRegistry)
{
    // While this registry is the current one, ComponentExtension::AddComponentLike finds types
    // through it; a component type left out here can't be copied to another object as a new
    // component.
    aRegistry.Register<ZilPoolable>("ZilPoolable");
    aRegistry.Register<ZilPoolLoader>("ZilPoolLoader");
    aRegistry.RegisterPreset<ZilPoolPreset>("ZilPoolPreset");
}
