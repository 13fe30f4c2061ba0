// Routine scheduling and timed calls by name.
#include "EngineInternal.h"

#include <cstddef>
#include <exception>
#include <mutex>
#include <new>

namespace platform
{

namespace
{

// Process-wide pool so handles stay checkable after their engine is gone.
struct RoutinePool
{
    // States are held by pointer so that their addresses survive growth of this vector; engines
    // and promises keep raw pointers to them.
    std::vector<std::unique_ptr<detail::RoutineState>> slots; // index + 1 = handle index
    std::vector<uint32_t> free;
};

RoutinePool& Pool()
{
    static RoutinePool pool;
    return pool;
}

// Reuses the slot freed last or adds a new one. All fields are reset except index and generation,
// which must survive so that handles from an earlier use of the slot still fail to match.
detail::RoutineState* Acquire()
{
    RoutinePool& p = Pool();
    detail::RoutineState* st;
    if (!p.free.empty())
    {
        st = p.slots[p.free.back() - 1].get();
        p.free.pop_back();
    }
    else
    {
        p.slots.push_back(std::make_unique<detail::RoutineState>());
        st = p.slots.back().get();
        st->index = static_cast<uint32_t>(p.slots.size());
    }
    const uint32_t index = st->index;
    const uint32_t generation = st->generation;
    *st = detail::RoutineState{};
    st->index = index;
    st->generation = generation;
    st->inUse = true;
    return st;
}

void ReleaseState(detail::RoutineState& aState)
{
    aState.inUse = false;
    // Makes existing handles to this slot stale before it can be handed out again.
    ++aState.generation;
    Pool().free.push_back(aState.index);
}

detail::RoutineState* Lookup(RoutineHandle aHandle)
{
    RoutinePool& p = Pool();
    // Handle indexes are one-based, so 0 names no slot.
    if (aHandle.index == 0 || aHandle.index > p.slots.size())
        return nullptr;
    detail::RoutineState* st = p.slots[aHandle.index - 1].get();
    return (st->inUse && st->generation == aHandle.generation) ? st : nullptr;
}

} // namespace

bool RoutineHandle::IsRunning() const
{
    const detail::RoutineState* st = Lookup(*this);
    return st && !st->done && !st->stopRequested;
}

// ---- waits, called from inside the coroutine ----

namespace detail
{

// Records which coroutine to resume and what it waits for; root stays the outermost frame while
// current may be a nested one. The epoch holds the matching counter as it stands now, and
// SweepRoutines asks for a higher one, so even a wait of 0 seconds begun in frame 10 is not over
// before frame 11.
void BeginWait(RoutineState* aState, std::coroutine_handle<> aSelf, WaitKind aKind, double aSeconds)
{
    Engine::Impl& im = *aState->engine;
    aState->current = aSelf;
    aState->wait = aKind;
    switch (aKind)
    {
    case WaitKind::FixedStep:
        aState->epoch = im.fixedStepCount;
        break;
    case WaitKind::EndOfFrame:
        aState->epoch = im.endOfFrameCount;
        break;
    default:
        aState->epoch = im.frameCount;
        break;
    }
    if (aKind == WaitKind::ScaledSeconds)
        aState->until = im.time + aSeconds;
    else if (aKind == WaitKind::RealSeconds)
        aState->until = (im.clock->Now() - im.clockStart) + aSeconds;
}

// The test is polled by the sweeps of later frames until it returns aWanted, so aData must stay
// valid for as long as the routine waits.
void BeginConditionWait(RoutineState* aState, std::coroutine_handle<> aSelf, bool (*aTest)(void*), void* aData,
                        bool aWanted)
{
    BeginWait(aState, aSelf, WaitKind::Condition);
    aState->test = aTest;
    aState->testData = aData;
    aState->wanted = aWanted;
}

void BeginAsyncWait(RoutineState* aState, std::coroutine_handle<> aSelf, AsyncOperation* aOperation)
{
    BeginWait(aState, aSelf, WaitKind::Async);
    // A null operation counts as done, so the routine goes on in the next frame.
    aState->async = aOperation;
}

void RoutineFinished(RoutineState* aState)
{
    // Only the flag is set here. Resume reads it once control has come back from the coroutine,
    // and then lets Finish destroy the frame.
    aState->done = true;
}

} // namespace detail

namespace
{
// Free coroutine frames by size class. A class's list holds at most kKeptPerClass frames, so what is kept
// is bounded and does not grow across levels; larger frames go to the heap as usual.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32; // frames up to 2 KB
constexpr std::size_t kKeptPerClass = 64;

// The link is written into the freed frame's own memory, so the lists need no storage of their
// own.
struct FreeFrame
{
    FreeFrame* next;
};

struct FrameLists
{
    std::mutex lock; // routines run on the main thread; the lock only keeps a stray thread safe
    FreeFrame* heads[kClasses] = {};
    std::size_t counts[kClasses] = {};
};

// Never destroyed: a routine's frame may be freed while static objects are torn down at exit.
FrameLists& Frames()
{
    static FrameLists* lists = new FrameLists;
    return *lists;
}

// Rounds up to whole classes: 1 to 64 bytes give class 0, 65 bytes give class 1 and 2048 bytes
// give class 31. From 2049 bytes on the result reaches kClasses and the lists are bypassed.
std::size_t ClassOf(std::size_t aSize)
{
    return (aSize + kClassBytes - 1) / kClassBytes - 1;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t aSize)
{
    const std::size_t c = ClassOf(aSize);
    if (c >= kClasses)
        return ::operator new(aSize);
    FrameLists& lists = Frames();
    {
        std::lock_guard<std::mutex> hold(lists.lock);
        if (FreeFrame* frame = lists.heads[c])
        {
            lists.heads[c] = frame->next;
            --lists.counts[c];
            return frame;
        }
    }
    // Allocates the full size of the class, not aSize, because the block may later be reused for a
    // larger frame of the same class: a 65-byte frame gets 128 bytes.
    return ::operator new((c + 1) * kClassBytes);
}

// The size passed in is the one operator new received, so both compute the same class. Once that
// class's list is full, the frame goes back to the heap.
void Routine::promise_type::operator delete(void* aFrame, std::size_t aSize) noexcept
{
    const std::size_t c = ClassOf(aSize);
    if (c < kClasses)
    {
        FrameLists& lists = Frames();
        std::lock_guard<std::mutex> hold(lists.lock);
        if (lists.counts[c] < kKeptPerClass)
        {
            auto* frame = static_cast<FreeFrame*>(aFrame);
            frame->next = lists.heads[c];
            lists.heads[c] = frame;
            ++lists.counts[c];
            return;
        }
    }
    ::operator delete(aFrame);
}

// Logs the exception and lets it go no further, so one failing routine does not break the sweep
// that resumed it.
void Routine::promise_type::unhandled_exception()
{
    failed = true;
    std::string where = "routine";
    if (state && state->host && state->host->IsAlive())
        where = state->host->Path();
    // Rethrowing the current exception inside this block is how its type is found out.
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        LogError(where, std::string("routine stopped by an exception: ") + e.what());
    }
    catch (...)
    {
        LogError(where, "routine stopped by an exception");
    }
}

// ---- the scheduler ----

void EngineImpl::Resume(detail::RoutineState& aState)
{
    // While this is set, StopRoutine only leaves a request and sweeps pass the routine by, because
    // an executing frame must be neither destroyed nor resumed.
    aState.running = true;
    // Cleared first so that the check after resuming can tell whether the coroutine began a new
    // wait.
    aState.wait = detail::WaitKind::None;
    std::coroutine_handle<> h = aState.current;
    h.resume();
    aState.running = false;
    // The stop may have been requested by the routine itself or by code it called; now that it is
    // suspended, its frame can be destroyed.
    if (aState.done || aState.stopRequested)
    {
        Finish(aState);
        return;
    }
    if (aState.wait == detail::WaitKind::None)
    {
        // Suspended on something that is not one of our waits: look again next frame.
        aState.wait = detail::WaitKind::NextFrame;
        aState.epoch = aState.engine->frameCount;
    }
}

// Destroys the coroutine, leaves a hole in the engine's list and returns the state to the pool.
// The entry is set to null and not erased because a sweep may be walking the list by index;
// CompactRoutines closes the holes later.
void EngineImpl::Finish(detail::RoutineState& aState)
{
    Engine::Impl& im = *aState.engine;
    // Destroying the frame runs destructors (parameters, locals of suspended outer routines) that may stop
    // routines of this host again; this one must not be finished, counted or released twice.
    aState.stopRequested = true;
    if (aState.root)
    {
        // Destroying the outermost frame destroys nested routines with it (they are owned by its awaiters).
        Routine::Handle root = aState.root;
        // Cleared before the destroy call, since that call can run code that reaches this state
        // again.
        aState.root = {};
        root.destroy();
    }
    if (aState.host)
        --aState.host->_routineCount;
    if (aState.listIndex < im.routines.size() && im.routines[aState.listIndex] == &aState)
    {
        im.routines[aState.listIndex] = nullptr;
        ++im.routineHoles;
    }
    // Must come last: after this the state can be acquired for another routine.
    ReleaseState(aState);
}

// Ends a suspended routine at once. One that is executing, for instance because it stops itself,
// is only flagged, and Resume finishes it when it next suspends.
void EngineImpl::StopRoutine(detail::RoutineState& aState)
{
    if (aState.stopRequested)
        return;
    if (aState.running)
    {
        aState.stopRequested = true; // finished when it next suspends
        return;
    }
    aState.stopRequested = true;
    Finish(aState);
}

void EngineImpl::StopRoutinesOf(Engine::Impl& aImpl, Component& aHost)
{
    // The host's count allows an early end. The size is read again on every pass because
    // destructors run by Finish may change the list.
    for (size_t i = 0; i < aImpl.routines.size() && aHost._routineCount > 0; ++i)
        if (detail::RoutineState* st = aImpl.routines[i])
            if (st->host == &aHost && !st->stopRequested)
                StopRoutine(*st);
}

// Resumes the routines whose wait is over. The fixed-step and end-of-frame sweeps each handle
// their own kind of wait; a sweep with another kind handles the frame-based ones: next frame, both
// kinds of seconds, conditions and asynchronous operations.
void EngineImpl::SweepRoutines(Engine::Impl& aImpl, detail::WaitKind aKind)
{
    using detail::WaitKind;
    if (aImpl.routines.empty())
        return;
    // A resumed routine may lead to another sweep, so this is a depth and not a flag.
    // CompactRoutines does nothing while it is above zero, which keeps the loop's indexes valid.
    ++aImpl.routineSweepDepth;
    // Routines started during the sweep land beyond this count; StartRoutine has already run them
    // to their first wait.
    const size_t n = aImpl.routines.size();
    // Read once so that all real-time waits in this sweep are compared with the same moment.
    const double real = aImpl.clock->Now() - aImpl.clockStart;
    for (size_t i = 0; i < n; ++i)
    {
        detail::RoutineState* st = aImpl.routines[i];
        if (!st || st->running || st->done || st->stopRequested)
            continue;
        bool ready = false;
        if (aKind == WaitKind::FixedStep)
            ready = st->wait == WaitKind::FixedStep && st->epoch < aImpl.fixedStepCount;
        else if (aKind == WaitKind::EndOfFrame)
            ready = st->wait == WaitKind::EndOfFrame && st->epoch < aImpl.endOfFrameCount;
        else if (st->epoch < aImpl.frameCount)
        {
            switch (st->wait)
            {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::ScaledSeconds:
                // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to
                // slightly less than 1.0 and would otherwise cost a one-second wait an extra
                // frame.
                ready = aImpl.time + 1e-9 >= st->until;
                break;
            case WaitKind::RealSeconds:
                ready = real + 1e-9 >= st->until;
                break;
            case WaitKind::Condition:
                ready = st->test(st->testData) == st->wanted;
                break;
            case WaitKind::Async:
                ready = !st->async || st->async->isDone;
                break;
            default:
                break;
            }
        }
        if (ready)
            Resume(*st);
    }
    --aImpl.routineSweepDepth;
}

// Closes the holes in place and keeps the order. Each moved state gets its new listIndex, which
// Finish needs to find its entry: in [A, null, B], B goes from index 2 to 1.
void EngineImpl::CompactRoutines(Engine::Impl& aImpl)
{
    if (aImpl.routineHoles == 0 || aImpl.routineSweepDepth > 0)
        return;
    auto& r = aImpl.routines;
    size_t out = 0;
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i])
        {
            r[i]->listIndex = out;
            r[out++] = r[i];
        }
    r.resize(out);
    aImpl.routineHoles = 0;
}

