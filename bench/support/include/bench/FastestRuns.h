#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench
{

// A console reporter that also keeps each benchmark's fastest time per iteration, so a program can print
// ratios after the runs. The fastest of several repetitions (--benchmark_repetitions) is the one least
// disturbed by other work on the machine.
class FastestRuns : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& aRuns) override;

    // The fastest time per iteration of the benchmark function aName, if it ran.
    std::optional<double> Fastest(const std::string& aName) const;

    // Prints "<aLabel> ratio: X" with X = fastest aOurs / fastest aTheirs, followed by " (goal: <aGoal>)"
    // when a goal is given; prints nothing unless both ran.
    void PrintRatio(const char* aLabel, const std::string& aOurs, const std::string& aTheirs,
                    const char* aGoal = nullptr) const;

private:
    std::map<std::string, double> _times;
};

} // namespace bench
