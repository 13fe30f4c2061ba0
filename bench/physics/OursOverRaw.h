// One measurement for the physics benchmarks: our world and a bare Bullet world of the same scene, stepped
// in turn over the same measured window, so load on the machine falls on both alike. Reports the ratio, both
// step times and our heap allocations per step.
#pragma once

#include <bench/Allocations.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace bench
{

// Ours and Raw build their scene in their constructor and advance one fixed step in Step().
template <class Ours, class Raw>
void MeasureOursOverRaw(benchmark::State& aState, int aWarmSteps, int aMeasuredSteps)
{
    using Clock = std::chrono::steady_clock;
    double ours = 0, raw = 0;
    long long allocations = 0, steps = 0;
    for (auto _ : aState)
    {
        aState.PauseTiming();
        auto our = std::make_unique<Ours>();
        auto bare = std::make_unique<Raw>();
        for (int i = 0; i < aWarmSteps; ++i)
        {
            our->Step();
            bare->Step();
        }
        aState.ResumeTiming();
        for (int i = 0; i < aMeasuredSteps; ++i)
        {
            const long long before = Allocations();
            const auto t0 = Clock::now();
            our->Step();
            const auto t1 = Clock::now();
            allocations += Allocations() - before;
            bare->Step();
            const auto t2 = Clock::now();
            ours += std::chrono::duration<double>(t1 - t0).count();
            raw += std::chrono::duration<double>(t2 - t1).count();
            ++steps;
        }
        aState.PauseTiming();
        our.reset();
        bare.reset();
        aState.ResumeTiming();
    }
    aState.counters["ratio"] = raw > 0 ? ours / raw : 0.0;
    aState.counters["our_ms"] = steps ? 1000.0 * ours / double(steps) : 0.0;
    aState.counters["raw_ms"] = steps ? 1000.0 * raw / double(steps) : 0.0;
    aState.counters["allocs_per_step"] = steps ? double(allocations) / double(steps) : 0.0;
}

} // namespace bench
