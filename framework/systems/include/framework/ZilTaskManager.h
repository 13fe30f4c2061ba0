// Task queues: steps run one after the other, at most one step per frame.
//
// A step is polled each frame until it reports done (Task), runs once (InstantTask) or waits a number of
// game-time seconds (Delay). Appending any step starts an idle manager. In Auto mode the task-manager
// scenario (priority -1 in the engine's root, joined on first use) runs every started manager each frame;
// in Manual mode the owner calls Execute. A cycled manager puts every finished step back at the end
// (unless the step ignores cycling), so it never runs empty.
// Every step takes at least one frame; the queue reports completion (EventFinished, then the one-shot
// OnComplete callback) in the frame after its last step finished.
// Wait steps share one accumulator per manager: it resets only when a wait completes, so a wait cut short
// by Break or Kill leaves its partial sum to the next wait. Paused time does not count.
// Managers are shared: the scenario holds a started Auto manager, so a running queue needs no other owner.
// Main thread only.
#pragma once

#include "framework/ZilBaseScenario.h"

#include "platform/core/Event.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class ITask
{
public:
    virtual ~ITask() = default;
    virtual bool IgnoreCycle() const = 0;
    virtual void SetIgnoreCycle(bool aIgnoreCycle) = 0;
    // True when the step is done.
    virtual bool Execute() = 0;
    // Drops the step's callback and arguments.
    virtual void Release() = 0;
};

class ZilTaskBase : public ITask
{
public:
    explicit ZilTaskBase(bool aIgnoreCycle) : _ignoreCycle(aIgnoreCycle) {}
    bool IgnoreCycle() const override { return _ignoreCycle; }
    void SetIgnoreCycle(bool aIgnoreCycle) override { _ignoreCycle = aIgnoreCycle; }

private:
    bool _ignoreCycle;
};

// What a polled and a run-once step share: a callback and the arguments it is called with. Self is the
// step type, so that the setters chain on it.
template <class Self, class Result, class... Ts> class ZilProcessTask : public ZilTaskBase
{
public:
    using TaskProcess = std::function<Result(Ts...)>;

    Self& SetProcess(TaskProcess aProcess)
    {
        _process = std::move(aProcess);
        return static_cast<Self&>(*this);
    }
    Self& SetArguments(Ts... aArgs)
    {
        _args.emplace(std::move(aArgs)...);
        return static_cast<Self&>(*this);
    }
    void Release() override
    {
        _process = nullptr;
        _args.reset();
    }

protected:
    explicit ZilProcessTask(bool aIgnoreCycle) : ZilTaskBase(aIgnoreCycle) {}

    // A step with no callback, or with parameters but no arguments set, has nothing to call.
    bool CanRun() const { return _process && (sizeof...(Ts) == 0 || _args.has_value()); }
    Result Run()
    {
        if constexpr (sizeof...(Ts) == 0)
        {
            return _process();
        }
        else
        {
            return std::apply(_process, *_args);
        }
    }

private:
    TaskProcess _process;
    std::optional<std::tuple<Ts...>> _args;
};

// A polled step: done when its predicate returns true.
template <class... Ts> class ZilTask : public ZilProcessTask<ZilTask<Ts...>, bool, Ts...>
{
public:
    explicit ZilTask(bool aIgnoreCycle = false) : ZilProcessTask<ZilTask<Ts...>, bool, Ts...>(aIgnoreCycle) {}

    bool Execute() override { return this->CanRun() ? this->Run() : true; }
};

// A run-once step: runs its action and is done.
template <class... Ts> class ZilInstantTask : public ZilProcessTask<ZilInstantTask<Ts...>, void, Ts...>
{
public:
    explicit ZilInstantTask(bool aIgnoreCycle = false)
        : ZilProcessTask<ZilInstantTask<Ts...>, void, Ts...>(aIgnoreCycle)
    {
    }

    bool Execute() override
    {
        if (this->CanRun())
        {
            this->Run();
        }
        return true;
    }
};

enum class UpdateMode
{
    Auto = 0,
    Manual = 1
};

class ZilTaskManager : public std::enable_shared_from_this<ZilTaskManager>
{
public:
    using TaskProcess0 = std::function<bool()>;
    using InstantProcess0 = std::function<void()>;

    // A new idle manager.
    static std::shared_ptr<ZilTaskManager> Do(bool aIsCycled);

    explicit ZilTaskManager(bool aIsCycled) : IsCycled(aIsCycled) {}

    // Raised when the queue runs empty, before the OnComplete callback.
    platform::Event<ZilTaskManager&> EventFinished;

    bool IsCycled = false;
    bool IsPaused = false;
    bool IsStarted = false;

