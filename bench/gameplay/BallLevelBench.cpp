// A ball level's frame as the player sees it: the first ball level of the main list (tests/levels/levels.json)
// on top of the boot scene with every game system, its scripted solution played (the stroke, then the tap
// that opens the emitter), and, once the balls flow, frames while they are in flight: the engine frame
// (exactly one fixed step) and the renderer's frame. Reported: heap allocations per steady frame (goal 0:
// the balls come from the emitter's pool and a release only moves and shows a pooled ball; allocations
// inside the software rasteriser are counted apart, as driver_allocs_frame, a phone's GPU driver is not
// that code), the frames measured, the frames with a release, and the frames that allocated (frame:count).
#include "tests/gameplay/support/BootPartners.h"

#include "actors/balls/BallsGenerator.h"

#include <bench/Allocations.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
using namespace platform;

constexpr float kDelta = 1.0f / 60.0f;
// The frames measured once the balls flow; the first of the list's ball levels releases for longer.
constexpr int kFrames = 240;

// The first ball level of the main list and its index there.
std::pair<std::string, int> FirstBallLevel()
{
    std::ifstream file(std::string(GAME_SOURCE_DIR) + "/tests/levels/levels.json");
    const auto lists = nlohmann::json::parse(file, nullptr, false);
    if (lists.is_object() && lists.contains("main"))
    {
        int index = 0;
        for (const auto& name : lists["main"])
        {
            if (name.get<std::string>().rfind("Ball_", 0) == 0)
                return {name.get<std::string>(), index};
            ++index;
        }
    }
    return {"Ball_1", 0};
}

void BM_BallLevelSteadyFrame(benchmark::State& aState)
{
    const auto [level, index] = FirstBallLevel();
    long long frames = 0, allocations = 0, driverAllocations = 0, released = 0;
    std::string allocating;
    for (auto _ : aState)
    {
        aState.PauseTiming();
        gameplay_test::BootPartners boot(true);
        if (!boot.StartLevel(level, index, std::string(GAME_SOURCE_DIR) + "/tests/levels/" + level + ".input.json"))
        {
            aState.SkipWithError("the ball level did not load");
            return;
        }
        BallsGenerator* emitter = nullptr;
        // Until the emitter has released its first balls (the solution's tap), then a second for the
        // stream to fill the field.
        int flowing = -1;
        for (int frame = 0; frame < 1500 && (flowing < 0 || frame < flowing + 60); ++frame)
        {
            boot.engine().RunFrame(kDelta);
            Graphics::RenderFrame();
            if (!emitter)
                emitter = FindObjectOfType<BallsGenerator>();
            if (flowing < 0 && emitter && emitter->NextItemIndex() > 0)
                flowing = frame;
        }
        if (!emitter || flowing < 0)
        {
            aState.SkipWithError("the solution did not open the emitter");
            return;
        }
        bench::LeaveOutLibraries({"libLLVM", "swrast_dri", "libgallium"});
        int lastIndex = emitter->NextItemIndex();
        aState.ResumeTiming();
        for (int i = 0; i < kFrames; ++i)
        {
            const long long before = bench::Allocations();
            const long long driverBefore = bench::LeftOutAllocations();
            boot.engine().RunFrame(kDelta);
            Graphics::RenderFrame();
            const long long made = bench::Allocations() - before;
            // The emitter's index loops over its pool: a change is a release.
            if (emitter->NextItemIndex() != lastIndex)
            {
                ++released;
                lastIndex = emitter->NextItemIndex();
            }
            allocations += made;
            driverAllocations += bench::LeftOutAllocations() - driverBefore;
            if (made > 0 && allocating.size() < 200)
                allocating += " " + std::to_string(i) + ":" + std::to_string(made);
            ++frames;
        }
    }
    aState.counters["allocs_steady_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    aState.counters["driver_allocs_frame"] = frames ? double(driverAllocations) / double(frames) : 0.0;
    aState.counters["release_frames"] = double(released);
    aState.SetLabel(level + (allocating.empty() ? std::string() : " allocating frames:" + allocating));
}
BENCHMARK(BM_BallLevelSteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
