/*
 * Keeps registered systems in one master list plus one list per phase, and runs a phase by walking
 * its list. Lists are sorted by ascending priority but walked from the back, so higher priorities
 * run first and, among equals, the one added last runs first. While the scenario is locked,
 * additions and removals go to _pending, and the Unlock that brings the count to zero applies them
 * in the order they were asked for. Execute, ExecuteFixed, ExecuteLate and Cleanup also depend on
 * _enabled, while the other phases run regardless.
 */
#include "framework/ZilBaseScenario.h"

#include <algorithm>

namespace
{

// Stable insert by ascending priority: after every entry of the same or smaller priority.
template <class T> void InsertSorted(std::vector<ZilPriorityPair<T>>& aList, T* aSystem, int aPriority)
{
    // upper_bound finds the first entry with a greater priority. Adding 5 to priorities -1, 5, 8
    // gives index 2, behind the existing 5, so the backward walk runs 8, the new 5, the old 5,
    // then -1.
    auto at = std::upper_bound(aList.begin(), aList.end(), aPriority,
                               [](int aValue, const ZilPriorityPair<T>& aPair) { return aValue < aPair.Priority; });
    aList.insert(at, ZilPriorityPair<T>(aSystem, aPriority));
}

template <class T> void JoinIfImplements(std::vector<ZilPriorityPair<T>>& aList, ISystem* aSystem, int aPriority)
{
    // A cast from ISystem to the phase interface; it gives null for a system that doesn't
    // implement the phase, which then stays out of that list.
    if (T* phase = dynamic_cast<T*>(aSystem))
    {
        InsertSorted(aList, phase, aPriority);
    }
}

template <class T> void LeaveIfImplements(std::vector<ZilPriorityPair<T>>& aList, ISystem* aSystem)
{
    if (T* phase = dynamic_cast<T*>(aSystem))
    {
        // Entries hold the phase pointer, not the ISystem one, so the same cast is repeated to
        // have something comparable. Every matching entry goes, including those of a system added
        // more than once.
        std::erase_if(aList, [phase](const ZilPriorityPair<T>& aPair) { return aPair.System == phase; });
    }
}

// The list may grow or shrink under the walk; each step reads it as it stands.
template <class T, void (T::*Step)()> void Walk(const std::vector<ZilPriorityPair<T>>& aList)
{
    // The test comes before the decrement, so a size of 3 visits 2, 1, 0 and an empty list visits
    // nothing, without the unsigned index being used after it wraps.
    for (std::size_t i = aList.size(); i-- > 0;)
    {
        if (i < aList.size())
        {
            (aList[i].System->*Step)();
        }
    }
}

} // namespace

ZilBaseScenario::ZilBaseScenario(std::string aName) : Name(std::move(aName)) {}

ZilBaseScenario::~ZilBaseScenario() = default;

ISystem* ZilBaseScenario::Add(ISystem* aSystem, int aPriority)
{
    if (aSystem == nullptr)
    {
        return nullptr;
    }
    if (IsLocked())
    {
        // The system is returned as if added, but it is in no list and has had no AddedToEngine
        // call until the pending changes are applied.
        _pending.push_back({ZilPriorityPair<ISystem>(aSystem, aPriority), PendingChange::Add});
        return aSystem;
    }
    InsertSorted(_systems, aSystem, aPriority);
    JoinIfImplements(_initializeSystems, aSystem, aPriority);
    JoinIfImplements(_deinitializeSystems, aSystem, aPriority);
    JoinIfImplements(_disableSystems, aSystem, aPriority);
    JoinIfImplements(_enableSystems, aSystem, aPriority);
    JoinIfImplements(_executeSystems, aSystem, aPriority);
    JoinIfImplements(_executeFixedSystems, aSystem, aPriority);
    JoinIfImplements(_executeLateSystems, aSystem, aPriority);
    JoinIfImplements(_cleanupSystems, aSystem, aPriority);
    JoinIfImplements(_resetSystems, aSystem, aPriority);
    // Called after the system is in its lists, so the hook already sees it registered.
    aSystem->AddedToEngine();
    return aSystem;
}

