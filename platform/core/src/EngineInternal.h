// Engine state and the lifecycle machinery shared by the core's sources.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <coroutine>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

// Makes the object's handle stop resolving (Object.cpp).
void UnregisterObject(Object& aObject);

namespace detail
{

struct RoutineState
{
    uint32_t index = 0; // 1-based slot in the process-wide pool
    uint32_t generation = 1;
    Engine::Impl* engine = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current;
    Component* host = nullptr;
    size_t listIndex = 0; // position in the engine's routine list
    WaitKind wait = WaitKind::None;
    int64_t epoch = 0;
    double until = 0.0;
    bool (*test)(void*) = nullptr;
    void* testData = nullptr;
    bool wanted = true;
    AsyncOperation* async = nullptr;
    bool inUse = false;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

} // namespace detail

// Ordered list of components that override one per-frame hook. Removal leaves a hole that is closed
// between frames, so indices held by components stay valid during a sweep.
struct HookList
{
    std::vector<Component*> items;
    size_t holes = 0;
};

enum HookListIndex
{
    ListUpdate = 0,
    ListFixedUpdate = 1,
    ListLateUpdate = 2,
    ListCount = 3,
};

struct StageHook
{
    StageHookId id;
    int order;
    std::function<void()> hook;
    bool live;
};

struct InvokeEntry
{
    Component* host;
    std::string name;
    double due;
    double repeat; // 0: once
    bool live;
};

struct DelayedDestroy
{
    ObjectHandle handle;
    Object* object;
    double due;
};

// Lists one activation walk needs (see EngineImpl::PropagateActive).
struct ActivationScratch
{
    std::vector<GameObject*> changed;
    std::vector<Ref<GameObject>> refs;
    std::vector<Component*> components;
};

struct Engine::Impl
{
    explicit Impl(Engine& aSelf, const EngineSettings& aSettings);

    Engine& self;
    EngineSettings settings;

    // ---- time ----
    ManualClock ownClock;
    IClock* clock;
    SystemWallClock systemWall;
    IWallClock* wall;
    double clockStart = 0.0;
    double lastClock = 0.0;
    float unscaledDelta = 0.0f;
    float delta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    float fixedDelta;
    float maxDelta;
    int maxSteps;
    float timeScale = 1.0f;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    int64_t endOfFrameCount = 0;
    int stepsThisFrame = 0;
    bool inFixed = false;
    bool inFrame = false;
    bool renderRequested = false;
    int targetFps = 0;

    // ---- objects and scenes ----
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<Scene>> scenes; // loaded, in load order
    std::unique_ptr<Scene> persistent;
    std::vector<std::unique_ptr<Scene>> droppedScenes; // unloaded this frame
    Scene* active = nullptr;

    HookList lists[ListCount];
    std::vector<Ref<Component>> startQueue;
    size_t startCutoff = 0;

    std::vector<Object*> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    int hookDepth = 0;

    int batchDepth = 0;
    std::vector<Ref<Component>> batch;
    // Emptied batch lists kept for their capacity (an Awake may open a batch of its own, hence several):
    // a pool of copies closes one batch per copy.
    std::vector<std::vector<Ref<Component>>> spareBatches;

    std::vector<detail::RoutineState*> routines; // in start order; null holes closed between sweeps
    size_t routineHoles = 0;
    int routineSweepDepth = 0;

    std::vector<std::unique_ptr<InvokeEntry>> invokes;
    size_t invokeHoles = 0;
    bool invokeSweeping = false;

    std::vector<StageHook> stages[6];
    std::vector<StageHook> stagePending[6]; // added while their stage runs
    int stageDepth[6] = {0, 0, 0, 0, 0, 0};
    bool stageHoles[6] = {false, false, false, false, false, false};
    StageHookId nextHookId = 0;

    std::vector<std::unique_ptr<ActivationScratch>> activationScratch;
    size_t activationDepth = 0;

    bool focus = true;
    bool paused = false;
    bool quit = false;
};

// The lifecycle machinery, friend of Object, Component, GameObject, Transform and Scene.
class EngineImpl
{
public:
    // ---- lifecycle of one component ----
    // Runs Awake if due, then brings the live state (OnEnable / OnDisable) in line with the flags.
    static void Refresh(Component& aComponent);
    static void EnsureAwake(Component& aComponent);
    static void UpdateLive(Component& aComponent);
    static bool ShouldBeLive(const Component& aComponent);

    // ---- activation of a subtree after its hierarchy state may have changed ----
    static void PropagateActive(GameObject& aRoot);

    // ---- destruction ----
    static void Mark(Engine::Impl& aImpl, Object& aObject);
    static void MarkObjectTree(Engine::Impl& aImpl, GameObject& aObject);
    static void MarkComponent(Engine::Impl& aImpl, Component& aComponent);
    static void Remove(Engine::Impl& aImpl, Object& aObject);
    static void RemoveObjectTree(Engine::Impl& aImpl, GameObject& aObject);
    static void RemoveComponent(Engine::Impl& aImpl, Component& aComponent);
    static void FlushDestroyQueue(Engine::Impl& aImpl);
    static void FreeDead(Engine::Impl& aImpl);

    // ---- hook lists ----
    static void AddToLists(Engine::Impl& aImpl, Component& aComponent);
    static void RemoveFromLists(Engine::Impl& aImpl, Component& aComponent);
    static void CompactLists(Engine::Impl& aImpl);
    static void RunList(Engine::Impl& aImpl, HookListIndex aList);

    // ---- starts ----
    static void QueueStart(Engine::Impl& aImpl, Component& aComponent);
    static void RunStarts(Engine::Impl& aImpl);

    // ---- routines ----
    static void StopRoutinesOf(Engine::Impl& aImpl, Component& aHost);
    static void StopRoutine(detail::RoutineState& aState);
    static void Finish(detail::RoutineState& aState);
    static void Resume(detail::RoutineState& aState);
    static void SweepRoutines(Engine::Impl& aImpl, detail::WaitKind aKind);
    static void CompactRoutines(Engine::Impl& aImpl);

    // ---- timed calls ----
    static void CancelInvokes(Engine::Impl& aImpl, Component& aHost, std::string_view aName, bool aAll);
    static void SweepInvokes(Engine::Impl& aImpl);

    // ---- stage hooks ----
    static void RunStage(Engine::Impl& aImpl, EngineStage aStage);

    // ---- scenes and hierarchy ----
    static void SetSceneRecursive(GameObject& aObject, Scene& aScene);
    static void RemoveRoot(Scene& aScene, GameObject& aObject);
    static Engine::Impl& Of(const GameObject& aObject) { return aObject.engine().impl(); }
    static Engine::Impl& Of(const Component& aComponent) { return aComponent.gameObject().engine().impl(); }
    static bool IsAwoken(const Component& aComponent) { return aComponent._awoken; }
    static void NotifyParentChanged(GameObject& aObject);
    static void NotifyChildrenChanged(GameObject& aObject);

    // Calls one hook on a component, counting the depth so that memory is never freed under a running hook.
    template <class F>
    static void Call(Engine::Impl& aImpl, F&& aHook)
    {
        ++aImpl.hookDepth;
        aHook();
        --aImpl.hookDepth;
    }
};

} // namespace platform
