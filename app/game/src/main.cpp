// The game: loads the build's first scene (or --scene NAME) from the content folder and runs the frame loop.
//
// Headless runs use a manual clock with a fixed 1/60 s frame delta, so a seed and an input script give the
// same run twice; windowed runs use the real clock. To keep that true with the network in play, a headless
// frame ends only once every HTTP transfer still running on a worker has posted its answer (bounded by the
// transfers' own time-outs), so an answer is handled on the same frame on every run.
// A headless run ends with one summary line on stdout, naming the newest loaded scene when the start scene
// loaded others (the boot scene loads the player's level):
//     game: scene Sandbox, 600 frames, 0 errors, 0 warnings, ok
//     game: scene Boot (ended on L_1), 600 frames, 0 errors, 0 warnings, ok
// Exit status: 0 when the scene loaded and every asked-for service ran, 1 otherwise, 2 for bad options.
#include "Modules.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/Dump.h>
#include <platform/data/SceneManager.h>


#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace
{

constexpr float kHeadlessDelta = 1.0f / 60.0f;

struct DumpRequest
{
    std::filesystem::path file;
    std::int64_t frame = -1; // -1: after the last frame
};

// "FILE" or "FILE@FRAME" (FRAME a whole number >= 0).
std::optional<DumpRequest> ParseDump(const std::string& aArgument)
{
    DumpRequest request;
    const auto at = aArgument.rfind('@');
    if (at != std::string::npos && at + 1 < aArgument.size() &&
        aArgument.find_first_not_of("0123456789", at + 1) == std::string::npos)
    {
        try
        {
            request.frame = std::stoll(aArgument.substr(at + 1));
        }
        catch (const std::exception&)
        {
            return std::nullopt;
        }
        request.file = aArgument.substr(0, at);
    }
    else
        request.file = aArgument;
    if (request.file.empty())
        return std::nullopt;
    return request;
}

// Counts errors and warnings for the summary and prints every line as the default sink would.
class CountingSink
{
public:
    std::atomic<int> errors{0};
    std::atomic<int> warnings{0};

    platform::LogSink Sink()
    {
        return [this](platform::LogLevel aLevel, std::string_view aWhere, std::string_view aMessage) {
            if (aLevel == platform::LogLevel::Error)
                ++errors;
            else if (aLevel == platform::LogLevel::Warning)
                ++warnings;
            std::fprintf(stderr, "[%.*s] %.*s: %.*s\n", static_cast<int>(platform::LogLevelName(aLevel).size()),
                         platform::LogLevelName(aLevel).data(), static_cast<int>(aWhere.size()), aWhere.data(),
                         static_cast<int>(aMessage.size()), aMessage.data());
        };
    }
};

} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"The game."};
    std::string content = "content";
    std::string sceneName;
    bool headless = false;
    std::int64_t frames = 0;
    std::string dataDir;
    std::optional<std::uint64_t> seed;
    std::string logLevel = "info";
    std::string dump;
    std::string input;
    std::string screenshot;
    cli.add_option("--content", content, "Content folder (build.json, scenes, templates, resources)");
    cli.add_option("--scene", sceneName, "Scene to start with (default: the build's first scene)");
    cli.add_flag("--headless", headless, "Run without a window, with a fixed 1/60 s frame delta");
    cli.add_option("--frames", frames, "Frames to run, then quit (0: until the game quits)")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "The app's data folder (saves, logs)");
    cli.add_option("--seed", seed, "Seed of the game's random source");
    cli.add_option("--log-level", logLevel, "Lowest level logged: verbose, info, warning, error");
    cli.add_option("--dump", dump, "Write every loaded scene's objects as JSON to FILE, after frame FRAME or at the end")
        ->type_name("FILE[@FRAME]");
    cli.add_option("--input", input, "Scripted input (JSON) to play from the first frame");
    cli.add_option("--screenshot", screenshot, "Write a PNG of frame FRAME, or of the last frame")
        ->type_name("FILE[@FRAME]");
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        return cli.exit(e);
    }

    CountingSink counter;
    platform::SetLogSink(counter.Sink());
    // Every way out of main (the early returns too) puts the default sink back before the counter goes.
    struct SinkReset
    {
        ~SinkReset() { platform::SetLogSink({}); }
    } sinkReset;
    platform::LogLevel level = platform::LogLevel::Info;
    if (!platform::ParseLogLevel(logLevel, level))
    {
        std::cerr << "game: --log-level must be verbose, info, warning or error\n";
        return 2;
    }
    platform::SetMinimumLogLevel(level);

    std::optional<DumpRequest> dumpRequest;
    if (!dump.empty())
    {
        dumpRequest = ParseDump(dump);
        if (!dumpRequest)
        {
            std::cerr << "game: --dump takes FILE or FILE@FRAME\n";
            return 2;
        }
    }
    if (seed)
        platform::Random::InitState(*seed);

    game::ModuleOptions modules;
    modules.headless = headless;
    modules.content = content;
    if (!dataDir.empty())
        modules.dataDir = std::filesystem::path(dataDir);
    modules.inputScript = input;
    modules.screenshot = screenshot;

    platform::SteadyClock clock;
    platform::EngineSettings settings;
    settings.headless = headless;
    if (!headless)
        settings.clock = &clock;

    bool ok = true;
    std::string outcome;
    std::string startScene;
    std::int64_t framesRun = 0;
    std::string endScene;
    {
        // The registry and the library outlive the engine: its teardown hooks still reach the scenes.
        platform::ComponentRegistry registry;
        platform::ComponentRegistry::SetCurrent(&registry);
        game::RegisterModuleComponents(registry);
        platform::ContentLibrary library(content, registry);
        platform::ContentLibrary::SetCurrent(&library);
        std::optional<platform::Engine> engineHolder(std::in_place, settings);
        platform::Engine& engine = *engineHolder;
        auto* scenes = engine.AddModule(std::make_unique<platform::SceneManager>(library));
        // Frame numbers of scene loads let a replay script be lined up with a level that a run reaches late.
        scenes->sceneLoaded.Subscribe([&engine](platform::Scene& aScene, platform::LoadSceneMode) {
            platform::LogInfo("game", "frame " + std::to_string(engine.frameCount()) + ": scene `" + aScene.name() +
                                          "` loaded");
        });
        ok = game::InstallModules(engine, modules);
        if (!headless && !game::HasWindow())
            platform::LogWarning("game", "no window could be opened; running without drawing");
        if (engine.targetFrameRate() == 0)
            engine.SetTargetFrameRate(60);

        startScene = sceneName.empty() ? library.SceneNameByBuildIndex(0) : sceneName;
        platform::Scene* scene = nullptr;
        if (startScene.empty())
            platform::LogError("game", "the build has no scenes (content/build.json)");
        else
            scene = scenes->LoadScene(startScene);
        if (!scene)
        {
            ok = false;
            outcome = "scene failed to load";
        }
        else
        {
            bool dumped = false;
            auto last = std::chrono::steady_clock::now();
            while ((frames == 0 || framesRun < frames) && !engine.quitRequested())
            {
                if (headless)
                {
                    engine.RunFrame(kHeadlessDelta);
                    game::AfterHeadlessFrame();
                }
                else
                {
                    // Away from the screen: no frames until the app is back.
                    if (game::WaitWhileAway())
                    {
                        last = std::chrono::steady_clock::now();
                        continue;
                    }
                    engine.RunFrame();
                    const int fps = engine.targetFrameRate();
                    if (fps > 0)
                    {
                        const auto next = last + std::chrono::microseconds(1000000 / fps);
                        std::this_thread::sleep_until(next);
                        last = std::max(next, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
                    }
                }
                ++framesRun;
                if (dumpRequest && !dumped && dumpRequest->frame >= 0 && engine.frameCount() >= dumpRequest->frame)
                {
                    ok = platform::WriteDump(engine, dumpRequest->file) && ok;
                    dumped = true;
                }
            }
            if (dumpRequest && !dumped)
            {
                if (dumpRequest->frame >= 0)
                    platform::LogWarning("game", "the run ended before frame " + std::to_string(dumpRequest->frame) +
                                                     "; dumping the last frame");
                ok = platform::WriteDump(engine, dumpRequest->file) && ok;
            }
        }
        if (scene && scenes->sceneCount() > 0)
            endScene = scenes->GetSceneAt(scenes->sceneCount() - 1)->name();
        ok = game::ShutdownModules() && ok;
        // The objects' OnDisable and OnDestroy run here, with the preference store still open.
        engineHolder.reset();
        ok = game::ClosePreferences() && ok;
        platform::ContentLibrary::SetCurrent(nullptr);
        platform::ComponentRegistry::SetCurrent(nullptr);
    }

    if (outcome.empty())
        outcome = ok ? "ok" : "failed";
    if (headless)
        std::cout << "game: scene " << (startScene.empty() ? "(none)" : startScene)
                  << (endScene.empty() || endScene == startScene ? "" : " (ended on " + endScene + ")") << ", " << framesRun
                  << " frames, " << counter.errors << " errors, " << counter.warnings << " warnings, " << outcome
                  << std::endl;
    return ok ? 0 : 1;
}