// Moves the coroutine into a pooled state and runs it up to its first wait before returning. An
// invalid routine, or a host that is marked or inactive in the hierarchy, gives an empty handle.
RoutineHandle Component::StartRoutine(Routine aRoutine)
{
    if (!aRoutine.IsValid())
        return {};
    if (_marked || !_gameObject || !_gameObject->activeInHierarchy())
    {
        LogWarning(_gameObject ? Path() : std::string("routine"),
                   "routine not started: the object is inactive or destroyed");
        return {};
    }
    Engine::Impl& im = _gameObject->engine().impl();
    detail::RoutineState* st = Acquire();
    st->engine = &im;
    st->root = aRoutine.Release();
    // Must be set before the first resume, since unhandled_exception finds the host through it.
    st->root.promise().state = st;
    st->current = st->root;
    st->host = this;
    st->listIndex = im.routines.size();
    im.routines.push_back(st);
    ++_routineCount;
    // Taken before Resume, because a routine that ends without waiting releases its state and
    // changes the generation. The caller then holds a handle that correctly reports not running.
    const RoutineHandle handle{st->index, st->generation};
    EngineImpl::Resume(*st);
    return handle;
}

void Component::StopRoutine(RoutineHandle aRoutine)
{
    detail::RoutineState* st = Lookup(aRoutine);
    // Stale handles and routines of other components are ignored.
    if (st && st->host == this)
        EngineImpl::StopRoutine(*st);
}

