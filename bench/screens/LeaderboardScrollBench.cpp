// The leaderboard's list dragged through all 1,000 rows, once its row pool is warm: time per frame,
// heap allocations per frame (goal: 0) and rows built per frame (a row is built when it comes into view:
// its data asked for and its texts written). The drag moves half a row a frame, so about one row in two
// frames enters at the top while one leaves at the bottom.
#include "shell/screens/ScreenComponents.h"
#include "shell/screens/leaderboard/LeadboardList.h"
#include "shell/screens/leaderboard/LeadboardView.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/UiComponents.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/input/Screen.h>
#include <platform/tween/TweenModule.h>
#include <platform/ui/RectTransform.h>
#include <platform/ui/UiSystem.h>
#include <platform/ui/Widgets.h>

#include <bench/Allocations.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr float kDelta = 1.0f / 60.0f;
constexpr float kStep = 70.0f; // half a row of 140 a frame

struct World
{
    platform::Engine engine;
    platform::ComponentRegistry registry;
    std::unique_ptr<platform::ContentLibrary> library;
    LeadboardList* list = nullptr;
    std::vector<LeadboardList::Row> rows;
    platform::Vector2 pointer{200.0f, 0.0f};

    World()
    {
        platform::Screen::SetSize(828, 1792);
        platform::AddTweenModule(engine);
        platform::AddUiSystem(engine).SetReadInput(false);
        platform::RegisterUiComponents(registry);
        RegisterShellUiComponents(registry);
        RegisterShellScreenComponents(registry);
        platform::ComponentRegistry::SetCurrent(&registry);
        library = std::make_unique<platform::ContentLibrary>(std::string(GAME_SOURCE_DIR) + "/content", registry);
        platform::ContentLibrary::SetCurrent(library.get());
        platform::GameObject* root = platform::GameObject::Create("UI Root");
        root->AddComponent<platform::RectTransform>();
        root->AddComponent<platform::UIRoot>();
        LeadboardView* view = screens::CreateTemplateView<LeadboardView>("UI/LeadboardView/LeadboardView");
        view->Show();
        list = view->list.Get();
        // Names as long as the longest of the build's lists, flags as the view names them.
        rows.resize(1000);
        for (int i = 0; i < 1000; ++i)
            rows[static_cast<std::size_t>(i)] = {"Player" + std::to_string(i), view->availableFlags[i % 12].spriteName, i};
        list->OnQuantity = [] { return 1000; };
        list->OnRequestData = [this](int aIndex) -> const LeadboardList::Row& { return rows[static_cast<std::size_t>(aIndex)]; };
        list->PointerPosition = [this] { return pointer; };
        list->UpdateContent();
        engine.RunFrame(kDelta);
    }

    ~World()
    {
        platform::ContentLibrary::SetCurrent(nullptr);
        platform::ComponentRegistry::SetCurrent(nullptr);
    }

    struct Pass
    {
        long long frames = 0;
        long long allocations = 0;
        long long built = 0;
        double seconds = 0.0;
    };
    // One drag from the bottom of the list to its top.
    Pass DragThrough()
    {
        list->SetPlace(0);
        pointer.y = 0.0f;
        list->trigger->OnPress(true);
        engine.RunFrame(kDelta);
        Pass pass;
        while (list->ScrollY() > list->BottomBound() && pass.frames < 4000)
        {
            pointer.y -= kStep;
            list->ResetRowsBuilt();
            const long long before = bench::Allocations();
            const auto start = Clock::now();
            engine.RunFrame(kDelta);
            pass.seconds += std::chrono::duration<double>(Clock::now() - start).count();
            pass.allocations += bench::Allocations() - before;
            pass.built += list->RowsBuilt();
            ++pass.frames;
        }
        list->trigger->OnPress(false);
        engine.RunFrame(kDelta);
        return pass;
    }
};

void LeaderboardScroll1000(benchmark::State& aState)
{
    World world;
    world.DragThrough(); // warm: the pool reaches a screenful, every row's text buffers their longest text
    long long frames = 0;
    long long allocations = 0;
    long long built = 0;
    double seconds = 0.0;
    for (auto _ : aState)
    {
        const World::Pass pass = world.DragThrough();
        frames += pass.frames;
        allocations += pass.allocations;
        built += pass.built;
        seconds += pass.seconds;
    }
    const double f = frames > 0 ? static_cast<double>(frames) : 1.0;
    aState.counters["frames_per_pass"] = static_cast<double>(frames) / static_cast<double>(aState.iterations());
    aState.counters["frame_us"] = seconds / f * 1e6;
    aState.counters["allocs_per_frame"] = static_cast<double>(allocations) / f;
    aState.counters["rows_built_per_frame"] = static_cast<double>(built) / f;
    aState.counters["pool"] = static_cast<double>(world.list->Rows().size());
}
BENCHMARK(LeaderboardScroll1000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
