#include "framework/ZilDelayed.h"

#include "OneShot.h"

#include "framework/ZilEngine.h"

#include "platform/core/Time.h"

#include <algorithm>

bool DelayedCall<>::Update(float aDeltaTime)
{
    delay -= aDeltaTime;
    if (delay > 0.0f)
    {
        return false;
    }
    Fire();
    return true;
}

void DelayedCall<>::Fire()
{
    CallOnce(_process);
}

void DelayedCall<>::Kill()
{
    _killed = true;
    ZilDelayed::Scenario().Remove(this);
}

void ZilDelayedCallScenario::Add(std::shared_ptr<DelayedCall<>> aDelayedCall)
{
    if (!aDelayedCall)
    {
        return;
    }
    if (_lockCount > 0)
    {
        _callPending.push_back({std::move(aDelayedCall), nullptr, PendingChange::Add});
        return;
    }
    _delayedCalls.push_back(std::move(aDelayedCall));
}

void ZilDelayedCallScenario::Remove(DelayedCall<>* aDelayedCall)
{
    if (aDelayedCall == nullptr)
    {
        return;
    }
    if (_lockCount > 0)
    {
        _callPending.push_back({nullptr, aDelayedCall, PendingChange::Remove});
        return;
    }
    auto at = std::find_if(_delayedCalls.begin(), _delayedCalls.end(),
                           [aDelayedCall](const std::shared_ptr<DelayedCall<>>& aCall) { return aCall.get() == aDelayedCall; });
    if (at != _delayedCalls.end())
    {
        _delayedCalls.erase(at);
    }
}

void ZilDelayedCallScenario::Clear()
{
    _delayedCalls.clear();
}

void ZilDelayedCallScenario::Lock()
{
    ++_lockCount;
}

void ZilDelayedCallScenario::Unlock()
{
    --_lockCount;
    if (_lockCount > 0)
    {
        return;
    }
    _lockCount = 0;
    const std::size_t count = _callPending.size();
    for (std::size_t i = 0; i < count && i < _callPending.size(); ++i)
    {
        PendingEntry entry = _callPending[i];
        if (entry.Change == PendingChange::Remove)
        {
            Remove(entry.Target);
        }
        else
        {
            Add(std::move(entry.Call));
        }
    }
    _callPending.clear();
}

void ZilDelayedCallScenario::AddedToEngine()
{
    ZilScenario::AddedToEngine();
    _delayedCalls.clear();
    _callPending.clear();
}

void ZilDelayedCallScenario::RemovedFromEngine()
{
    ZilScenario::RemovedFromEngine();
    _delayedCalls.clear();
    _delayedCalls.shrink_to_fit();
    _callPending.clear();
    _callPending.shrink_to_fit();
}

void ZilDelayedCallScenario::Execute()
{
    ZilScenario::Execute();
    Lock();
    const float gameStep = platform::Time::deltaTime();
    const float realStep = platform::Time::unscaledDeltaTime();
    const int count = static_cast<int>(_delayedCalls.size());
    for (int i = count - 1; i >= 0; --i)
    {
        // Clear() from an action may shrink the list under the pass.
        if (i >= static_cast<int>(_delayedCalls.size()))
        {
            continue;
        }
        // Held for the step: the action may drop every other reference to it.
        const std::shared_ptr<DelayedCall<>> call = _delayedCalls[static_cast<std::size_t>(i)];
        // Killed during this pass by an earlier action: its removal waits for the unlock, but it must not fire.
        if (call->IsKilled())
        {
            continue;
        }
        if (call->Update(call->isUnscaledTime ? realStep : gameStep))
        {
            if (i < static_cast<int>(_delayedCalls.size()) && _delayedCalls[static_cast<std::size_t>(i)] == call)
            {
                _delayedCalls.erase(_delayedCalls.begin() + i);
            }
        }
    }
    Unlock();
}

ZilDelayedCallScenario& ZilDelayed::Scenario()
{
    // Owned here rather than by the root, so a test that swaps roots never leaves it dangling; it joins
    // whichever root is current when it is not in it.
    static ZilDelayedCallScenario scenario;
    if (ZilEngine::Get<ZilDelayedCallScenario>() != &scenario)
    {
        ZilEngine::Add(&scenario, -1);
    }
    return scenario;
}

std::shared_ptr<DelayedCall<>> ZilDelayed::Call(float aDelay, std::function<void()> aFunc)
{
    auto call = std::make_shared<DelayedCall<>>(aDelay, std::move(aFunc));
    Scenario().Add(call);
    return call;
}
