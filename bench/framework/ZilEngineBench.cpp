// The engine's per-frame walk beside a bare loop making the same virtual calls.
//
// The root runs 3 scenarios of 1,000 systems each through Execute; the bare loop calls the same 3,000
// Execute overrides through a plain vector of interface pointers, in the same order. After the runs the
// program prints the ratio engine / bare of the fastest repetitions (goal: at most 1.5; run with
// --benchmark_repetitions on a busy machine). Heap allocations are counted by the replaced global
// operator new of bench_allocations and reported per Execute (goal: 0).

#include "framework/ZilEngine.h"

#include <bench/Allocations.h>
#include <bench/FastestRuns.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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
    const long long before = bench::Allocations();
    for (auto _ : aState)
    {
        ZilEngine::Execute();
        benchmark::ClobberMemory();
    }
    const long long allocations = bench::Allocations() - before;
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

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    bench::FastestRuns reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("engine / bare loop", "BM_EngineExecute", "BM_BareVirtualLoop", "at most 1.5");
    benchmark::Shutdown();
    return 0;
}