ISystem* ZilBaseScenario::Remove(ISystem* aSystem)
{
    if (aSystem == nullptr)
    {
        return nullptr;
    }
    if (IsLocked())
    {
        // The priority 0 is only a filler: ApplyPending reads the priority for additions alone.
        _pending.push_back({ZilPriorityPair<ISystem>(aSystem, 0), PendingChange::Remove});
        return aSystem;
    }
    std::erase_if(_systems, [aSystem](const ZilPriorityPair<ISystem>& aPair) { return aPair.System == aSystem; });
    LeaveIfImplements(_initializeSystems, aSystem);
    LeaveIfImplements(_deinitializeSystems, aSystem);
    LeaveIfImplements(_disableSystems, aSystem);
    LeaveIfImplements(_enableSystems, aSystem);
    LeaveIfImplements(_executeSystems, aSystem);
    LeaveIfImplements(_executeFixedSystems, aSystem);
    LeaveIfImplements(_executeLateSystems, aSystem);
    LeaveIfImplements(_cleanupSystems, aSystem);
    LeaveIfImplements(_resetSystems, aSystem);
    aSystem->RemovedFromEngine();
    return aSystem;
}

void ZilBaseScenario::Initialize()
{
    Walk<IInitializeSystem, &IInitializeSystem::Initialize>(_initializeSystems);
}

void ZilBaseScenario::Deinitialize()
{
    Walk<IDeinitializeSystem, &IDeinitializeSystem::Deinitialize>(_deinitializeSystems);
}

void ZilBaseScenario::Execute()
{
    if (!_enabled)
    {
        return;
    }
    Walk<IExecuteSystem, &IExecuteSystem::Execute>(_executeSystems);
}

void ZilBaseScenario::ExecuteFixed()
{
    if (!_enabled)
    {
        return;
    }
    Walk<IExecuteFixedSystem, &IExecuteFixedSystem::ExecuteFixed>(_executeFixedSystems);
}

void ZilBaseScenario::ExecuteLate()
{
    if (!_enabled)
    {
        return;
    }
    Walk<IExecuteLateSystem, &IExecuteLateSystem::ExecuteLate>(_executeLateSystems);
}

void ZilBaseScenario::Cleanup()
{
    if (!_enabled)
    {
        return;
    }
    Walk<ICleanupSystem, &ICleanupSystem::Cleanup>(_cleanupSystems);
}

void ZilBaseScenario::Disable()
{
    // The handlers run before the flag changes, and nothing checks the old state, so a second
    // Disable runs them again. Enable works the same way.
    Walk<IDisableSystem, &IDisableSystem::Disable>(_disableSystems);
    _enabled = false;
}

void ZilBaseScenario::Enable()
{
    Walk<IEnableSystem, &IEnableSystem::Enable>(_enableSystems);
    _enabled = true;
}

void ZilBaseScenario::Reset()
{
    Walk<IResetSystem, &IResetSystem::Reset>(_resetSystems);
}

void ZilBaseScenario::Lock()
{
    ++_lockCount;
}

void ZilBaseScenario::Unlock()
{
    --_lockCount;
    if (_lockCount <= 0)
    {
        // Brings the count back to zero after an Unlock without a matching Lock, so that the next
        // Lock counts from one again.
        _lockCount = 0;
        ApplyPending();
    }
}

void ZilBaseScenario::ApplyPending()
{
    // By index and by copy: an applied Add or Remove runs hooks that may touch _pending.
    const std::size_t count = _pending.size();
    // The second bound covers a nested Unlock in a hook, which clears _pending while this loop is
    // still on it.
    for (std::size_t i = 0; i < count && i < _pending.size(); ++i)
    {
        const PendingEntry entry = _pending[i];
        if (entry.Change == PendingChange::Remove)
        {
            Remove(entry.Pair.System);
        }
        else
        {
            Add(entry.Pair.System, entry.Pair.Priority);
        }
    }
    _pending.clear();
}
