// The shell's costs beside a baseline measured in the same run.
//
// Save record: SaveBoxLoader::Load plus Write of all 37 fields, beside the same 37 keys read and written
// through the raw preference store (PlayerPrefs Get/Set and one Save). Goal: ratio at most 1.3. Measured
// on an in-memory store (the mapping's own cost) and on a database file (what a player's device pays).
// Level change: LevelManager::UnloadCurrentAndLoad between two level scenes of 500 objects each, with the
// real scene manager, at 60 frames per second of the manual clock; reported: frames until the new level
// is active (the loaded callback ran) and wall time per frame of the change.

#include <bench/FastestRuns.h>
#include <benchmark/benchmark.h>

#include "shell/ShellComponents.h"
#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/save/SaveBox.h"

#include <framework/ZilBaseScenario.h>
#include <framework/ZilEngine.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>
#include <platform/prefs/PlayerPrefs.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

using platform::PlayerPrefs;

// Makes a new, empty directory on each call, so two benchmarks never share files. The caller owns
// it and has to remove it.
std::filesystem::path FreshFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "game-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, which is why it gets the string's writable buffer
    // and why pattern holds the real path afterwards. Without a folder no file benchmark can go
    // on, so failure ends the program.
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::abort();
    }
    return pattern;
}

// The store the pair of benchmarks works on: in memory (arg 0) or a database file (arg 1).
struct StoreScope
{
    explicit StoreScope(bool aOnDisk)
    {
        if (aOnDisk)
        {
            folder = FreshFolder();
            store = platform::PreferenceStore::Open(folder / "prefs.db");
        }
        else
        {
            store = platform::PreferenceStore::CreateInMemory();
        }
        PlayerPrefs::SetCurrent(store.get());
        // Writes a default record first, so the first timed load already finds stored values. The
        // raw benchmark opens the same scope and thus starts from the same contents.
        SaveBoxLoader::Write(SaveBox());
    }
    ~StoreScope()
    {
        // Order matters: the current-store pointer is cleared before the store it points to is
        // destroyed, and the store is gone before its folder is deleted.
        PlayerPrefs::SetCurrent(nullptr);
        store.reset();
        if (!folder.empty())
        {
            std::filesystem::remove_all(folder);
        }
    }
    // Stays empty for the in-memory store; the destructor takes that as the sign that there is
    // nothing on disk to remove.
    std::filesystem::path folder;
    std::unique_ptr<platform::PreferenceStore> store;
};

// One iteration is a full round trip: load every field, change two, write the whole record back.
// Opening and seeding the store happen before the loop and are not timed.
void SaveBoxLoadWrite(benchmark::State& aState, bool aOnDisk)
{
    StoreScope scope(aOnDisk);
    int round = 0;
    for (auto _ : aState)
    {
        SaveBox box = SaveBoxLoader::Load();
        // coins differs from what the previous iteration wrote, and levelIndex moves every third
        // one (rounds 1 and 2 give 0, round 3 gives 1), so a write never just repeats the last
        // record.
        box.coins = ++round;
        box.levelIndex = round / 3;
        if (!SaveBoxLoader::Write(box))
        {
            aState.SkipWithError("save failed");
        }
    }
}
// Each store kind has a function of its own because main looks up the results by function name to
// form the ratios.
void BM_SaveBoxLoadWriteMemory(benchmark::State& aState)
{
    SaveBoxLoadWrite(aState, false);
}
void BM_SaveBoxLoadWriteFile(benchmark::State& aState)
{
    SaveBoxLoadWrite(aState, true);
}
BENCHMARK(BM_SaveBoxLoadWriteMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveBoxLoadWriteFile)->Unit(benchmark::kMicrosecond);

