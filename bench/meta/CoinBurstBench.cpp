// A 100-coin burst of the flying coins, once the pool is warm: time per frame of the flight (the coins'
// motion, the spawn and collect walk, the UI layout) and heap allocations per frame (goal: 0). The frame
// that starts a burst is measured apart: it builds the burst's record and its delayed sound.
#include "meta/MetaComponents.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/coins/FlyingCoinsViewCanvas.h"

#include <platform/anim/Animator.h>
#include <platform/audio/AudioComponents.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/render/RenderComponents.h>
#include <platform/tween/TweenModule.h>
#include <platform/ui/Canvas.h>
#include <platform/ui/RectTransform.h>
#include <platform/ui/UiSystem.h>

#include <bench/Allocations.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr float kDelta = 1.0f / 60.0f;

struct World
{
    platform::Engine engine;
    platform::ComponentRegistry registry;
    std::unique_ptr<platform::ContentLibrary> library;
    FlyingCoinsControllerCanvas* coins = nullptr;

    World()
    {
        platform::AddTweenModule(engine);
        platform::AddAnimatorModule(engine);
        platform::AddUiSystem(engine).SetReadInput(false);
        platform::RegisterUiComponents(registry);
        platform::RegisterAnimComponents(registry);
        platform::RegisterAudioComponents(registry);
        platform::RegisterRenderComponents(registry);
        RegisterMetaComponents(registry);
        platform::ComponentRegistry::SetCurrent(&registry);
        library = std::make_unique<platform::ContentLibrary>(std::string(GAME_SOURCE_DIR) + "/content", registry);
        platform::ContentLibrary::SetCurrent(library.get());

        platform::GameObject* canvas = platform::GameObject::Create("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::RectTransform>();
        platform::GameObject* root = platform::GameObject::Create("FlyingCoins", &canvas->transform());
        coins = root->AddComponent<FlyingCoinsControllerCanvas>();
        platform::GameObject* viewObject = platform::GameObject::Create("View", &root->transform());
        auto* view = viewObject->AddComponent<FlyingCoinsViewCanvas>();
        FlyingCoinsViewCanvas::CoinItem item;
        item.prefab = library->LoadTemplate("templates/meta/FlyingCoin");
        item.quantity = 120;
        view->coins.push_back(item);
        coins->Initialize();
        engine.RunFrame(kDelta);
    }

    ~World()
    {
        platform::ContentLibrary::SetCurrent(nullptr);
        platform::ComponentRegistry::SetCurrent(nullptr);
    }

    // Runs one burst to its completion; returns frames, allocations and seconds of the flight frames.
    struct Flight
    {
        long long frames = 0;
        long long allocations = 0;
        double seconds = 0.0;
    };
    Flight Burst(int aAmount)
    {
        bool done = false;
        coins->SpawnCoins(aAmount, {100, 100, 0}, {300, 700, 0}).OnComplete([&done] { done = true; });
        engine.RunFrame(kDelta); // the first frame raises the spawn events
        Flight flight;
        while (!done && flight.frames < 600)
        {
            const long long before = bench::Allocations();
            const auto start = Clock::now();
            engine.RunFrame(kDelta);
            flight.seconds += std::chrono::duration<double>(Clock::now() - start).count();
            flight.allocations += bench::Allocations() - before;
            ++flight.frames;
        }
        return flight;
    }
};

void CoinBurst100(benchmark::State& aState)
{
    World world;
    world.Burst(100); // warm the pool, the lists and the engine's routine slots
    world.Burst(100);
    long long frames = 0;
    long long allocations = 0;
    double seconds = 0.0;
    for (auto _ : aState)
    {
        const World::Flight flight = world.Burst(100);
        frames += flight.frames;
        allocations += flight.allocations;
        seconds += flight.seconds;
    }
    aState.counters["frames_per_burst"] = static_cast<double>(frames) / static_cast<double>(aState.iterations());
    aState.counters["frame_us"] = frames > 0 ? seconds / static_cast<double>(frames) * 1e6 : 0.0;
    aState.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    aState.counters["pool"] = world.coins->PoolSize();
}
BENCHMARK(CoinBurst100)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
