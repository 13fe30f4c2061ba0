// One-shot calls run after a number of seconds, counted down in the engine's Execute phase.
//
// ZilDelayed::Call returns a handle; Kill() cancels the call before it fires and is harmless afterwards.
// The calls live in the delayed-call scenario, which joins the engine's root with priority -1 on first use,
// so they run after every scenario of higher priority. Each frame every pending call counts down by the
// frame's game-time step (real-time step when SetUpdate(true)); calls that reach 0 or below fire in that
// pass, from the last added towards the first.
// During a pass, calls added by an action first count down on the next frame; a call killed by an action
// never fires, also when the pass has not reached it yet.
// Game-time calls stand still while the time scale is 0. Main thread only.
#pragma once

#include "framework/ZilBaseScenario.h"

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

template <class... Ts> class DelayedCall;

template <> class DelayedCall<> : public std::enable_shared_from_this<DelayedCall<>>
{
public:
    using Process = std::function<void()>;

    DelayedCall() = default;
    DelayedCall(float aDelay, Process aProcess) : delay(aDelay), _process(std::move(aProcess)) {}
    virtual ~DelayedCall() = default;

    // Seconds left.
    float delay = 0.0f;
    bool isUnscaledTime = false;

    // Counts down; at 0 or below runs the action (when there is one), drops it and returns true.
    virtual bool Update(float aDeltaTime);

    // Takes the call out of the delayed-call scenario; it will not fire.
    void Kill();
    bool IsKilled() const { return _killed; }
    DelayedCall& SetUpdate(bool aIsUnscaledTime)
    {
        isUnscaledTime = aIsUnscaledTime;
        return *this;
    }
    DelayedCall& SetProcess(Process aProcess)
    {
        _process = std::move(aProcess);
        return *this;
    }

protected:
    // Runs the action once, when there is one, and drops it; Update calls it when the delay has run out.
    virtual void Fire();

private:
    Process _process;
    bool _killed = false;
};

// A call carrying its arguments to an action that takes them.
template <class... Ts> class DelayedCall : public DelayedCall<>
{
public:
    using Process = std::function<void(Ts...)>;

    DelayedCall& SetProcess(Process aProcess)
    {
        _process = std::move(aProcess);
        return *this;
    }
    DelayedCall& SetArgumens(Ts... aArgs)
    {
        _args = std::tuple<Ts...>(std::move(aArgs)...);
        return *this;
    }

protected:
    void Fire() override
    {
        if (_process)
        {
            Process process = std::move(_process);
            _process = nullptr;
            std::apply(process, _args);
        }
    }

private:
    Process _process;
    std::tuple<Ts...> _args;
};

class ZilDelayedCallScenario : public ZilScenario
{
public:
    using PendingChange = ZilBaseScenario::PendingChange;

    ZilDelayedCallScenario() : ZilScenario("Delayed Call Scenario") {}

    using ZilBaseScenario::Add;
    using ZilBaseScenario::Remove;

    // While a pass runs, recorded and applied after it. No check for a call already present.
    void Add(std::shared_ptr<DelayedCall<>> aDelayedCall);
    void Remove(DelayedCall<>* aDelayedCall);
    // Empties the call list at once.
    void Clear();
    // The call list's own lock, separate from the scenario's.
    void Lock();
    void Unlock();
    int Count() const { return static_cast<int>(_delayedCalls.size()); }

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Execute() override;

private:
    struct PendingEntry
    {
        std::shared_ptr<DelayedCall<>> Call;
        DelayedCall<>* Target;
        PendingChange Change;
    };

    int _lockCount = 0;
    std::vector<std::shared_ptr<DelayedCall<>>> _delayedCalls;
    std::vector<PendingEntry> _callPending;
};

class ZilDelayed
{
public:
    ZilDelayed() = delete;

    // The delayed-call scenario, joined to the current root (priority -1) when it is not in it yet.
    static ZilDelayedCallScenario& Scenario();

    static std::shared_ptr<DelayedCall<>> Call(float aDelay, std::function<void()> aFunc);

    template <class... Ts>
        requires(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 4)
    static std::shared_ptr<DelayedCall<Ts...>> Call(float aDelay, std::type_identity_t<std::function<void(Ts...)>> aFunc,
                                                    Ts... aArgs)
    {
        auto call = std::make_shared<DelayedCall<Ts...>>();
        call->delay = aDelay;
        call->SetProcess(std::move(aFunc));
        call->SetArgumens(std::move(aArgs)...);
        Scenario().Add(call);
        return call;
    }
};