// The same 37 keys, kinds and defaults, read into locals and written back by hand.
void RawPrefsLoadWrite(benchmark::State& aState, bool aOnDisk)
{
    StoreScope scope(aOnDisk);
    // 29 integer keys here, 3 floats and 5 texts below make the 37. The order counts: the loop
    // changes two of these by position.
    static const char* const kInts[] = {"enableSounds", "enableVibro", "levelIndex", "levelHardIndex", "levelEpicIndex",
                                        "indLastLoadedLevel", "readyForOpen", "coins", "hintButtonUsed",
                                        "countTutorButtonHintShowed", "hearts", "heartsPull", "freeHintCount",
                                        "freeRefillCount", "indLocation", "debugMode", "selectorOpened", "idShopTab",
                                        "hasRateUs", "sessionsCount", "hasSelectorOnStart", "selectorOpenFromButton",
                                        "hasOutInkDialog", "leadboardPlace", "hasGoChallengeTab", "hasGoSpecialTab",
                                        "hasGoShopTab", "hasChallengeIconTutor", "hasClickOnHardButton"};
    static const char* const kFloats[] = {"currentInkLenght", "allInkLenght", "RefillTimeLeft"};
    static const char* const kTexts[] = {"levelTab", "shopTab", "mainMenuTab", "lastOutInkDate", "lastHeartLaunchDate"};
    int ints[std::size(kInts)];
    float floats[std::size(kFloats)];
    std::string texts[std::size(kTexts)];
    int round = 0;
    for (auto _ : aState)
    {
        for (std::size_t i = 0; i < std::size(kInts); ++i)
            ints[i] = PlayerPrefs::GetInt(kInts[i], 0);
        for (std::size_t i = 0; i < std::size(kFloats); ++i)
            floats[i] = PlayerPrefs::GetFloat(kFloats[i], 0.0f);
        for (std::size_t i = 0; i < std::size(kTexts); ++i)
            texts[i] = PlayerPrefs::GetString(kTexts[i], "");
        // Positions 7 and 2 in kInts are coins and levelIndex, the same two fields with the same
        // values as in SaveBoxLoadWrite. Reordering the key list would change other keys here.
        ints[7] = ++round;
        ints[2] = round / 3;
        for (std::size_t i = 0; i < std::size(kInts); ++i)
            PlayerPrefs::SetInt(kInts[i], ints[i]);
        for (std::size_t i = 0; i < std::size(kFloats); ++i)
            PlayerPrefs::SetFloat(kFloats[i], floats[i]);
        for (std::size_t i = 0; i < std::size(kTexts); ++i)
            PlayerPrefs::SetString(kTexts[i], texts[i]);
        // A single Save covers all 37 sets and lies inside the timed loop, so the file variant
        // includes its cost.
        if (!PlayerPrefs::Save())
        {
            aState.SkipWithError("save failed");
        }
    }
}
void BM_RawPrefsLoadWriteMemory(benchmark::State& aState)
{
    RawPrefsLoadWrite(aState, false);
}
void BM_RawPrefsLoadWriteFile(benchmark::State& aState)
{
    RawPrefsLoadWrite(aState, true);
}
BENCHMARK(BM_RawPrefsLoadWriteMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPrefsLoadWriteFile)->Unit(benchmark::kMicrosecond);

// Builds the scene text: one root, "Stage", with aObjects children laid out 25 to a row. Object 60
// lands at x = 60 % 25 = 10, y = 60 / 25 = 2; 500 objects fill 20 rows. The comma goes before
// every child but the first, so zero objects still give a valid empty array.
std::string LevelScene(int aObjects)
{
    std::string children;
    for (int i = 0; i < aObjects; ++i)
    {
        children += std::string(i ? "," : "") + R"({"name": "Block)" + std::to_string(i) + R"(", "transform": {"position": [)" +
                    std::to_string(i % 25) + ", " + std::to_string(i / 25) + R"(, 0]}, "components": [{"type": "ZilEntity"}]})";
    }
    return R"({"objects": [{"name": "Stage", "children": [)" + children + "]}]}";
}

