/*
 * Runs queued tasks one at a time, calling the current task's step once per Execute until it
 * reports done. Append queues a task and starts the manager if needed. In Auto mode a started
 * manager is listed in ZilTaskManagerScenario, which shares ownership of it and executes it on
 * each pass; in Manual mode the owner must call Execute. A cycled manager puts finished tasks back
 * at the end of the queue, unless they ignore the cycle.
 */
#include "framework/ZilTaskManager.h"

#include "OneShot.h"

#include "framework/ListExtension.h"
#include "framework/ZilEngine.h"

#include "platform/core/Time.h"

#include <algorithm>

std::shared_ptr<ZilTaskManager> ZilTaskManager::Do(bool aIsCycled)
{
    return std::make_shared<ZilTaskManager>(aIsCycled);
}

std::unique_ptr<ITask> ZilTaskManager::MakeDelay(float aTime)
{
    auto task = std::make_unique<ZilTask<float>>();
    // The step belongs to this manager, so the manager outlives it.
    task->SetProcess([this](float aWait) {
        // Adds up frame time in _delay, which the manager's delay tasks share as only one task is
        // current at a time. A wait of 0.5 with frames of 0.2 reaches 0.2, 0.4, then 0.6 and ends;
        // the extra 0.1 isn't carried over.
        const float sum = _delay + platform::Time::deltaTime();
        if (aWait <= sum)
        {
            _delay = 0.0f;
            return true;
        }
        _delay = sum;
        return false;
    });
    task->SetArguments(aTime);
    return task;
}

ZilTaskManager& ZilTaskManager::Append(std::unique_ptr<ITask> aTask, bool aIgnoreCycle, bool aUrgent)
{
    aTask->SetIgnoreCycle(aIgnoreCycle);
    if (aUrgent)
    {
        // Urgent means next, not now: the current task carries on. Appending A, B, then an urgent
        // C runs A, C, B, because A became current when its Append started the manager.
        _queue.push_front(std::move(aTask));
    }
    else
    {
        _queue.push_back(std::move(aTask));
    }
    Start();
    return *this;
}

void ZilTaskManager::Start()
{
    if (IsStarted)
    {
        return;
    }
    if (_updateMode == UpdateMode::Auto)
    {
        // shared_from_this throws unless a shared_ptr owns the manager, which is why managers are
        // made through Do.
        ZilTaskManagerScenario::Instance().AddManager(shared_from_this());
    }
    NextTask(false);
    IsPaused = false;
    IsStarted = true;
}

// Retires the current task and takes the next from the queue. With cycling on and tasks A, B, C
// where B ignores the cycle, the order is A, B, C, A, C and so on.
void ZilTaskManager::NextTask(bool aIgnoreCycle)
{
    if (_isHasTask && _currentTask)
    {
        if (IsCycled && !aIgnoreCycle)
        {
            _queue.push_back(std::move(_currentTask));
        }
        else if (_running > 0)
        {
            // The step may be the one running (it called Break): release it once it has returned.
            _retired.push_back(std::move(_currentTask));
        }
        else
        {
            _currentTask->Release();
        }
    }
    _currentTask = ListExtension::PopFirst(_queue);
    _isHasTask = _currentTask != nullptr;
}

void ZilTaskManager::Execute()
{
    if (!IsStarted || IsPaused)
    {
        return;
    }
    if (!_isHasTask)
    {
        // Held: a finished handler may drop the last other reference to this manager.
        const std::shared_ptr<ZilTaskManager> self = weak_from_this().lock();
        // Stopped before the handlers run, so an Append from one of them finds IsStarted false and
        // starts the manager afresh. This point is reached one Execute after the last task ended.
        Stop();
        EventFinished.Raise(*this);
        CallOnce(_completeDelegate);
        return;
    }
    // The step may Kill, Break or append to this manager; it stays alive until it has returned.
    ITask* step = _currentTask.get();
    ++_running;
    const bool done = step->Execute();
    --_running;
    // If the step called Break, another task may already be current, and advancing again would
    // drop it before it ran.
    if (done && _currentTask.get() == step)
    {
        NextTask(step->IgnoreCycle());
    }
    for (auto& retired : _retired)
    {
        retired->Release();
    }
    _retired.clear();
}

