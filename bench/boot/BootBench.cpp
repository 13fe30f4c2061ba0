// A headless boot of the game to the first level's first input frame, on the manual clock (1/60 s per
// frame), from an empty data folder: the whole app/game process, as a player's first launch runs it.
//
// The first input frame is the first frame after which the first main level is the newest loaded scene
// (its start edge allows drawing on its first frame); the benchmark finds it once by bisection over
// --frames, then runs the game to exactly that frame. Reported: frames, wall time of the process and its
// peak resident memory. Goals: wall time at most 0.5 s, peak RSS at most 80 MB.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

struct RunResult
{
    std::string out;
    double seconds = 0.0;
    long peakKb = 0;
};

RunResult RunGame(int aFrames)
{
    char pattern[] = "/tmp/bench-boot-XXXXXX";
    const std::string data = ::mkdtemp(pattern) ? pattern : "/tmp/bench-boot";
    const std::string out = data + "/out.txt";
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const std::string frames = std::to_string(aFrames);
        std::freopen(out.c_str(), "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(GAME_EXE, GAME_EXE, "--headless", "--frames", frames.c_str(), "--content", GAME_CONTENT,
                "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakKb = usage.ru_maxrss;
    if (FILE* file = std::fopen(out.c_str(), "r"))
    {
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), file))
            result.out += buffer.data();
        std::fclose(file);
    }
    std::filesystem::remove_all(data);
    return result;
}

bool OnFirstLevel(const RunResult& aRun)
{
    return aRun.out.find("(ended on L_1)") != std::string::npos;
}

int FirstInputFrame()
{
    static int found = 0;
    if (found > 0)
        return found;
    int low = 1, high = 2000;
    if (!OnFirstLevel(RunGame(high)))
        return -1;
    while (low < high)
    {
        const int mid = (low + high) / 2;
        if (OnFirstLevel(RunGame(mid)))
            high = mid;
        else
            low = mid + 1;
    }
    // The level's objects are in after frame `low`; its start edge runs on the next frame.
    found = low + 1;
    return found;
}

void BM_BootToFirstInputFrame(benchmark::State& aState)
{
    const int frames = FirstInputFrame();
    if (frames < 0)
    {
        aState.SkipWithError("the game never reached L_1");
        return;
    }
    double fastest = 1e9;
    long peak = 0;
    for (auto _ : aState)
    {
        const RunResult run = RunGame(frames);
        fastest = std::min(fastest, run.seconds);
        peak = std::max(peak, run.peakKb);
        aState.SetIterationTime(run.seconds);
    }
    aState.counters["frames"] = frames;
    aState.counters["fastest_wall_s"] = fastest;
    aState.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    aState.counters["goal_wall_ok"] = fastest <= 0.5 ? 1 : 0;
    aState.counters["goal_rss_ok"] = peak <= 80 * 1024 ? 1 : 0;
}
BENCHMARK(BM_BootToFirstInputFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
