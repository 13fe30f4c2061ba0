// level_replay_bench: every level of the build's lists (tests/levels/levels.json: main, hard, epic) played
// by its scripted solution in one process, as a player going from level to level.
//
//     level_replay_bench [--no-render] [--worst N] [--after-win N] [--profile-frames F...] [NAME...]
//
// The game's own modules run headless on an empty data folder with a 540 x 960 screen (the one the
// scripts were taken on), and every frame is drawn. The first level opens alone through the boot scene;
// then each level is loaded again by the level manager, as the game replays or advances, its solution
// played with its frames moved from the game's start to the level's, and N frames (default 300) run on
// after its win edge, so the win screen comes up inside the measured frames. A frame's time is the main
// thread's CPU time for the engine's frame (every game system and physics) plus the renderer's CPU build
// of it (culling, collecting, batching); the software rasteriser's own work is left out (a phone has a GPU
// for that), and so is time the machine gave to other programs.
//
// Per level: frames, median, 99th percentile and worst frame (ms), the frame where the worst fell (counted
// from the level's load), the RSS and the heap in use after it, and the result; --worst N adds the N
// slowest frames, each with the renderer's build part as "(rMS)". Then the RSS after the second level and the peak RSS sampled after every frame of the
// later levels. Goals: p99 at most 3x the median on every level (a level load, a launch, a smash or a win
// screen must not stall a frame); the peak after the last level at most 5 MB above the RSS after the
// second (nothing grows across level changes). Exit status 1 when a solution does not win or a level does
// not run; the goals are printed, not enforced (a benchmark is no test).
#include "HeadlessGame.h"

#include "actors/movers/SideToSideSwinging.h"
#include "gameplay/challenge/HardLevelEdges.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/shooting/BallLevelEdges.h"
#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/save/SaveBox.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>
#include <platform/input/Input.h>
#include <platform/input/ScriptedInput.h>
#include <platform/render/Graphics.h>

#include <CLI/CLI.hpp>
#include <valgrind/callgrind.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <time.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{

constexpr float kDelta = 1.0f / 60.0f;
// A level that has not started this many frames after its load does not run.
constexpr int kStartFrames = 900;
// Frames after the solution's last input before a level that has not ended counts as lost.
constexpr int kQuietFrames = 720;

// CPU time of the calling thread: a frame's own work, whatever else the machine runs meanwhile (a wall
// clock on a shared machine shows every preemption as a spike).
double ThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1.0e-9 * static_cast<double>(now.tv_nsec);
}

// Resident set of this process in bytes (0 where /proc is missing).
double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0.0;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Heap bytes in use (glibc; elsewhere 0): beside the RSS, which keeps the high-water mark of freed memory,
// it tells growth from a larger level's peak.
double HeapBytes()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#else
    return 0.0;
#endif
}

struct LevelFigures
{
    explicit LevelFigures(std::string aName) : name(std::move(aName)) {}

    std::string name;
    std::string result = "did not run";
    std::vector<double> frames; // seconds, from the level's load on
    std::vector<double> builds; // the renderer's part of each frame
    double median = 0, p99 = 0, worst = 0;
    std::size_t worstAt = 0;
};