void BM_LevelChange500(benchmark::State& aState)
{
    const auto folder = FreshFolder();
    const auto write = [&](const std::string& aName, const std::string& aText) {
        std::filesystem::create_directories((folder / aName).parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of the
        // statement, before the library below reads the folder.
        std::ofstream(folder / aName, std::ios::binary) << aText;
    };
    write("build.json", R"({"scenes": ["Boot", "L_A", "L_B"]})");
    write("scenes/Boot.scene.json", R"({"objects": []})");
    write("scenes/L_A.scene.json", LevelScene(500));
    write("scenes/L_B.scene.json", LevelScene(500));
    platform::SetMinimumLogLevel(platform::LogLevel::Warning);

    auto store = platform::PreferenceStore::CreateInMemory();
    PlayerPrefs::SetCurrent(store.get());
    platform::ComponentRegistry registry;
    RegisterShellComponents(registry);
    platform::ComponentRegistry::SetCurrent(&registry);
    ZilScenario root("Systems");
    ZilEngine::SetScenario(&root);
    {
        // The engine and library live in an inner block so that they are destroyed while the
        // registry, scenario and preference store are still set; objects torn down with the engine
        // can still reach them.
        platform::Engine engine;
        platform::ContentLibrary library(folder, registry);
        platform::ContentLibrary::SetCurrent(&library);
        engine.AddModule(std::make_unique<platform::SceneManager>(library));
        platform::GameObject* boot = platform::GameObject::Create("Game");
        auto* loader = boot->AddComponent<LevelLoader>();
        auto* manager = boot->AddComponent<LevelManager>();
        (void)loader;
        bool loaded = false;
        // The first level is loaded outside the timing, so the first measured change already has a
        // level to unload.
        manager->LoadLevel("L_A").OnLoaded([&] { loaded = true; });
        while (!loaded)
            engine.RunFrame(1.0f / 60.0f);

        // L_A is active now, so the first change goes to L_B. Flipping after each iteration keeps
        // the target different from the level being unloaded.
        bool toB = true;
        double frames = 0;
        double seconds = 0;
        for (auto _ : aState)
        {
            loaded = false;
            // The clock starts before the request, so work done inside the call itself counts as
            // well as the frames that follow.
            const auto start = std::chrono::steady_clock::now();
            manager->UnloadCurrentAndLoad(toB ? "L_B" : "L_A").OnLoaded([&] { loaded = true; });
            int count = 0;
            // The cap ends a change that never reports back; 10,000 frames are about 167 seconds
            // of game time.
            while (!loaded && count < 10000)
            {
                engine.RunFrame(1.0f / 60.0f);
                ++count;
            }
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            frames += count;
            toB = !toB;
        }
        // Averages over all changes: 240 frames in 20 iterations would give 12 frames per change,
        // and 0.48 s over those 240 frames 2 ms per frame.
        aState.counters["frames_to_active"] = frames / static_cast<double>(aState.iterations());
        aState.counters["ms_per_frame"] = 1000.0 * seconds / frames;
        // Has to happen inside the block, while the library still exists.
        platform::ContentLibrary::SetCurrent(nullptr);
    }
    ZilEngine::SetScenario(nullptr);
    platform::ComponentRegistry::SetCurrent(nullptr);
    PlayerPrefs::SetCurrent(nullptr);
    std::filesystem::remove_all(folder);
}
// The fixed count of 20 gives ten changes in each direction.
BENCHMARK(BM_LevelChange500)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

// Written out in place of BENCHMARK_MAIN because the ratios need a reporter that remembers times
// across benchmarks. Initialize takes its own flags out of argv, so whatever remains is reported
// and ends the run with 1.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    bench::FastestRuns reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions exactly, or the line is silently left out. The
    // goal is only printed; missing it does not change the exit code.
    reporter.PrintRatio("SaveBox / raw store load and write of 37 keys, in memory", "BM_SaveBoxLoadWriteMemory",
                        "BM_RawPrefsLoadWriteMemory", "at most 1.3");
    reporter.PrintRatio("SaveBox / raw store load and write of 37 keys, database file", "BM_SaveBoxLoadWriteFile",
                        "BM_RawPrefsLoadWriteFile", "at most 1.3");
    benchmark::Shutdown();
    return 0;
}
