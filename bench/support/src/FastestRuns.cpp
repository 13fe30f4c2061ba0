/*
 * Passes benchmark runs on to the console reporter while keeping the lowest adjusted real time per
 * function name, so that PrintRatio can compare two benchmarks once both have been reported.
 */
#include "bench/FastestRuns.h"

#include <cstdio>

namespace bench
{

void FastestRuns::ReportRuns(const std::vector<Run>& aRuns)
{
    for (const auto& run : aRuns)
    {
        if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        {
            const double time = run.GetAdjustedRealTime();
            auto [at, added] = _times.emplace(run.run_name.function_name, time);
            // emplace leaves an existing entry alone, so a repeat has to lower it here: times 5, 4
            // and 6 leave 4.
            if (!added && time < at->second)
            {
                at->second = time;
            }
        }
    }
    ConsoleReporter::ReportRuns(aRuns);
}

std::optional<double> FastestRuns::Fastest(const std::string& aName) const
{
    const auto at = _times.find(aName);
    if (at == _times.end())
    {
        return std::nullopt;
    }
    return at->second;
}

void FastestRuns::PrintRatio(const char* aLabel, const std::string& aOurs, const std::string& aTheirs,
                             const char* aGoal) const
{
    const std::optional<double> ours = Fastest(aOurs);
    const std::optional<double> theirs = Fastest(aTheirs);
    // A benchmark that did not run, for instance one filtered out, prints nothing.
    if (!ours || !theirs || *theirs <= 0)
    {
        return;
    }
    if (aGoal != nullptr)
    {
        std::printf("%s ratio: %.3f (goal: %s)\n", aLabel, *ours / *theirs, aGoal);
    }
    else
    {
        std::printf("%s ratio: %.3f\n", aLabel, *ours / *theirs);
    }
}

} // namespace bench