void Component::StopAllRoutines()
{
    if (_routineCount > 0 && _gameObject)
        EngineImpl::StopRoutinesOf(_gameObject->engine().impl(), *this);
}

// ---- timed calls ----

void Component::Invoke(std::string_view aName, float aDelaySeconds)
{
    if (_marked || !_gameObject)
        return;
    Engine::Impl& im = _gameObject->engine().impl();
    // A repeat of 0 marks a single call. A negative delay counts as 0, but the call is still made
    // by a sweep and not from here.
    im.invokes.push_back(std::make_unique<InvokeEntry>(
        InvokeEntry{this, std::string(aName), im.time + std::max(0.0f, aDelaySeconds), 0.0, true}));
    ++_invokeCount;
}

void Component::InvokeRepeating(std::string_view aName, float aDelaySeconds, float aRepeatSeconds)
{
    if (_marked || !_gameObject)
        return;
    // Written as a negation so that NaN is refused too, as it fails every comparison.
    if (!(aRepeatSeconds > 0.0f))
    {
        LogError(Path(), "InvokeRepeating \"" + std::string(aName) + "\": the repeat rate must be > 0");
        return;
    }
    Engine::Impl& im = _gameObject->engine().impl();
    im.invokes.push_back(std::make_unique<InvokeEntry>(InvokeEntry{
        this, std::string(aName), im.time + std::max(0.0f, aDelaySeconds), static_cast<double>(aRepeatSeconds), true}));
    ++_invokeCount;
}

