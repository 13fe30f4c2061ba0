// A container of systems sorted by priority and run phase by phase; a scenario is itself a system, so
// scenarios nest.
//
// Order: every list is kept ascending by priority, equal priorities in the order they were added. Phases
// walk from the end, so the larger priority runs first and, among equals, the system added later.
// Walks take no lock: a step may add or remove systems; the walk goes on by index into the list as it
// then stands (a removed system below the current one makes the next index reach the current one again;
// an index past the end does nothing). A walk allocates nothing.
// Lock/Unlock defer Add and Remove until the last Unlock (re-entrant use on the main thread, not a
// thread lock).
// Ownership: a scenario holds the systems given to Add by pointer and never destroys them. Systems made by
// Add<T> belong to the scenario and live as long as it does, also after they are removed, so a pointer
// handed out stays valid.
// Main thread only.
#pragma once

#include "framework/ISystem.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

template <class T> struct ZilPriorityPair
{
    T* System = nullptr;
    int Priority = 0;

    ZilPriorityPair() = default;
    ZilPriorityPair(T* aSystem, int aPriority) : System(aSystem), Priority(aPriority) {}
};

class ZilBaseScenario : public ISystem,
                        public IInitializeSystem,
                        public IDeinitializeSystem,
                        public IExecuteSystem,
                        public IExecuteFixedSystem,
                        public IExecuteLateSystem,
                        public ICleanupSystem,
                        public IEnableSystem,
                        public IDisableSystem,
                        public IResetSystem
{
public:
    enum class PendingChange
    {
        Add = 0,
        Remove = 1
    };

    explicit ZilBaseScenario(std::string aName);
    ~ZilBaseScenario() override;
    ZilBaseScenario(const ZilBaseScenario&) = delete;
    ZilBaseScenario& operator=(const ZilBaseScenario&) = delete;

    // Creates a T (default constructor), passes it to the virtual Add and returns it. The scenario owns it.
    template <class T> T* Add(int aPriority)
    {
        auto owned = std::make_unique<T>();
        T* system = owned.get();
        _owned.push_back(std::move(owned));
        Add(static_cast<ISystem*>(system), aPriority);
        return system;
    }

    // Joins the system to _systems and to every phase list it implements, then calls its AddedToEngine.
    // While locked, only records the change. No duplicate check: adding twice runs it twice per phase.
    // A null system is refused (nothing recorded, no hook). Returns aSystem.
    virtual ISystem* Add(ISystem* aSystem, int aPriority);
    // Takes out every entry of that very object, then calls its RemovedFromEngine (also when it was not
    // here). While locked, only records the change. Null is refused. Returns aSystem.
    virtual ISystem* Remove(ISystem* aSystem);

    // Empty in the base; a derived scenario calls the base first, then adds (or removes) its children.
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}

    // Execute, ExecuteFixed, ExecuteLate and Cleanup do nothing while the scenario is disabled; the others
    // run whatever the flag. Disable clears the flag after its walk, Enable sets it after its walk.
    void Initialize() override;
    void Deinitialize() override;
    void Execute() override;
    void ExecuteFixed() override;
    void ExecuteLate() override;
    void Cleanup() override;
    void Disable() override;
    void Enable() override;
    void Reset() override;

    // The T with the smallest priority (the earliest added among equals), or null. T may be a phase
    // interface or any base of a system.
    template <class T> T* Get() const
    {
        for (const auto& pair : _systems)
        {
            if (auto* found = dynamic_cast<T*>(pair.System))
            {
                return found;
            }
        }
        return nullptr;
    }

    // Get<T>, then the virtual Remove of what it found; returns what Get<T> returned.
    template <class T> T* Remove()
    {
        T* found = Get<T>();
        if (found != nullptr)
        {
            Remove(dynamic_cast<ISystem*>(found));
        }
        return found;
    }

    void Lock();
    // The last Unlock applies the recorded changes in the order they were made.
    void Unlock();
    bool IsLocked() const { return _lockCount > 0; }
    bool IsEnabled() const { return _enabled; }

    std::string Name;

protected:
    // Read-only views for scenarios that walk a phase themselves; each reads the list as it stands.
    const std::vector<ZilPriorityPair<ISystem>>& Systems() const { return _systems; }
    const std::vector<ZilPriorityPair<IInitializeSystem>>& InitializeSystems() const { return _initializeSystems; }
    const std::vector<ZilPriorityPair<IExecuteSystem>>& ExecuteSystems() const { return _executeSystems; }

private:
    struct PendingEntry
    {
        ZilPriorityPair<ISystem> Pair;
        PendingChange Change;
    };

    void ApplyPending();

    int _lockCount = 0;
    bool _enabled = true;
    std::vector<ZilPriorityPair<ISystem>> _systems;
    std::vector<ZilPriorityPair<IInitializeSystem>> _initializeSystems;
    std::vector<ZilPriorityPair<IDeinitializeSystem>> _deinitializeSystems;
    std::vector<ZilPriorityPair<IExecuteSystem>> _executeSystems;
    std::vector<ZilPriorityPair<IExecuteFixedSystem>> _executeFixedSystems;
    std::vector<ZilPriorityPair<IExecuteLateSystem>> _executeLateSystems;
    std::vector<ZilPriorityPair<IEnableSystem>> _enableSystems;
    std::vector<ZilPriorityPair<IDisableSystem>> _disableSystems;
    std::vector<ZilPriorityPair<ICleanupSystem>> _cleanupSystems;
    std::vector<ZilPriorityPair<IResetSystem>> _resetSystems;
    std::vector<PendingEntry> _pending;
    std::vector<std::unique_ptr<ISystem>> _owned;
};

// The base every concrete scenario derives from.
class ZilScenario : public ZilBaseScenario
{
public:
    explicit ZilScenario(std::string aName) : ZilBaseScenario(std::move(aName)) {}
};