void ZilTaskManager::Break()
{
    if (_isHasTask && _currentTask)
    {
        // The task's own flag is passed on, so a broken-off task in a cycled manager still comes
        // round again unless it ignores the cycle.
        NextTask(_currentTask->IgnoreCycle());
    }
}

void ZilTaskManager::Stop()
{
    if (!IsStarted)
    {
        return;
    }
    if (_updateMode == UpdateMode::Auto)
    {
        // This may drop the last reference to the manager, and IsStarted is written afterwards, so
        // the caller must hold one, as Execute and KillAll do.
        ZilTaskManagerScenario::Instance().RemoveManager(this);
    }
    IsStarted = false;
}

// Empties the queue but leaves _currentTask in place, since its step may be the caller.
void ZilTaskManager::Kill()
{
    Stop();
    for (auto& task : _queue)
    {
        task->Release();
    }
    _queue.clear();
}

ZilTaskManager& ZilTaskManager::SetUpdateMode(UpdateMode aUpdateMode)
{
    if (aUpdateMode == _updateMode)
    {
        return *this;
    }
    _updateMode = aUpdateMode;
    // A manager that hasn't started only stores the mode; Start lists it later if the mode is
    // Auto.
    if (IsStarted)
    {
        if (aUpdateMode == UpdateMode::Manual)
        {
            ZilTaskManagerScenario::Instance().RemoveManager(this);
        }
        else
        {
            ZilTaskManagerScenario::Instance().AddManager(shared_from_this());
        }
    }
    return *this;
}

ZilTaskManagerScenario& ZilTaskManagerScenario::Instance()
{
    // Owned here rather than by the root, so a test that swaps roots never leaves it dangling.
    static ZilTaskManagerScenario scenario;
    if (ZilEngine::Get<ZilTaskManagerScenario>() != &scenario)
    {
        // With priority -1 it runs after systems of priority 0 and above, as scenarios walk from
        // high to low.
        ZilEngine::Add(&scenario, -1);
    }
    return scenario;
}

void ZilTaskManagerScenario::AddManager(std::shared_ptr<ZilTaskManager> aManager)
{
    _managers.push_back(std::move(aManager));
}

void ZilTaskManagerScenario::RemoveManager(const ZilTaskManager* aManager)
{
    auto at = std::find_if(_managers.begin(), _managers.end(),
                           [aManager](const std::shared_ptr<ZilTaskManager>& aEntry) { return aEntry.get() == aManager; });
    if (at != _managers.end())
    {
        _managers.erase(at);
    }
}

bool ZilTaskManagerScenario::Contains(const ZilTaskManager* aManager) const
{
    return std::any_of(_managers.begin(), _managers.end(),
                       [aManager](const std::shared_ptr<ZilTaskManager>& aEntry) { return aEntry.get() == aManager; });
}

void ZilTaskManagerScenario::KillAll()
{
    // Backwards, because Kill takes an Auto manager out of this list; only entries already handled
    // shift.
    for (int i = static_cast<int>(_managers.size()) - 1; i >= 0; --i)
    {
        if (i < static_cast<int>(_managers.size()))
        {
            const std::shared_ptr<ZilTaskManager> manager = _managers[static_cast<std::size_t>(i)];
            manager->Kill();
        }
    }
}

void ZilTaskManagerScenario::AddedToEngine()
{
    ZilScenario::AddedToEngine();
    // Joining a root starts with an empty list, so managers from an earlier root aren't carried
    // over.
    _managers.clear();
}

void ZilTaskManagerScenario::RemovedFromEngine()
{
    ZilScenario::RemovedFromEngine();
    _managers.clear();
    _managers.shrink_to_fit();
}

void ZilTaskManagerScenario::Execute()
{
    ZilScenario::Execute();
    // Runs the newest manager first. One that stops itself shifts only entries already run, so
    // none is skipped.
    for (int i = static_cast<int>(_managers.size()) - 1; i >= 0; --i)
    {
        if (i >= static_cast<int>(_managers.size()))
        {
            continue;
        }
        // Held for the step: a manager that stops leaves the list, which may hold its last reference.
        const std::shared_ptr<ZilTaskManager> manager = _managers[static_cast<std::size_t>(i)];
        manager->Execute();
    }
}
