// Routines: C++20 coroutines hosted on a component.
//
//     Routine Blink(float aPeriod)
//     {
//         for (;;)
//         {
//             co_await Wait::Seconds(aPeriod);   // game (scaled) time
//             Toggle();
//         }
//     }
//     RoutineHandle h = StartRoutine(Blink(0.5f));   // inside a Component method
//
// Scheduling (see the frame order in Engine.h):
// - StartRoutine runs the body synchronously up to its first co_await; a routine that never waits finishes
//   inside StartRoutine.
// - Frame waits (NextFrame, Seconds, RealSeconds, Until, While, For) are checked once per frame right after
//   the Update hooks, in start order, and never on the frame the wait began: a wait entered during frame F
//   resumes at frame F+1 at the earliest.
//   Seconds use game time (stops at time scale 0), RealSeconds the unscaled real clock.
// - FixedStep resumes after the next physics step (after contact events), per step.
// - EndOfFrame resumes after the end-of-frame destroy queue of the frame it was entered in.
// - Until / While evaluate the condition at the co_await first (no wait when already satisfied), then once
//   per frame. For(op) resumes once op->isDone.
// - `co_await OtherRoutine()` runs a nested routine on the same host; the outer one resumes the moment the
//   nested one finishes.
// A routine stops (its frame is destroyed, locals run their destructors, no further code of it runs) when
// its host component is destroyed or marked destroyed, when the host's object is deactivated, and on
// StopRoutine / StopAllRoutines. Disabling the host component (enabled = false) does not stop it.
// Stopping a routine from inside itself takes effect when it next suspends.
// An exception escaping a routine is logged as an error and ends that routine.
// A routine may destroy its own host; it does not run past its next co_await then.
// Starting a routine takes its coroutine frame from the frames of finished routines of its size class when
// one is free (the first routines of a size allocate it); waiting and resuming allocate nothing.
#pragma once

#include "platform/core/AsyncOperation.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform
{

class Component;

// Identifies one started routine; stays valid (reads as not running) after the routine ends.
struct RoutineHandle
{
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool operator==(const RoutineHandle&) const = default;
    constexpr explicit operator bool() const { return index != 0; }

    // True while the routine has not finished or been stopped.
    bool IsRunning() const;
};

namespace detail
{

enum class WaitKind : uint8_t
{
    None,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    FixedStep,
    EndOfFrame,
    Condition,
    Async,
};

struct RoutineState;

// Called by the awaiters below; defined by the engine.
// aSelf is the innermost coroutine, the one to resume when the wait is over.
void BeginWait(RoutineState* aState, std::coroutine_handle<> aSelf, WaitKind aKind, double aSeconds = 0.0);
void BeginConditionWait(RoutineState* aState, std::coroutine_handle<> aSelf, bool (*aTest)(void*), void* aData,
                        bool aWanted);
void BeginAsyncWait(RoutineState* aState, std::coroutine_handle<> aSelf, AsyncOperation* aOperation);
void RoutineFinished(RoutineState* aState);

} // namespace detail

class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type
    {
        detail::RoutineState* state = nullptr; // the top-level routine's scheduler entry
        std::coroutine_handle<promise_type> parent;

        // Finished routines' frames are kept for reuse per size class, so a routine started in play (a
        // level's win) costs no allocation once one of its size has run.
        static void* operator new(std::size_t aSize);
        static void operator delete(void* aFrame, std::size_t aSize) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle aSelf) noexcept
            {
                promise_type& p = aSelf.promise();
                if (p.parent && !p.failed)
                    return p.parent;
                if (p.state)
                    detail::RoutineFinished(p.state);
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        bool failed = false;
    };

    Routine() = default;
    Routine(Routine&& aOther) noexcept : _handle(std::exchange(aOther._handle, {})) {}
    Routine& operator=(Routine&& aOther) noexcept
    {
        if (this != &aOther)
        {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(aOther._handle, {});
        }
        return *this;
    }
    ~Routine()
    {
        if (_handle)
            _handle.destroy();
    }

    bool IsValid() const { return static_cast<bool>(_handle); }
    // Gives up ownership of the coroutine frame (the engine takes it when the routine starts).
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine from inside another one runs it nested on the same host.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle aParent) noexcept
    {
        promise_type& child = _handle.promise();
        child.state = aParent.promise().state;
        child.parent = aParent;
        return _handle;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle aHandle) : _handle(aHandle) {}
    Handle _handle;
};

namespace detail
{

struct SimpleWait
{
    WaitKind kind;
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle aSelf) const { BeginWait(aSelf.promise().state, aSelf, kind, seconds); }
    void await_resume() const noexcept {}
};

template <class F>
struct ConditionWait
{
    F test;
    bool wanted; // resume when test() == wanted

    static bool Thunk(void* aSelf) { return static_cast<bool>(static_cast<ConditionWait*>(aSelf)->test()); }

    bool await_ready() { return static_cast<bool>(test()) == wanted; }
    void await_suspend(Routine::Handle aSelf)
    {
        BeginConditionWait(aSelf.promise().state, aSelf, &Thunk, this, wanted);
    }
    void await_resume() const noexcept {}
};

struct AsyncWait
{
    AsyncOperationPtr operation;

    bool await_ready() const noexcept { return !operation || operation->isDone; }
    void await_suspend(Routine::Handle aSelf) const
    {
        BeginAsyncWait(aSelf.promise().state, aSelf, operation.get());
    }
    void await_resume() const noexcept {}
};

} // namespace detail

// The waits a routine can co_await.
namespace Wait
{

inline detail::SimpleWait NextFrame()
{
    return {detail::WaitKind::NextFrame, 0.0};
}
// Game time; resumes on the first frame whose game time reaches start + aSeconds.
inline detail::SimpleWait Seconds(float aSeconds)
{
    return {detail::WaitKind::ScaledSeconds, static_cast<double>(aSeconds)};
}
// Unscaled real time (time since start of the engine's clock).
inline detail::SimpleWait RealSeconds(float aSeconds)
{
    return {detail::WaitKind::RealSeconds, static_cast<double>(aSeconds)};
}
inline detail::SimpleWait FixedStep()
{
    return {detail::WaitKind::FixedStep, 0.0};
}
inline detail::SimpleWait EndOfFrame()
{
    return {detail::WaitKind::EndOfFrame, 0.0};
}
// aTest is called on the main thread; it lives in the routine's frame while waiting.
template <class F>
detail::ConditionWait<std::decay_t<F>> Until(F&& aTest)
{
    return {std::forward<F>(aTest), true};
}
template <class F>
detail::ConditionWait<std::decay_t<F>> While(F&& aTest)
{
    return {std::forward<F>(aTest), false};
}
inline detail::AsyncWait For(AsyncOperationPtr aOperation)
{
    return {std::move(aOperation)};
}

} // namespace Wait

} // namespace platform
