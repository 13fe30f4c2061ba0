/*
 * Runs one engine's life: it builds the scenes, steps frames, keeps the clocks, creates and
 * destroys objects, and tears everything down in the destructor. RunFrame drives the rest: it
 * moves the clocks, runs the fixed steps, then starts, Update, routines and LateUpdate, and last
 * the destroy queue and rendering. Destroying is split in two for that reason: Destroy marks an
 * object and the flushes in RunFrame remove it, so hooks can destroy objects while lists are being
 * walked. The state lives in Impl and is shared with the static helpers of EngineImpl. A
 * process-wide stack of engines decides which one is current.
 */
#include "EngineInternal.h"
#include "platform/core/MainThread.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform
{

namespace
{

// Engines in order of use, the current one last. Being a function-local static, it is built on
// first use, whatever the order in which other statics are set up.
std::vector<Engine*>& EngineStack()
{
    static std::vector<Engine*> stack;
    return stack;
}

constexpr const char* kWhere = "engine";

} // namespace

// The clock pointers fall back to members of Impl when the settings give none. manualClock() later
// compares against ownClock to tell whether the engine may move its clock itself.
Engine::Impl::Impl(Engine& aSelf, const EngineSettings& aSettings)
    : self(aSelf), settings(aSettings), clock(aSettings.clock ? aSettings.clock : &ownClock),
      wall(aSettings.wallClock ? aSettings.wallClock : &systemWall), fixedDelta(aSettings.fixedDeltaTime),
      maxDelta(aSettings.maximumDeltaTime), maxSteps(aSettings.maxFixedStepsPerFrame)
{
    // Written as a negated comparison so that NaN is caught too; a step of zero or below would
    // keep the fixed-step loop from ever using up its time.
    if (!(fixedDelta > 0.0f))
    {
        LogError(kWhere, "fixedDeltaTime must be > 0; using 0.02");
        fixedDelta = 0.02f;
    }
    if (maxSteps < 1)
        maxSteps = 1;
    // Both start at the same reading: realtimeSinceStartup() counts from here, and the first
    // RunFrame() without a delta measures from here.
    clockStart = clock->Now();
    lastClock = clockStart;
    // Room up front, so that the first few hundred components and routines cause no reallocation
    // during play.
    for (auto& l : lists)
        l.items.reserve(256);
    routines.reserve(256);
    destroyQueue.reserve(64);
}

// ---------------------------------------------------------------------------------------------------------
// Construction

Engine::Engine(EngineSettings aSettings) : _impl(std::make_unique<Impl>(*this, aSettings))
{
    // Serials count up from 1 across all engines, which leaves 0 free for the destructor to set as
    // "no valid serial".
    static std::atomic<std::uint64_t> engines{0};
    _moduleSerial = ++engines;
    // The first engine adopts its creating thread as the main one if that thread is not the main
    // thread already; later engines leave the choice alone.
    if (EngineStack().empty() && !MainThread::IsMainThread())
        MainThread::MarkCurrentThreadAsMain();
    // A new engine is current at once. The empty "Untitled" scene gives CreateGameObject a place
    // to put objects before any scene is loaded.
    EngineStack().push_back(this);
    Scene* s = new Scene(*this, "Untitled", -1, false);
    _impl->scenes.emplace_back(s);
    _impl->active = s;
    _impl->persistent.reset(new Scene(*this, "Persistent", -1, true));
}

// Objects go first, then routines, then modules, and the engine leaves the stack last, so it can
// still be found there while hooks and module destructors run. The 16 rounds bound the loop when
// OnDestroy hooks keep creating objects.
Engine::~Engine()
{
    Impl& im = *_impl;
    // Tear everything down with the usual hooks; hooks may create more, so repeat until empty.
    for (int round = 0; round < 16 && !im.objects.empty(); ++round)
    {
        // A copy of the roots, so the scenes' own lists may change while the objects are being
        // marked.
        std::vector<GameObject*> roots;
        for (auto& s : im.scenes)
            roots.insert(roots.end(), s->_roots.begin(), s->_roots.end());
        roots.insert(roots.end(), im.persistent->_roots.begin(), im.persistent->_roots.end());
        for (GameObject* go : roots)
            if (!go->_marked)
                EngineImpl::Mark(im, *go);
        EngineImpl::FlushDestroyQueue(im);
        EngineImpl::FreeDead(im);
    }
    for (auto* st : im.routines)
        if (st)
            EngineImpl::StopRoutine(*st);
    im.routines.clear();
    // Modules go after the objects (their components may still talk to them in OnDestroy). From here a
    // module lookup walks the list again, which leaves out the modules already gone.
    _moduleSerial = 0;
    // Modules are destroyed in the reverse of the order they were added, so a later module can
    // still use an earlier one in its destructor.
    while (!_modules.empty())
        _modules.pop_back();
    auto& stack = EngineStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

// The engine made current last, or null when none exists; when the current engine is destroyed,
// the one before it on the stack takes over.
Engine* Engine::Current()
{
    auto& stack = EngineStack();
    return stack.empty() ? nullptr : stack.back();
}

// Moves this engine to the top rather than pushing it again, so it has one entry however often
// frames run.
void Engine::MakeCurrent()
{
    auto& stack = EngineStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    stack.push_back(this);
}

// The list owns the module before Attach runs, so Attach already finds it among the engine's
// modules; the raw pointer is taken first because the move empties aModule.
void Engine::AddModuleInternal(std::unique_ptr<IEngineModule> aModule)
{
    IEngineModule* raw = aModule.get();
    _modules.push_back(std::move(aModule));
    raw->Attach(*this);
}

// ---------------------------------------------------------------------------------------------------------
// The frame (order documented in Engine.h)

void Engine::RunFrame()
{
    const double now = _impl->clock->Now();
    // A clock that was set back gives a delta of 0, not a negative one.
    const double d = std::max(0.0, now - _impl->lastClock);
    // RunFrame(delta) would advance an owned manual clock again; step the frame without touching it.
    ManualClock* own = manualClock();
    // Example: the own clock was moved from 4.9 to 5.0 since the last frame, so d is 0.1. It is
    // set back to 4.9 here, and RunFrame(0.1) brings it to 5.0 again.
    if (own)
        own->Advance(-d);
    RunFrame(static_cast<float>(d));
}

void Engine::RunFrames(int aFrames, float aUnscaledDelta)
{
    for (int i = 0; i < aFrames; ++i)
        RunFrame(aUnscaledDelta);
}

// Runs one whole frame. The inFrame flag refuses nested calls, since a frame started by a hook
// would walk the same lists and queues a second time. Static facades such as Time read the current
// engine, hence MakeCurrent before any hook runs.
void Engine::RunFrame(float aUnscaledDelta)
{
    Impl& im = *_impl;
    if (im.inFrame)
    {
        LogError(kWhere, "RunFrame called from inside a frame; ignored");
        return;
    }
    MakeCurrent();
    im.inFrame = true;

    // 1a. time
    if (!(aUnscaledDelta >= 0.0f))
        aUnscaledDelta = 0.0f;
    // The manual clock moves by the full delta, while the frame's own delta is capped below. With
    // a cap of 0.1, a delta of 0.5 moves the clock by 0.5 but unscaledTime by 0.1.
    if (ManualClock* own = manualClock())
        own->Advance(aUnscaledDelta);
    im.lastClock = im.clock->Now();
    ++im.frameCount;
    im.unscaledDelta = std::min(aUnscaledDelta, im.maxDelta);
    im.delta = im.unscaledDelta * im.timeScale;
    im.time += im.delta;
    im.unscaledTime += im.unscaledDelta;
    // Remembers how many starts were queued when the frame began, before posted work, stage hooks
    // and fixed steps can queue more.
    im.startCutoff = im.startQueue.size();

    // 1b, 1c
    MainThread::Drain();
    EngineImpl::RunStage(im, EngineStage::FrameStart);

    // 2. fixed steps
    im.stepsThisFrame = 0;
    // Frame time is saved up and spent in whole steps. With a step of 0.02 and a delta of 0.05,
    // two steps run and 0.01 stays for the next frame.
    im.accumulator += static_cast<double>(im.delta);
    // Read once per frame, so a SetFixedDeltaTime made inside a step changes the length of the
    // steps from the next frame on.
    const double step = im.fixedDelta;
    // A tiny tolerance so that, say, 3 x 0.02 s of frame time gives 3 steps despite rounding.
    const double tolerance = step * 1e-6;
    if (im.timeScale > 0.0f)
    {
        while (im.accumulator + tolerance >= step && im.stepsThisFrame < im.maxSteps)
        {
            im.accumulator -= step;
            ++im.stepsThisFrame;
            ++im.fixedStepCount;
            // Advanced before the hooks, so that code in this step reads the time the step ends
            // at. While inFixed is set, deltaTime() and time() answer with the fixed values.
            im.fixedTime += step;
            im.inFixed = true;
            EngineImpl::RunList(im, ListFixedUpdate);
            EngineImpl::RunStage(im, EngineStage::FixedStep);
            EngineImpl::SweepRoutines(im, detail::WaitKind::FixedStep);
            im.inFixed = false;
        }
        // Never catch up after a long frame: the excess is dropped.
        if (im.accumulator + tolerance >= step)
            im.accumulator = std::fmod(im.accumulator, step);
        // A step let through by the tolerance can leave a tiny negative rest.
        if (im.accumulator < 0.0)
            im.accumulator = 0.0;
    }

    // 3. update
    EngineImpl::RunStarts(im);
    EngineImpl::RunList(im, ListUpdate);
    EngineImpl::SweepRoutines(im, detail::WaitKind::NextFrame);
    EngineImpl::SweepInvokes(im);
    EngineImpl::RunStage(im, EngineStage::AfterUpdate);
    EngineImpl::RunList(im, ListLateUpdate);
    EngineImpl::RunStage(im, EngineStage::AfterLateUpdate);

    // 4. end of frame
    if (!im.delayedDestroys.empty())
    {
        // The count is fixed up front, so a delayed destroy added while marking waits for a later
        // frame.
        const size_t n = im.delayedDestroys.size();
        for (size_t i = 0; i < n; ++i)
        {
            DelayedDestroy& d = im.delayedDestroys[i];
            // Due times are in game time, so a time scale of 0 holds delayed destroys back. The
            // small margin absorbs rounding in the summed time.
            if (d.object && im.time + 1e-9 >= d.due)
            {
                // Resolved by handle, since the object may have been destroyed in another way
                // during the delay. The entry is cleared before Mark and not touched after it, so
                // it does not matter if marking makes the vector grow and move.
                Object* o = Object::Resolve(d.handle);
                d.object = nullptr;
                if (o)
                    EngineImpl::Mark(im, *o);
            }
        }
        im.delayedDestroys.erase(std::remove_if(im.delayedDestroys.begin(), im.delayedDestroys.end(),
                                                [](const DelayedDestroy& d) { return d.object == nullptr; }),
                                 im.delayedDestroys.end());
    }
    // Removes what was marked during the frame before the EndOfFrame routines resume, so they see
    // the scene without those objects.
    EngineImpl::FlushDestroyQueue(im);
    ++im.endOfFrameCount;
    EngineImpl::SweepRoutines(im, detail::WaitKind::EndOfFrame);
    EngineImpl::RunStage(im, EngineStage::EndOfFrame);
    EngineImpl::CompactLists(im);
    EngineImpl::CompactRoutines(im);

    // 5. render
    if (!im.settings.headless || im.renderRequested)
    {
        // Cleared before the stage runs, so a RequestRender made by a render hook counts for the
        // next frame. A headless engine renders only on request.
        im.renderRequested = false;
        EngineImpl::RunStage(im, EngineStage::Render);
    }

    im.inFrame = false;
    // A second flush for objects marked by EndOfFrame routines, end-of-frame hooks or rendering.
    // Memory is freed last, when no stage of this frame can still hold a pointer to it.
    EngineImpl::FlushDestroyQueue(im);
    EngineImpl::FreeDead(im);
}

bool Engine::inFrame() const
{
    return _impl->inFrame;
}

void Engine::RequestRender()
{
    _impl->renderRequested = true;
}

// ---------------------------------------------------------------------------------------------------------
// Time

float Engine::deltaTime() const
{
    return _impl->inFixed ? _impl->fixedDelta : _impl->delta;
}
// Inside a fixed step this is the fixed delta as well, not the real frame delta.
float Engine::unscaledDeltaTime() const
{
    return _impl->inFixed ? _impl->fixedDelta : _impl->unscaledDelta;
}
double Engine::time() const
{
    return _impl->inFixed ? _impl->fixedTime : _impl->time;
}
double Engine::unscaledTime() const
{
    return _impl->unscaledTime;
}
double Engine::realtimeSinceStartup() const
{
    return _impl->clock->Now() - _impl->clockStart;
}
double Engine::fixedTime() const
{
    return _impl->fixedTime;
}
float Engine::fixedDeltaTime() const
{
    return _impl->fixedDelta;
}
// Drops the saved-up part of a step, so the next fixed step comes after a full step's worth of
// scaled time.
void Engine::RestartFixedStepPhase()
{
    _impl->accumulator = 0.0;
}

void Engine::SetFixedDeltaTime(float aSeconds)
{
    if (!(aSeconds > 0.0f))
    {
        LogError(kWhere, "fixedDeltaTime must be > 0; kept");
        return;
    }
    _impl->fixedDelta = aSeconds;
}
float Engine::maximumDeltaTime() const
{
    return _impl->maxDelta;
}
void Engine::SetMaximumDeltaTime(float aSeconds)
{
    if (!(aSeconds > 0.0f))
    {
        LogError(kWhere, "maximumDeltaTime must be > 0; kept");
        return;
    }
    _impl->maxDelta = aSeconds;
}
int Engine::maxFixedStepsPerFrame() const
{
    return _impl->maxSteps;
}
void Engine::SetMaxFixedStepsPerFrame(int aSteps)
{
    _impl->maxSteps = std::max(1, aSteps);
}
float Engine::timeScale() const
{
    return _impl->timeScale;
}
void Engine::SetTimeScale(float aScale)
{
    // The negated test refuses negative values and NaN alike; infinity passes it and needs its own
    // check.
    if (!(aScale >= 0.0f) || std::isinf(aScale))
    {
        LogError(kWhere, "time scale must be a finite value >= 0; kept");
        return;
    }
    _impl->timeScale = aScale;
}
int64_t Engine::frameCount() const
{
    return _impl->frameCount;
}
int64_t Engine::fixedStepCount() const
{
    return _impl->fixedStepCount;
}
int Engine::fixedStepsThisFrame() const
{
    return _impl->stepsThisFrame;
}
bool Engine::inFixedTimeStep() const
{
    return _impl->inFixed;
}
UtcTime Engine::UtcNow() const
{
    return _impl->wall->UtcNow();
}
IClock& Engine::clock() const
{
    return *_impl->clock;
}
// Null when the settings supplied a clock, even a ManualClock: the engine never advances a clock
// it does not own.
ManualClock* Engine::manualClock() const
{
    return _impl->clock == &_impl->ownClock ? &_impl->ownClock : nullptr;
}
// Null brings back the system clock. The engine keeps the pointer only, so the caller's clock must
// outlive its use here.
void Engine::SetWallClock(IWallClock* aWallClock)
{
    _impl->wall = aWallClock ? aWallClock : &_impl->systemWall;
}
int Engine::targetFrameRate() const
{
    return _impl->targetFps;
}
void Engine::SetTargetFrameRate(int aFps)
{
    _impl->targetFps = std::max(0, aFps);
}

// ---------------------------------------------------------------------------------------------------------
// Stage hooks

StageHookId Engine::AddStageHook(EngineStage aStage, int aOrder, std::function<void()> aHook)
{
    Impl& im = *_impl;
    auto& list = im.stages[static_cast<int>(aStage)];
    const StageHookId id = ++im.nextHookId;
    StageHook h{id, aOrder, std::move(aHook), true};
    if (im.stageDepth[static_cast<int>(aStage)] > 0)
    {
        // The running list must not move; first called the next time the stage runs.
        im.stagePending[static_cast<int>(aStage)].push_back(std::move(h));
        // The flag stands for "rebuild this list", for pending additions as well as for removed
        // hooks; without it RunStage would leave the new hook waiting.
        im.stageHoles[static_cast<int>(aStage)] = true;
        return id;
    }
    auto it = std::upper_bound(list.begin(), list.end(), aOrder,
                               [](int aOrderValue, const StageHook& aOther) { return aOrderValue < aOther.order; });
    list.insert(it, std::move(h));
    return id;
}

// Unknown ids are ignored.
void Engine::RemoveStageHook(StageHookId aId)
{
    Impl& im = *_impl;
    for (int s = 0; s < 6; ++s)
        for (size_t i = 0; i < im.stages[s].size(); ++i)
            if (im.stages[s][i].id == aId)
            {
                if (im.stageDepth[s] > 0)
                {
                    // While the stage runs the entry is only switched off. It will not be called
                    // again, but its function stays in place, so a hook may remove itself while it
                    // is executing.
                    im.stages[s][i].live = false;
                    im.stageHoles[s] = true;
                }
                else
                    im.stages[s].erase(im.stages[s].begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    // The hook may have been added and removed within the same run of its stage, in which case it
    // is still waiting in the pending list.
    for (int s = 0; s < 6; ++s)
    {
        auto& pending = im.stagePending[s];
        for (size_t i = 0; i < pending.size(); ++i)
            if (pending[i].id == aId)
            {
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
}

// Calls the hooks in order while the list stays fixed in place. The depth counter allows a stage
// to be entered again from one of its own hooks; the list is rebuilt only when the outermost run
// ends, as the runs around it still index into it.
void EngineImpl::RunStage(Engine::Impl& aImpl, EngineStage aStage)
{
    const int s = static_cast<int>(aStage);
    auto& list = aImpl.stages[s];
    if (list.empty())
        return;
    ++aImpl.stageDepth[s];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (list[i].live)
            list[i].hook();
    --aImpl.stageDepth[s];
    if (aImpl.stageDepth[s] == 0 && aImpl.stageHoles[s])
    {
        list.erase(std::remove_if(list.begin(), list.end(), [](const StageHook& h) { return !h.live; }), list.end());
        for (auto& h : aImpl.stagePending[s])
            list.push_back(std::move(h));
        aImpl.stagePending[s].clear();
        // Pending hooks were appended, so a stable sort puts them behind existing hooks of equal
        // order, the same rule AddStageHook follows.
        std::stable_sort(list.begin(), list.end(),
                         [](const StageHook& a, const StageHook& b) { return a.order < b.order; });
        aImpl.stageHoles[s] = false;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateGameObject(std::string_view aName, Scene* aScene, Transform* aParent)
{
    Impl& im = *_impl;
    Scene* scene = aScene ? aScene : im.active;
    if (aParent)
    {
        if (&aParent->gameObject().engine() != this)
        {
            LogError(kWhere, "CreateGameObject: parent belongs to another engine; created as a root");
            aParent = nullptr;
        }
        else
            scene = &aParent->gameObject().scene();
    }
    if (!scene->_loaded)
    {
        LogError(kWhere, "CreateGameObject: scene \"" + scene->name() + "\" is unloaded; using the active scene");
        scene = im.active;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, *scene, aName));
    GameObject* go = owned.get();
    // The object's position in the owning list, which must stay in step with that list.
    go->_engineIndex = im.objects.size();
    im.objects.push_back(std::move(owned));
    // Every object starts as a root. Parenting then goes through the normal path, keeping local
    // values and notifying, so the hierarchy is updated in one place.
    scene->_roots.push_back(go);
    if (aParent)
        go->_transform->SetParentInternal(aParent, false, true);
    return go;
}

// Calls nest; components wait for Awake and OnEnable until the outermost EndCreation.
void Engine::BeginCreation()
{
    ++_impl->batchDepth;
}

void Engine::EndCreation()
{
    Impl& im = *_impl;
    if (im.batchDepth <= 0)
    {
        LogError(kWhere, "EndCreation without BeginCreation");
        return;
    }
    if (--im.batchDepth > 0)
        return;
    std::vector<Ref<Component>> batch;
    // The batch is taken out before any hook runs. The depth is 0 by now, so an Awake can open and
    // close a creation batch of its own, which fills im.batch without disturbing this loop.
    batch.swap(im.batch);
    if (!im.spareBatches.empty())
    {
        im.batch.swap(im.spareBatches.back());
        im.spareBatches.pop_back();
    }
    // Refs skip components destroyed by an earlier hook of the same batch.
    for (auto& r : batch)
        if (Component* c = r.Get())
            c->_batched = false;
    // Every Awake of the batch, then every OnEnable.
    for (auto& r : batch)
        if (Component* c = r.Get())
            EngineImpl::EnsureAwake(*c);
    for (auto& r : batch)
        if (Component* c = r.Get())
            EngineImpl::UpdateLive(*c);
    // Clearing keeps the capacity, and up to four such vectors are kept, so later and nested
    // batches need not allocate.
    batch.clear();
    if (batch.capacity() > 0 && im.spareBatches.size() < 4)
        im.spareBatches.push_back(std::move(batch));
}

bool Engine::inCreation() const
{
    return _impl->batchDepth > 0;
}

// With a delay the object stays alive and usable until RunFrame finds it due; without one its refs
// read null on return.
void Engine::Destroy(Object* aObject, float aDelaySeconds)
{
    if (!aObject || !aObject->IsAlive())
        return;
    Impl& im = *_impl;
    if (aDelaySeconds > 0.0f)
    {
        im.delayedDestroys.push_back({aObject->handle(), aObject, im.time + aDelaySeconds});
        return;
    }
    EngineImpl::Mark(im, *aObject);
}

// Marked before it is removed, so refs to it already read null while its OnDisable and OnDestroy
// run.
void Engine::DestroyImmediate(Object* aObject)
{
    if (!aObject || !aObject->IsAlive())
        return;
    Impl& im = *_impl;
    EngineImpl::Mark(im, *aObject);
    EngineImpl::Remove(im, *aObject);
}

size_t Engine::pendingDestroyCount() const
{
    size_t n = 0;
    for (Object* o : _impl->destroyQueue)
    {
        // Entries removed early, for instance by DestroyImmediate, can still sit in the queue and
        // are not counted.
        if (auto* go = dynamic_cast<GameObject*>(o))
            n += go->_removed ? 0 : 1;
        else if (auto* c = dynamic_cast<Component*>(o))
            n += c->_removed ? 0 : 1;
    }
    return n;
}

namespace
{
// Visits parents before children and returns true to stop the whole walk. A dead or inactive
// object returns false: its subtree is skipped but its siblings still get their turn. Children are
// walked by index with the size read each time, as the visitor may add some.
bool VisitTree(GameObject& aObject, const std::function<bool(GameObject&)>& aVisit, bool aIncludeInactive)
{
    if (!aObject.IsAlive())
        return false;
    if (!aIncludeInactive && !aObject.activeInHierarchy())
        return false;
    if (aVisit(aObject))
        return true;
    const auto& children = aObject.transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        if (VisitTree(children[i]->gameObject(), aVisit, aIncludeInactive))
            return true;
    return false;
}
} // namespace

void Engine::ForEachGameObjectUntil(const std::function<bool(GameObject&)>& aVisit, bool aIncludeInactive) const
{
    Impl& im = *_impl;
    auto visitScene = [&](Scene& aScene) {
        for (size_t i = 0; i < aScene._roots.size(); ++i)
            if (VisitTree(*aScene._roots[i], aVisit, aIncludeInactive))
                return true;
        return false;
    };
    for (size_t i = 0; i < im.scenes.size(); ++i)
        if (visitScene(*im.scenes[i]))
            return;
    // The persistent scene comes last, after the loaded scenes in their list order.
    visitScene(*im.persistent);
}

void Engine::ForEachGameObject(const std::function<void(GameObject&)>& aVisit, bool aIncludeInactive) const
{
    ForEachGameObjectUntil(
        [&](GameObject& aObject) {
            aVisit(aObject);
            return false;
        },
        aIncludeInactive);
}

size_t Engine::gameObjectCount() const
{
    size_t n = 0;
    for (auto& o : _impl->objects)
        n += o->_marked ? 0 : 1;
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Scenes

Scene& Engine::CreateScene(std::string_view aName, int aBuildIndex)
{
    Scene* s = new Scene(*this, aName, aBuildIndex, false);
    _impl->scenes.emplace_back(s);
    return *s;
}

void Engine::UnloadScene(Scene& aScene)
{
    Impl& im = *_impl;
    if (aScene._persistent)
    {
        LogError(kWhere, "the persistent scene cannot be unloaded");
        return;
    }
    if (!aScene._loaded)
        return;
    auto it = std::find_if(im.scenes.begin(), im.scenes.end(), [&](auto& s) { return s.get() == &aScene; });
    if (it == im.scenes.end())
        return;
    // Copied, because marking may change the scene's root list. The objects are removed by the
    // next flush of the destroy queue, not here.
    std::vector<GameObject*> roots = aScene._roots;
    for (GameObject* go : roots)
        if (!go->_marked)
            EngineImpl::Mark(im, *go);
    aScene._loaded = false;
    // Ownership moves to the dropped list instead of ending here, since objects awaiting removal
    // still refer to their scene.
    im.droppedScenes.push_back(std::move(*it));
    im.scenes.erase(it);
    if (im.active == &aScene)
    {
        // There is always an active scene: if the last one was unloaded, an empty one takes its
        // place.
        if (im.scenes.empty())
            im.scenes.emplace_back(new Scene(*this, "Untitled", -1, false));
        im.active = im.scenes.front().get();
    }
}

int Engine::sceneCount() const
{
    return static_cast<int>(_impl->scenes.size());
}

Scene* Engine::GetSceneAt(int aIndex) const
{
    if (aIndex < 0 || aIndex >= static_cast<int>(_impl->scenes.size()))
        return nullptr;
    return _impl->scenes[static_cast<size_t>(aIndex)].get();
}

Scene* Engine::GetSceneByName(std::string_view aName) const
{
    for (auto& s : _impl->scenes)
        if (s->name() == aName)
            return s.get();
    return nullptr;
}

// Scenes built in code share index -1, so asking for -1 gives the first of them.
Scene* Engine::GetSceneByBuildIndex(int aBuildIndex) const
{
    for (auto& s : _impl->scenes)
        if (s->buildIndex() == aBuildIndex)
            return s.get();
    return nullptr;
}

// Unlike the lookups above, this one also finds the persistent scene.
Scene* Engine::FindScene(uint32_t aId) const
{
    for (auto& s : _impl->scenes)
        if (s->id() == aId)
            return s.get();
    if (_impl->persistent->id() == aId)
        return _impl->persistent.get();
    return nullptr;
}

Scene& Engine::activeScene() const
{
    return *_impl->active;
}

bool Engine::SetActiveScene(Scene& aScene)
{
    if (aScene._persistent || !aScene._loaded || &aScene.engine() != this)
    {
        LogError(kWhere, "SetActiveScene: \"" + aScene.name() + "\" is not a loaded scene");
        return false;
    }
    _impl->active = &aScene;
    return true;
}

void Engine::DontDestroyOnLoad(GameObject& aObject)
{
    GameObject* root = &aObject.transform().root().gameObject();
    if (root != &aObject)
        LogWarning(aObject.Path(), "DontDestroyOnLoad works on root objects; moving the whole tree");
    if (&root->scene() == _impl->persistent.get())
        return;
    // Taken off the old scene's roots first, while root->scene() still names that scene;
    // SetSceneRecursive then switches the whole tree over.
    EngineImpl::RemoveRoot(root->scene(), *root);
    _impl->persistent->_roots.push_back(root);
    EngineImpl::SetSceneRecursive(*root, *_impl->persistent);
}

Scene& Engine::persistentScene() const
{
    return *_impl->persistent;
}

void Engine::MoveGameObjectToScene(GameObject& aObject, Scene& aScene)
{
    // A child belongs to its parent's scene, so moving it alone would split one tree over two
    // scenes.
    if (aObject.transform().parent())
    {
        LogError(aObject.Path(), "MoveGameObjectToScene: only root objects can move");
        return;
    }
    if (!aScene._loaded || &aScene.engine() != this)
    {
        LogError(aObject.Path(), "MoveGameObjectToScene: target scene is not loaded");
        return;
    }
    if (&aObject.scene() == &aScene)
        return;
    EngineImpl::RemoveRoot(aObject.scene(), aObject);
    aScene._roots.push_back(&aObject);
    EngineImpl::SetSceneRecursive(aObject, aScene);
}

// ---------------------------------------------------------------------------------------------------------
// Application state

namespace
{
// Collects the targets first and calls them afterwards, so handlers may create, destroy or move
// objects freely. Components created by a handler do not get this event.
void DeliverAppEvent(Engine& aEngine, ComponentHook aHook, bool aValue)
{
    std::vector<Ref<Component>> targets;
    aEngine.ForEachGameObject([&](GameObject& aObject) {
        for (size_t i = 0; i < aObject.componentCount(); ++i)
        {
            Component* c = aObject.GetComponentAt(i);
            if (c->IsAlive() && c->HasHook(aHook))
                targets.emplace_back(c);
        }
    });
    for (auto& r : targets)
    {
        Component* c = r.Get();
        // Checked again for each target, as an earlier handler may have destroyed it or
        // deactivated its object.
        if (!c || !c->gameObject().activeInHierarchy())
            continue;
        if (aHook == HookOnApplicationFocus)
            c->OnApplicationFocus(aValue);
        else
            c->OnApplicationPause(aValue);
    }
}
} // namespace

void Engine::SetApplicationFocus(bool aHasFocus)
{
    if (_impl->focus == aHasFocus)
        return;
    // Stored before delivery, so handlers that ask hasFocus() see the new value. Setting the same
    // value again sends nothing.
    _impl->focus = aHasFocus;
    DeliverAppEvent(*this, HookOnApplicationFocus, aHasFocus);
}

void Engine::SetApplicationPause(bool aPaused)
{
    if (_impl->paused == aPaused)
        return;
    _impl->paused = aPaused;
    DeliverAppEvent(*this, HookOnApplicationPause, aPaused);
}

bool Engine::hasFocus() const
{
    return _impl->focus;
}
bool Engine::isPaused() const
{
    return _impl->paused;
}
void Engine::ReportException(std::string_view aText, std::string_view aStackTrace)
{
    _eventException.Raise(std::string(aText), std::string(aStackTrace));
}

// Only raises a flag; the frame goes on, and whoever drives the frames has to check
// quitRequested().
void Engine::RequestQuit()
{
    _impl->quit = true;
}
bool Engine::quitRequested() const
{
    return _impl->quit;
}

// Skips empty slots as well as routines that are finished or asked to stop but still listed.
size_t Engine::runningRoutineCount() const
{
    size_t n = 0;
    for (auto* st : _impl->routines)
        n += (st && !st->done && !st->stopRequested) ? 1 : 0;
    return n;
}

// Counts are kept for Update, FixedUpdate and LateUpdate alone; other hooks give 0. Holes are
// entries vacated but not yet compacted, so 10 items with 3 holes make 7.
size_t Engine::liveComponentCount(ComponentHook aHook) const
{
    int l = aHook == HookUpdate ? ListUpdate : aHook == HookFixedUpdate ? ListFixedUpdate
                                           : aHook == HookLateUpdate  ? ListLateUpdate
                                                                      : -1;
    if (l < 0)
        return 0;
    const HookList& list = _impl->lists[l];
    return list.items.size() - list.holes;
}

} // namespace platform