void Component::CancelInvoke()
{
    if (_invokeCount > 0 && _gameObject)
        EngineImpl::CancelInvokes(_gameObject->engine().impl(), *this, {}, true);
}

void Component::CancelInvoke(std::string_view aName)
{
    if (_invokeCount > 0 && _gameObject)
        EngineImpl::CancelInvokes(_gameObject->engine().impl(), *this, aName, false);
}

// The count drops when an entry is cancelled or its single call falls due, so no search is needed.
// Inside the handler of a host's last single call this is already false.
bool Component::IsInvoking() const
{
    return _invokeCount > 0;
}

bool Component::IsInvoking(std::string_view aName) const
{
    if (_invokeCount == 0 || !_gameObject)
        return false;
    for (const auto& e : _gameObject->engine().impl().invokes)
        if (e->live && e->host == this && e->name == aName)
            return true;
    return false;
}

// Marks entries dead without erasing them, because SweepInvokes may be in the middle of the list.
// The outermost sweep erases them when it ends.
void EngineImpl::CancelInvokes(Engine::Impl& aImpl, Component& aHost, std::string_view aName, bool aAll)
{
    for (auto& e : aImpl.invokes)
        if (e->live && e->host == &aHost && (aAll || e->name == aName))
        {
            e->live = false;
            ++aImpl.invokeHoles;
            --aHost._invokeCount;
        }
}

void EngineImpl::SweepInvokes(Engine::Impl& aImpl)
{
    if (aImpl.invokes.empty())
        return;
    // A handler can lead to a nested sweep. Only the outermost one may erase, or the indexes of
    // the loops around it would shift.
    const bool outer = !aImpl.invokeSweeping;
    aImpl.invokeSweeping = true;
    // Calls added by handlers during this loop lie beyond the count and wait for a later sweep.
    const size_t n = aImpl.invokes.size();
    for (size_t i = 0; i < n; ++i)
    {
        InvokeEntry& e = *aImpl.invokes[i]; // entries do not move: the list holds pointers
        if (!e.live || aImpl.time + 1e-9 < e.due)
            continue;
        Component* host = e.host;
        // Counting from the due time, not from now, keeps the rate from drifting. Each sweep makes
        // one call per entry: with a period of 0.1, a call due at 1.0 but made at 1.35 is next due
        // at 1.1, so the following sweeps catch up.
        if (e.repeat > 0.0)
            e.due += e.repeat;
        else
        {
            // Retired before the handler runs, so the handler can schedule the same name again
            // without this entry being counted.
            e.live = false;
            ++aImpl.invokeHoles;
            --host->_invokeCount;
        }
        if (!host->ReceiveMessage(e.name))
            LogWarning(host->Path(), "timed call \"" + e.name + "\" has no handler");
    }
    if (outer)
    {
        aImpl.invokeSweeping = false;
        if (aImpl.invokeHoles > 0)
        {
            auto& v = aImpl.invokes;
            v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return !e->live; }), v.end());
            aImpl.invokeHoles = 0;
        }
    }
}

} // namespace platform
