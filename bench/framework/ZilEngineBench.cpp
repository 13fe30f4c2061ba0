// The engine's per-frame walk beside a bare loop making the same virtual calls.
//
// The root runs 3 scenarios of 1,000 systems each through Execute; the bare loop calls the same 3,000
// Execute overrides through a plain vector of interface pointers, in the same order. After the runs the
// program prints the ratio engine / bare of the fastest repetitions (goal: at most 1.5; run with
// --benchmark_repetitions on a busy machine). Heap allocations are counted by the replaced global
// operator new below and reported per Execute (goal: 0).

#include "framework/ZilEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

std::atomic<long long> gAllocations{0};

} // namespace

// The replacement pairs malloc with free by design; GCC sees the inlined pair and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t aSize)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(aSize == 0 ? 1 : aSize))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* aMemory) noexcept
{
    std::free(aMemory);
}

void operator delete(void* aMemory, std::size_t) noexcept
{
    std::free(aMemory);
}

namespace
{

constexpr int kScenarios = 3;
constexpr int kSystemsPerScenario = 1000;

class CountingSystem final : public ISystem, public IExecuteSystem
{
public:
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override { ++_count; }

private:
    long long _count = 0;
};

struct Fixture
{
    Fixture()
    {
        systems.resize(kScenarios * kSystemsPerScenario);
        for (int s = 0; s < kScenarios; ++s)
        {
            scenarios.push_back(std::make_unique<ZilScenario>("Scenario " + std::to_string(s)));
            root.Add(scenarios.back().get(), s);
            for (int i = 0; i < kSystemsPerScenario; ++i)
            {
                scenarios.back()->Add(&systems[static_cast<std::size_t>(s * kSystemsPerScenario + i)], i % 7);
            }
        }
        // The order the engine walks: larger priority first, later added first among equals.
        for (int s = kScenarios - 1; s >= 0; --s)
        {
            std::vector<IExecuteSystem*> block;
            for (int i = 0; i < kSystemsPerScenario; ++i)
            {
                block.push_back(&systems[static_cast<std::size_t>(s * kSystemsPerScenario + i)]);
            }
            std::stable_sort(block.begin(), block.end(), [&](IExecuteSystem* aA, IExecuteSystem* aB) {
                const auto indexA = static_cast<CountingSystem*>(aA) - systems.data();
                const auto indexB = static_cast<CountingSystem*>(aB) - systems.data();
                if (indexA % 7 != indexB % 7)
                {
                    return indexA % 7 > indexB % 7;
                }
                return indexA > indexB;
            });
            bare.insert(bare.end(), block.begin(), block.end());
        }
    }

    ZilScenario root{"Systems"};
    std::vector<std::unique_ptr<ZilScenario>> scenarios;
    std::vector<CountingSystem> systems;
    std::vector<IExecuteSystem*> bare;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_EngineExecute(benchmark::State& aState)
{
    Fixture& fixture = TheFixture();
    ZilEngine::SetScenario(&fixture.root);
    const long long before = gAllocations.load();
    for (auto _ : aState)
    {
        ZilEngine::Execute();
        benchmark::ClobberMemory();
    }
    const long long allocations = gAllocations.load() - before;
    aState.counters["allocs_per_execute"] =
        static_cast<double>(allocations) / static_cast<double>(aState.iterations());
    aState.counters["systems"] = kScenarios * kSystemsPerScenario;
    ZilEngine::SetScenario(nullptr);
}
BENCHMARK(BM_EngineExecute);

void BM_BareVirtualLoop(benchmark::State& aState)
{
    Fixture& fixture = TheFixture();
    const std::vector<IExecuteSystem*>& bare = fixture.bare;
    for (auto _ : aState)
    {
        for (IExecuteSystem* system : bare)
        {
            system->Execute();
        }
        benchmark::ClobberMemory();
    }
    aState.counters["systems"] = static_cast<double>(bare.size());
}
BENCHMARK(BM_BareVirtualLoop);

// Keeps each benchmark's fastest run time per iteration so main can print the ratio. The fastest of
// several repetitions (--benchmark_repetitions) is the one least disturbed by other work on the machine.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& aRuns) override
    {
        for (const auto& run : aRuns)
        {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
            {
                const double time = run.GetAdjustedRealTime();
                auto [at, added] = times.emplace(run.run_name.function_name, time);
                if (!added && time < at->second)
                {
                    at->second = time;
                }
            }
        }
        ConsoleReporter::ReportRuns(aRuns);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto engine = reporter.times.find("BM_EngineExecute");
    const auto bare = reporter.times.find("BM_BareVirtualLoop");
    if (engine != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
    {
        std::printf("engine / bare loop ratio: %.3f (goal: at most 1.5)\n", engine->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
