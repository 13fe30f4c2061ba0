// Pool loaders: make the pools of a list of presets a few items per frame, so that a level does not stall
// while its pools fill.
//
// Both loaders create a new object "Pools" in the persistent scene and make it ZilPool's parent, count the
// items of every preset, then add countPerStep items per step with ZilPool::Add (presets without items,
// and empty preset slots, are skipped) and raise EventProcess with items done / items in total after each
// step (1 when the presets hold no items at all). A countPerStep below 1 counts as 1 (with an editor
// warning).
// - ZilPoolLoader (scene component): StartLoading (on its first frame with loadOnStart) starts a routine
//   that waits one frame, raises EventStart and the one-shot start callback, then runs one step in that
//   frame and in each following frame until done. 12 items at 5 per step: 5, 5 and 2 on three
//   consecutive frames, progress 5/12, 10/12, 12/12.
// - ZilPoolLoaderSystem (engine system): presets loaded from build resources by name; StartLoading raises
//   EventStart and the start callback at once and joins the engine's root with priority 0; each Execute
//   runs one step; when done it leaves the engine. The caller owns the system and keeps it alive while
//   it loads.
// Completion: EventComplete, then the one-shot complete callback (each callback is cleared after it runs).
// Main thread only.
#pragma once

#include "framework/ISystem.h"
#include "framework/ZilPool.h"

#include <platform/core/Component.h>
#include <platform/core/Event.h>
#include <platform/core/Routine.h>
#include <platform/data/AssetRef.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class ComponentRegistry;
}

// The progress over a list of presets shared by both loaders.
class ZilPoolLoadProgress
{
public:
    // Points at the first preset and sums the items; presets may be null.
    void Begin(std::vector<std::shared_ptr<ZilPoolPreset>> aPresets);
    // Adds up to aCount items (at least one) with ZilPool::Add.
    void Step(int aCount);
    bool IsDone() const { return _loadedCount >= _totalCount; }
    float Progress() const;

    int CurrentPreset() const { return _currentPreset; }
    int CurrentItem() const { return _currentItem; }
    int LoadedCount() const { return _loadedCount; }
    int TotalCount() const { return _totalCount; }

private:
    std::vector<std::shared_ptr<ZilPoolPreset>> _presets;
    int _currentPreset = 0;
    int _currentItem = 0;
    int _loadedCount = 0;
    int _totalCount = 0;
};

class ZilPoolLoader : public platform::Component
{
public:
    using LoaderDelegate = platform::Event<ZilPoolLoader&>;
    using ProcessDelegate = platform::Event<ZilPoolLoader&, float>;
    using Callback = std::function<void(ZilPoolLoader&)>;

    std::vector<platform::AssetRef<ZilPoolPreset>> pools;
    int countPerStep = 5;
    bool loadOnStart = false;

    LoaderDelegate EventStart;
    LoaderDelegate EventComplete;
    ProcessDelegate EventProcess;

    // Nothing when already started. With no presets the assertion "Nothing for pooling!" reports and
    // loading does not start.
    void StartLoading();
    ZilPoolLoader& OnStart(Callback aCallback);
    ZilPoolLoader& OnComplete(Callback aCallback);

    bool IsStarted() const { return _isStarted; }
    const ZilPoolLoadProgress& Progress() const { return _progress; }

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Routine Load();

    ZilPoolLoadProgress _progress;
    Callback _startCallback;
    Callback _completeCallback;
    bool _isStarted = false;
};

class ZilPoolLoaderSystem : public ISystem, public IExecuteSystem
{
public:
    using LoaderDelegate = platform::Event<ZilPoolLoaderSystem&>;
    using ProcessDelegate = platform::Event<ZilPoolLoaderSystem&, float>;
    using Callback = std::function<void(ZilPoolLoaderSystem&)>;

    std::vector<std::shared_ptr<ZilPoolPreset>> pools;
    int countPerStep = 5;

    LoaderDelegate EventStart;
    LoaderDelegate EventComplete;
    ProcessDelegate EventProcess;

    // The ZilPoolPreset build resource of that name (platform::Resources). Missing (or not a pool preset):
    // the assertion "Can't load `NAME` pool asset!" reports and nothing is added.
    void AddPreset(std::string_view aFileName);
    // Each name in order.
    void AddPresets(const std::vector<std::string>& aFileNames);
    // When already started, the editor warning "Already started!". With no presets the assertion "Nothig
    // for loading!" reports and loading does not start.
    void StartLoading();
    ZilPoolLoaderSystem& OnStart(Callback aCallback);
    ZilPoolLoaderSystem& OnComplete(Callback aCallback);

    bool IsStarted() const { return _isStarted; }
    const ZilPoolLoadProgress& Progress() const { return _progress; }

    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override;

    // The sender text of its log lines.
    std::string ToString() const { return "ZilPoolLoaderSystem"; }

private:
    ZilPoolLoadProgress _progress;
    Callback _startCallback;
    Callback _completeCallback;
    int _step = 1;
    bool _isStarted = false;
};

// ZilPoolable, ZilPoolLoader and ZilPoolPreset.
void RegisterPoolTypes(platform::ComponentRegistry& aRegistry);
