// Frame loop cost: 10,000 components with Update and FixedUpdate, 1,000 running routines and 1,000 event
// raises per frame, beside a bare loop doing the same virtual calls, coroutine resumes and handler calls.
// Reported: time per frame, the ratio to the bare loop (goal: at most 2) and heap allocations per
// steady-state frame (goal: 0).
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <bench/Allocations.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{

using namespace platform;

constexpr int kComponents = 10000;
constexpr int kRoutines = 1000;
constexpr int kRaises = 1000;

long gSink = 0;

struct Worker : Behaviour
{
    long ticks = 0;
    Event<int>* raise = nullptr; // set on the components that raise an event each frame
    void Update() override
    {
        ++ticks;
        if (raise)
            raise->Raise(1);
    }
    void FixedUpdate() override { ticks += 2; }
};

Routine Loop(long* aCounter)
{
    for (;;)
    {
        co_await Wait::NextFrame();
        ++*aCounter;
    }
}

// ---- the bare baseline ----

struct BareTask
{
    struct promise_type
    {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::abort(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareTask BareLoop(long* aCounter)
{
    for (;;)
    {
        co_await std::suspend_always{};
        ++*aCounter;
    }
}

struct World
{
    Engine engine;
    std::vector<Component*> components;
    std::vector<Event<int>> events = std::vector<Event<int>>(kRaises);
    long routineTicks = 0;
    long handlerTicks = 0;

    std::vector<BareTask> bareTasks;
    std::vector<std::function<void(int)>> bareHandlers;
    long bareRoutineTicks = 0;

    World()
    {
        GameObject* root = engine.CreateGameObject("Root");
        for (int i = 0; i < kComponents; ++i)
        {
            auto* w = engine.CreateGameObject("W", nullptr, &root->transform())->AddComponent<Worker>();
            if (i < kRaises)
            {
                w->raise = &events[static_cast<size_t>(i)];
                events[static_cast<size_t>(i)].Subscribe(w, [this](int aValue) { handlerTicks += aValue; });
            }
            if (i < kRoutines)
                w->StartRoutine(Loop(&routineTicks));
            components.push_back(w);
        }
        for (int i = 0; i < kRoutines; ++i)
        {
            bareTasks.push_back(BareLoop(&bareRoutineTicks));
            bareTasks.back().handle.resume();
        }
        for (int i = 0; i < kRaises; ++i)
            bareHandlers.emplace_back([this](int aValue) { handlerTicks += aValue; });
        // Warm up: Starts run, lists reach their size.
        for (int i = 0; i < 3; ++i)
            engine.RunFrame(0.02f);
    }
    ~World()
    {
        for (auto& t : bareTasks)
            t.handle.destroy();
    }

    // The same work without the engine: one fixed step's and one frame's virtual calls, the resumes
    // and the handler calls.
    void BareFrame()
    {
        for (Component* c : components)
            c->FixedUpdate();
        for (Component* c : components)
            c->Update();
        for (auto& t : bareTasks)
            t.handle.resume();
    }
};

World& TheWorld()
{
    static World* world = new World(); // kept for the process: benchmarks re-enter it
    return *world;
}

void BM_BareLoop(benchmark::State& aState)
{
    World& w = TheWorld();
    // The bare loop calls Update on the same components, whose raise goes through an Event; swap in plain
    // handler calls for the raising ones so the baseline has no engine code at all.
    std::vector<Event<int>*> saved;
    for (Component* c : w.components)
    {
        auto* worker = static_cast<Worker*>(c);
        saved.push_back(worker->raise);
        worker->raise = nullptr;
    }
    for (auto _ : aState)
    {
        w.BareFrame();
        for (auto& h : w.bareHandlers)
            h(1);
        benchmark::DoNotOptimize(w.handlerTicks);
    }
    for (size_t i = 0; i < w.components.size(); ++i)
        static_cast<Worker*>(w.components[i])->raise = saved[i];
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& aState)
{
    World& w = TheWorld();
    for (auto _ : aState)
    {
        w.engine.RunFrame(0.02f); // exactly one fixed step per frame
        benchmark::DoNotOptimize(w.routineTicks);
    }
    constexpr int kCounted = 100;
    const long long before = bench::Allocations();
    for (int i = 0; i < kCounted; ++i)
        w.engine.RunFrame(0.02f);
    const long long allocations = bench::Allocations() - before;
    aState.counters["allocs_per_frame"] = static_cast<double>(allocations) / kCounted;
    aState.counters["fixed_steps"] = w.engine.fixedStepsThisFrame();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Both measured in the same run, interleaved, so the ratio is not skewed by frequency changes.
void BM_EngineVsBareRatio(benchmark::State& aState)
{
    World& w = TheWorld();
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0, bareSeconds = 0.0;
    std::vector<Event<int>*> saved;
    for (auto _ : aState)
    {
        auto t0 = Clock::now();
        w.engine.RunFrame(0.02f);
        auto t1 = Clock::now();
        saved.clear();
        for (Component* c : w.components)
        {
            auto* worker = static_cast<Worker*>(c);
            saved.push_back(worker->raise);
            worker->raise = nullptr;
        }
        auto t2 = Clock::now();
        w.BareFrame();
        for (auto& h : w.bareHandlers)
            h(1);
        auto t3 = Clock::now();
        for (size_t i = 0; i < w.components.size(); ++i)
            static_cast<Worker*>(w.components[i])->raise = saved[i];
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t3 - t2).count();
        aState.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    aState.counters["engine_us"] = engineSeconds * 1e6 / static_cast<double>(aState.iterations());
    aState.counters["bare_us"] = bareSeconds * 1e6 / static_cast<double>(aState.iterations());
    aState.counters["ratio"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
    gSink += w.routineTicks + w.bareRoutineTicks;
}
BENCHMARK(BM_EngineVsBareRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Pooled objects switched off and on every frame (bubbles, effects, sounds): 100 objects with a child,
// each with a component that has enable hooks. Reported: time per frame and heap allocations per frame
// (goal: 0; the activation walk reuses its lists).
void BM_PoolToggleFrame(benchmark::State& aState)
{
    struct Pooled : Behaviour
    {
        int enables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { --enables; }
        void Update() override {}
    };
    Engine engine;
    std::vector<GameObject*> pool;
    for (int i = 0; i < 100; ++i)
    {
        GameObject* go = engine.CreateGameObject("Pooled");
        go->AddComponent<Pooled>();
        engine.CreateGameObject("Child", nullptr, &go->transform())->AddComponent<Pooled>();
        pool.push_back(go);
    }
    auto frame = [&] {
        for (GameObject* go : pool)
        {
            go->SetActive(false);
            go->SetActive(true);
        }
        engine.RunFrame(0.02f);
    };
    for (int i = 0; i < 3; ++i)
        frame();
    for (auto _ : aState)
        frame();
    constexpr int kCounted = 100;
    const long long before = bench::Allocations();
    for (int i = 0; i < kCounted; ++i)
        frame();
    const long long allocations = bench::Allocations() - before;
    aState.counters["allocs_per_frame"] = static_cast<double>(allocations) / kCounted;
}
BENCHMARK(BM_PoolToggleFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