void Summarise(LevelFigures& aLevel)
{
    if (aLevel.frames.empty())
        return;
    const auto worst = std::max_element(aLevel.frames.begin(), aLevel.frames.end());
    aLevel.worst = *worst;
    aLevel.worstAt = static_cast<std::size_t>(worst - aLevel.frames.begin());
    std::vector<double> sorted = aLevel.frames;
    std::sort(sorted.begin(), sorted.end());
    aLevel.median = sorted[sorted.size() / 2];
    // Nearest rank.
    const std::size_t rank = (sorted.size() * 99 + 99) / 100;
    aLevel.p99 = sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

class Replay
{
public:
    Replay(platform::Engine& aEngine, platform::SceneManager& aScenes, bool aRender)
        : _engine(aEngine), _scenes(aScenes), _watch(aEngine), _render(aRender)
    {
    }

    // Opens the first level alone, as a player's first start does, and runs until the level manager has
    // finished loading it.
    bool Boot(const std::string& aLevel)
    {
        _bootFrames = _watch.Boot(_scenes, aLevel, kStartFrames * 2, [this] { Frame(nullptr); });
        if (_bootFrames == 0)
            return false;
        _saved = SaveBoxLoader::Load();
        return true;
    }

    // Loads the level afresh, plays its solution and aAfterWin frames past its win; every frame is timed.
    void Play(LevelFigures& aLevel, const nlohmann::json& aSolution, int aAfterWin)
    {
        platform::Input::StopScript();
        // A win may start a load of its own (a shooting level moves on by itself); the next level is
        // asked for once the level manager is idle again.
        for (int frame = 0; !LevelWatch::Settled() && frame < kStartFrames; ++frame)
            Frame(nullptr);
        aLevel.frames.clear();
        aLevel.frames.reserve(4096);
        aLevel.builds.clear();
        aLevel.builds.reserve(4096);
        if (!_watch.Reload(_saved, aLevel.name, kStartFrames, [&] { Frame(&aLevel); }))
            return;
        nlohmann::json shifted = aSolution;
        int last = 0;
        for (auto& e : shifted["events"])
            if (e.contains("frame"))
            {
                e["frame"] = std::max(0, e["frame"].get<int>() - _bootFrames);
                last = std::max(last, e["frame"].get<int>());
            }
        auto script = platform::ScriptedInput::Parse(shifted.dump(), aLevel.name);
        if (!script)
            return;
        platform::Input::PlayScript(script);
        aLevel.result = "lost (undecided)";
        for (int f = 0; f <= last + kQuietFrames || !LevelWatch::Settled(); ++f)
        {
            Frame(&aLevel);
            if (_watch.Won())
            {
                aLevel.result = "won";
                break;
            }
            if (_watch.Lost())
            {
                aLevel.result = "lost";
                break;
            }
        }
        for (int f = 0; f < aAfterWin; ++f)
            Frame(&aLevel);
    }

    // The RSS sampler: called between frames, outside the timed part.
    void SampleInto(double* aPeak) { _peak = aPeak; }
    // Frames (from each level's load) to collect a callgrind profile of.
    void Profile(std::vector<std::size_t> aFrames) { _profiled = std::move(aFrames); }

private:
    void Frame(LevelFigures* aTimes)
    {
        // Under callgrind --instr-atstart=no, --profile-frames turns collection on for those frames only.
        const bool profiled = aTimes && std::find(_profiled.begin(), _profiled.end(), aTimes->frames.size()) != _profiled.end();
        if (profiled)
            CALLGRIND_START_INSTRUMENTATION;
        const double t0 = ThreadSeconds();
        _engine.RunFrame(kDelta);
        const double t1 = ThreadSeconds();
        if (profiled)
            CALLGRIND_STOP_INSTRUMENTATION;
        // The started level's edges are looked up after the frame, so the scene walks are no part of its time.
        _watch.AfterFrame();
        double build = 0.0;
        if (_render)
        {
            // The profile takes in the whole draw; the renderer's build is the part under DrawCamera before
            // its GL calls (the rasteriser's own work shows apart, under the GL driver).
            if (profiled)
                CALLGRIND_START_INSTRUMENTATION;
            platform::Graphics::RenderFrame();
            if (profiled)
                CALLGRIND_STOP_INSTRUMENTATION;
            build = platform::Graphics::LastFrameStats().buildSeconds;
        }
        // One profile part per frame (callgrind.out.PID.N), named by the level and its frame.
        if (profiled)
        {
            const std::string part = aTimes->name + " frame " + std::to_string(aTimes->frames.size());
            CALLGRIND_DUMP_STATS_AT(part.c_str());
        }
        if (aTimes)
        {
            aTimes->frames.push_back(t1 - t0 + build);
            aTimes->builds.push_back(build);
        }
        // Answers still in flight are waited for, as the game's headless loop does; not a frame's cost.
        game::AfterHeadlessFrame();
        if (_peak)
            *_peak = std::max(*_peak, ResidentBytes());
    }

    platform::Engine& _engine;
    platform::SceneManager& _scenes;
    LevelWatch _watch;
    bool _render = true;
    double* _peak = nullptr;
    std::vector<std::size_t> _profiled;
    SaveBox _saved;
    int _bootFrames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"Plays every level by its scripted solution in one process and prints its frame times."};
    std::vector<std::string> names;
    std::string content = std::string(GAME_SOURCE_DIR) + "/content";
    std::string levelsDir = std::string(GAME_SOURCE_DIR) + "/tests/levels";
    int afterWin = 300;
    bool noRender = false;
    int worstFrames = 0;
    std::vector<std::size_t> profileFrames;
    cli.add_option("names", names, "Level scenes or list names of levels.json (default: main hard epic)");
    cli.add_option("--content", content, "Content folder");
    cli.add_option("--levels", levelsDir, "Folder of levels.json and the solutions NAME.input.json");
    cli.add_option("--after-win", afterWin, "Frames run on after a level's win")->check(CLI::NonNegativeNumber);
    cli.add_flag("--no-render", noRender, "Leave out the renderer (engine frames only)");
    cli.add_option("--worst", worstFrames,
                   "Print each level's N slowest frames (frame from its load: ms, the renderer's part as (rMS))")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--profile-frames", profileFrames,
                   "Frames (from each level's load) whose engine frame callgrind collects, each frame in a profile part "
                   "of its own (run it with --instr-atstart=no)");
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        return cli.exit(e);
    }
    platform::SetMinimumLogLevel(platform::LogLevel::Error);

    nlohmann::json lists;
    {
        std::ifstream file(std::filesystem::path(levelsDir) / "levels.json");
        lists = nlohmann::json::parse(file, nullptr, false);
    }
    if (!lists.is_object())
    {
        std::cerr << "level_replay_bench: " << levelsDir << "/levels.json is missing or not a JSON object\n";
        return 2;
    }
    if (names.empty())
        names = {"main", "hard", "epic"};
    std::vector<LevelFigures> levels;
    for (const std::string& name : names)
    {
        if (lists.contains(name) && lists[name].is_array())
            for (const auto& l : lists[name])
                levels.emplace_back(l.get<std::string>());
        else
            levels.emplace_back(name);
    }
    if (levels.empty())
        return 0;

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("level_replay_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);

    double rssAfterSecond = 0, peakAfter = 0;
    bool ok = true;
    {
        bool render = false;
        if (!noRender)
        {
            // The software rasteriser draws on the main thread at each frame's flush, outside the timed
            // part, rather than on a thread per core beside the frames being timed.
            ::setenv("LP_NUM_THREADS", "0", 0);
            platform::GraphicsOptions graphics;
            graphics.headless = true;
            graphics.width = 540;
            graphics.height = 960;
            graphics.contentRoot = content;
            render = platform::Graphics::Initialize(graphics);
            if (!render)
                std::cerr << "level_replay_bench: no headless GL context; timing engine frames only\n";
        }
        HeadlessGame headless(content, data);
        platform::Random::InitState(1);

        Replay replay(headless.engine(), headless.scenes(), render);
        replay.Profile(profileFrames);
        if (!replay.Boot(levels.front().name))
        {
            std::cerr << "level_replay_bench: " << levels.front().name << " did not start through the boot\n";
            ok = false;
        }
        else
        {
            std::printf("%-10s %6s %9s %9s %9s %6s  %6s %-5s %7s %7s %s\n", "level", "frames", "median_ms", "p99_ms",
                        "worst_ms", "at", "p99/md", "goal", "rss_mb", "heap_mb", "result");
            for (std::size_t i = 0; i < levels.size(); ++i)
            {
                LevelFigures& level = levels[i];
                nlohmann::json solution;
                {
                    std::ifstream file(std::filesystem::path(levelsDir) / (level.name + ".input.json"));
                    solution = nlohmann::json::parse(file, nullptr, false);
                }
                if (!solution.is_object() || !solution.contains("events"))
                {
                    level.result = "no solution";
                    ok = false;
                    continue;
                }
                // Each solution was taken from a fresh start: the random source and the eggs' alternating first
                // swing (which the game carries from level to level) start each level as they did there.
                platform::Random::InitState(1);
                SideToSideSwinging::StartCours = 1;
                replay.Play(level, solution, afterWin);
                Summarise(level);
                ok = ok && level.result == "won";
                std::printf("%-10s %6zu %9.3f %9.3f %9.3f %6zu  %5.2fx %-5s %7.1f %7.1f %s\n", level.name.c_str(),
                            level.frames.size(), 1000.0 * level.median, 1000.0 * level.p99, 1000.0 * level.worst,
                            level.worstAt, level.median > 0 ? level.p99 / level.median : 0.0,
                            level.median > 0 && level.p99 <= 3.0 * level.median ? "pass" : "FAIL",
                            ResidentBytes() / (1024.0 * 1024.0), HeapBytes() / (1024.0 * 1024.0), level.result.c_str());
                if (worstFrames > 0)
                {
                    // The slowest frames, counted from the level's load, for a profile to look at.
                    std::vector<std::size_t> order(level.frames.size());
                    for (std::size_t k = 0; k < order.size(); ++k)
                        order[k] = k;
                    const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(worstFrames), order.size());
                    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                                      [&](std::size_t a, std::size_t b) { return level.frames[a] > level.frames[b]; });
                    std::printf("    slowest:");
                    for (std::size_t k = 0; k < shown; ++k)
                        std::printf(" %zu:%.2f(r%.2f)", order[k], 1000.0 * level.frames[order[k]],
                                    1000.0 * level.builds[order[k]]);
                    std::printf("\n");
                }
                std::fflush(stdout);
                // Only the summary is needed from here on: the benchmark's own lists of frame times would
                // otherwise add about 64 KB a level to the resident memory it samples.
                std::vector<double>().swap(level.frames);
                std::vector<double>().swap(level.builds);
                if (i == 1)
                {
                    rssAfterSecond = ResidentBytes();
                    peakAfter = rssAfterSecond;
                    replay.SampleInto(&peakAfter);
                }
            }
        }
    }
    std::filesystem::remove_all(data);

    bool spikes = true;
    for (const LevelFigures& level : levels)
        spikes = spikes && level.median > 0 && level.p99 <= 3.0 * level.median;
    const double mb = 1024.0 * 1024.0;
    std::printf("goal p99 <= 3x median on every level: %s\n", spikes ? "pass" : "FAIL");
    if (levels.size() >= 3)
        std::printf("RSS after the second level: %.1f MB; peak RSS after the last: %.1f MB (+%.2f MB); goal +5 MB: %s\n",
                    rssAfterSecond / mb, peakAfter / mb, (peakAfter - rssAfterSecond) / mb,
                    peakAfter <= rssAfterSecond + 5.0 * mb ? "pass" : "FAIL");
    std::fflush(stdout);
    return ok ? 0 : 1;
}