    // ---- appending (each starts the manager) ----
    ZilTaskManager& Task(TaskProcess0 aProcess, bool aIgnoreCycle = false)
    {
        return Append(MakeStep<ZilTask>(std::move(aProcess)), aIgnoreCycle, false);
    }
    template <class... Ts>
        requires(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 5)
    ZilTaskManager& Task(std::type_identity_t<std::function<bool(Ts...)>> aProcess, Ts... aArgs,
                         bool aIgnoreCycle = false)
    {
        return Append(MakeStep<ZilTask, Ts...>(std::move(aProcess), std::move(aArgs)...), aIgnoreCycle,
                      false);
    }
    ZilTaskManager& InstantTask(InstantProcess0 aProcess, bool aIgnoreCycle = false)
    {
        return Append(MakeStep<ZilInstantTask>(std::move(aProcess)), aIgnoreCycle, false);
    }
    template <class... Ts>
        requires(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 5)
    ZilTaskManager& InstantTask(std::type_identity_t<std::function<void(Ts...)>> aProcess, Ts... aArgs,
                                bool aIgnoreCycle = false)
    {
        return Append(MakeStep<ZilInstantTask, Ts...>(std::move(aProcess), std::move(aArgs)...), aIgnoreCycle,
                      false);
    }
    // Waits aTime game-time seconds.
    ZilTaskManager& Delay(float aTime, bool aIgnoreCycle = false)
    {
        return Append(MakeDelay(aTime), aIgnoreCycle, false);
    }

    // ---- inserting at the front (behind the current step) ----
    ZilTaskManager& UrgentTask(TaskProcess0 aProcess, bool aIgnoreCycle = false)
    {
        return Append(MakeStep<ZilTask>(std::move(aProcess)), aIgnoreCycle, true);
    }
    template <class... Ts>
        requires(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 5)
    ZilTaskManager& UrgentTask(std::type_identity_t<std::function<bool(Ts...)>> aProcess, Ts... aArgs,
                               bool aIgnoreCycle = false)
    {
        return Append(MakeStep<ZilTask, Ts...>(std::move(aProcess), std::move(aArgs)...), aIgnoreCycle,
                      true);
    }
    ZilTaskManager& UrgentInstantTask(InstantProcess0 aProcess, bool aIgnoreCycle = false)
    {
        return Append(MakeStep<ZilInstantTask>(std::move(aProcess)), aIgnoreCycle, true);
    }
    template <class... Ts>
        requires(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 5)
    ZilTaskManager& UrgentInstantTask(std::type_identity_t<std::function<void(Ts...)>> aProcess, Ts... aArgs,
                                      bool aIgnoreCycle = false)
    {
        return Append(MakeStep<ZilInstantTask, Ts...>(std::move(aProcess), std::move(aArgs)...), aIgnoreCycle,
                      true);
    }
    ZilTaskManager& UrgentDelay(float aTime, bool aIgnoreCycle = false)
    {
        return Append(MakeDelay(aTime), aIgnoreCycle, true);
    }

    // Replaces an earlier callback; called once, then cleared.
    ZilTaskManager& OnComplete(std::function<void()> aCallback)
    {
        _completeDelegate = std::move(aCallback);
        return *this;
    }
    ZilTaskManager& SetUpdateMode(UpdateMode aUpdateMode);
    UpdateMode GetUpdateMode() const { return _updateMode; }

    // One frame of the queue.
    void Execute();
    // Ends the current step at once, as if it had reported done.
    void Break();
    // Stops without touching the steps.
    void Stop();
    // Stops, then releases and drops every waiting step (the current one stays).
    void Kill();

    // Waiting steps, the current one not counted.
    int TaskCount() const { return static_cast<int>(_queue.size()); }

private:
    template <template <class...> class Step, class... Ts, class F>
    static std::unique_ptr<ITask> MakeStep(F aProcess, Ts... aArgs)
    {
        auto task = std::make_unique<Step<Ts...>>();
        task->SetProcess(std::move(aProcess));
        if constexpr (sizeof...(Ts) > 0)
        {
            task->SetArguments(std::move(aArgs)...);
        }
        return task;
    }
    std::unique_ptr<ITask> MakeDelay(float aTime);
    ZilTaskManager& Append(std::unique_ptr<ITask> aTask, bool aIgnoreCycle, bool aUrgent);
    void Start();
    void NextTask(bool aIgnoreCycle);

    std::function<void()> _completeDelegate;
    std::deque<std::unique_ptr<ITask>> _queue;
    std::unique_ptr<ITask> _currentTask;
    bool _isHasTask = false;
    std::vector<std::unique_ptr<ITask>> _retired;
    int _running = 0;
    float _delay = 0.0f;
    UpdateMode _updateMode = UpdateMode::Auto;
};

class ZilTaskManagerScenario : public ZilScenario
{
public:
    ZilTaskManagerScenario() : ZilScenario("Task Manager Scenario") {}

    // The one scenario, joined to the current root (priority -1) when it is not in it yet.
    static ZilTaskManagerScenario& Instance();

    void AddManager(std::shared_ptr<ZilTaskManager> aManager);
    void RemoveManager(const ZilTaskManager* aManager);
    bool Contains(const ZilTaskManager* aManager) const;
    int ManagerCount() const { return static_cast<int>(_managers.size()); }
    // Kills every listed manager, last listed first.
    void KillAll();

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    // Its own child systems first, then the managers from the last listed to the first; a manager that
    // stops leaves the list at once, one listed during the pass first runs next frame.
    void Execute() override;

private:
    std::vector<std::shared_ptr<ZilTaskManager>> _managers;
};
