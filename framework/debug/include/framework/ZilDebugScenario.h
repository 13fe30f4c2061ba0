// A scenario that times every system it runs in its Initialize and Execute phases and shows the figures in
// the name of a scene object, its container: "Systems (2 ini, 5 exe, 0.125 ms)".
//
// The walks are the base's (larger priority first, the list read as it stands at each step; see
// ZilBaseScenario.h) with each call timed by a stopwatch; a system whose record is inactive is not run.
// Initialize runs whether or not the scenario is enabled; Execute does nothing while it is disabled or
// isPaused is set. Every other phase is the base's, untimed.
// Execute restarts the averages on each frame whose frame count is a multiple of avgResetDuration, before
// timing, and rebuilds the name at most once per 0.25 s of game time; Initialize rebuilds it every time.
// Counts above 100 show as ">100"; the milliseconds are written with up to three decimals in the "C" number
// format.
//
// Records follow Add and Remove at once, also while the base defers the list changes: an Add or Remove
// made while the scenario is locked changes the records then, and the deferred change, applied at the
// last Unlock, does not change them a second time. A system implementing both phases has one record,
// listed in both record lists.
// Nesting: a timing scenario added to another has its container moved under the parent's (local placement
// kept), and the container is destroyed when the parent removes it. The totals count a nested timing
// scenario's own systems instead of the scenario itself.
// The container is created in the active scene of the current engine (none without an engine, and then no
// name is shown); when that scene unloads, the figures are simply no longer shown. Destroying the scenario
// destroys its container (end of frame), so the container's component never points at a dead scenario.
// Main thread only.
#pragma once

#include "framework/AvgResetDuration.h"
#include "framework/ZilBaseScenario.h"
#include "framework/ZilStopwatch.h"
#include "framework/ZilSystemInfo.h"

#include <memory>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <string>
#include <vector>

class ZilDebugScenario : public ZilBaseScenario
{
public:
    using SystemInfos = std::vector<std::shared_ptr<ZilSystemInfo>>;

    static inline AvgResetDuration avgResetDuration = AvgResetDuration::Never;

    explicit ZilDebugScenario(std::string aName);
    ~ZilDebugScenario() override;

    using ZilBaseScenario::Add;
    using ZilBaseScenario::Remove;
    ISystem* Add(ISystem* aSystem, int aPriority) override;
    ISystem* Remove(ISystem* aSystem) override;

    void Initialize() override;
    void Execute() override;

    // Restarts the averages of every initialize record, then of every execute record, in list order.
    void ResetDurations();

    // While set, Execute does nothing.
    bool isPaused = false;

    // Null when there is none (no engine at construction, or destroyed since).
    platform::GameObject* Container() const { return _container.Get(); }
    int InitializeSystemsCount() const { return static_cast<int>(InitializeSystems().size()); }
    int ExecuteSystemsCount() const { return static_cast<int>(ExecuteSystems().size()); }
    int SystemsCount() const { return static_cast<int>(Systems().size()); }
    int TotalInitializeSystemsCount() const;
    int TotalExecuteSystemsCount() const;
    // Milliseconds spent in the systems during the last Initialize or Execute phase.
    double TotalDuration() const { return _totalDuration; }
    const SystemInfos& InitializeSystemsInfos() const { return _initializeSystemsInfos; }
    const SystemInfos& ExecuteSystemInfos() const { return _executeSystemsInfos; }

private:
    template <class Phase, void (Phase::*Step)()>
    void TimedWalk(const std::vector<ZilPriorityPair<Phase>>& aList, const SystemInfos& aInfos);
    void BuildName();

    platform::Ref<platform::GameObject> _container;
    double _totalDuration = 0.0;
    ZilStopwatch _stopwatch;
    SystemInfos _initializeSystemsInfos;
    SystemInfos _executeSystemsInfos;
    std::string _stringBuilder;
    float _lastUpdateTime = 0.0f;
    float _updateInterval = 0.25f;
    bool _isInit = false;
    // Systems whose records were already changed by an Add or Remove made while locked; the deferred
    // change leaves the records alone.
    std::vector<ISystem*> _addedWhileLocked;
    std::vector<ISystem*> _removedWhileLocked;
};
