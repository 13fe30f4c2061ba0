// Every level of every list (tests/levels/levels.json, written by tools/levels/make_levels.py), each won by
// its scripted solution through the boot scene: the game itself runs headless on an empty data folder with
// --scene NAME --input tests/levels/NAME.input.json, as a player's first start with that level; afterwards
// a main level has raised the store's levelIndex, and a hard or epic level, launched as a challenge level
// from its configured record, has its record ("hard_lvl_N", "epic_lvl_N") Passed and the saved main level
// untouched. Each run also writes a
// picture of frame 520 (the smash, or just after it), so it plays on the 450 x 800 screen of a window
// while the scripts were taken on the 540 x 960 headless one, and the run ends with nothing to warn of.
#include "tests/support/Screenshots.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <platform/prefs/PreferenceStore.h>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace gameplay_test
{
namespace
{

struct LevelCase
{
    std::string list;
    std::string name;
    int index = 0;
};

// Names the case in the test log ("main L_3") instead of its raw bytes.
void PrintTo(const LevelCase& aCase, std::ostream* aOut)
{
    *aOut << aCase.list << " " << aCase.name;
}

std::vector<LevelCase> LevelCases(const char* aList)
{
    std::vector<LevelCase> cases;
    std::ifstream file(std::string(GAME_SOURCE_DIR) + "/tests/levels/levels.json");
    const auto lists = nlohmann::json::parse(file, nullptr, false);
    if (lists.is_object() && lists.contains(aList))
        for (const auto& name : lists[aList])
            cases.push_back({aList, name.get<std::string>(), static_cast<int>(cases.size())});
    return cases;
}

std::vector<std::string> LevelList(const char* aList)
{
    std::ifstream file(std::string(GAME_SOURCE_DIR) + "/tests/levels/levels.json");
    const auto lists = nlohmann::json::parse(file, nullptr, false);
    std::vector<std::string> names;
    if (lists.is_object() && lists.contains(aList))
        for (const auto& name : lists[aList])
            names.push_back(name.get<std::string>());
    return names;
}

class LevelsTest : public ::testing::TestWithParam<LevelCase>
{
};

#ifdef GAME_EXECUTABLE
// One headless run of the game on a level's scripted solution, on an empty data folder; its log (at info,
// so a failure shows the frames the scenes loaded at and how the level ended) comes back for the message.
struct LevelRun
{
    int status = -1;
    std::string log;
};

#if defined(__SANITIZE_ADDRESS__)
// The leak checker's exit-time tracer of this compiler's sanitizer runtime can crash on the software GL
// driver's dynamic thread-local storage (it reads a bogus range for it) after the game has exited well, and
// whether it does moves with the run. The game's code is leak-checked in process by the other suites.
constexpr const char* kLevelRunEnvironment = "LSAN_OPTIONS=detect_leaks=0 ";
#else
constexpr const char* kLevelRunEnvironment = "";
#endif

LevelRun RunLevel(const std::string& aScene, const std::string& aArguments,
                  const std::filesystem::path& aData)
{
    const std::string source = GAME_SOURCE_DIR;
    const std::string command = std::string(kLevelRunEnvironment) + GAME_EXECUTABLE + " --headless --content " + source +
                                "/content" + " --scene " + aScene + " --input " + source + "/tests/levels/" +
                                aScene + ".input.json --frames 1200 --log-level info --data-dir " +
                                aData.string() + " " + aArguments + " > " + (aData / "run.log").string() +
                                " 2>&1";
    LevelRun run;
    run.status = std::system(command.c_str());
    std::ifstream logFile(aData / "run.log");
    std::stringstream log;
    log << logFile.rdbuf();
    run.log = "$ " + command + "\n" + log.str();
    return run;
}
TEST_P(LevelsTest, TheScriptedSolutionWinsTheLevelThroughTheBoot)
{
    const std::string scene = GetParam().name;
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("gameplay_levels_" + scene + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // Beside the test executable, in the build folder.
    const std::filesystem::path shots = ::shots::Folder();
    // 1200 frames (20 s): the boot takes about 4 s, the strokes start at 6.8 s, a settle test ends within
    // 8 s of the last line.
    const LevelRun run = RunLevel(
        scene, "--screenshot " + (shots / ("level_" + scene + "_smash.png")).string() + "@520", data);
    ASSERT_EQ(run.status, 0) << run.log;
    auto prefs = platform::PreferenceStore::Open(data / "prefs.db");
    ASSERT_TRUE(prefs) << run.log;
    if (GetParam().list == "main")
        EXPECT_EQ(prefs->GetInt("levelIndex", -1), 1) << scene << " was not won:\n" << run.log;
    else
    {
        const std::string key =
            (GetParam().list == "hard" ? "hard_lvl_" : "epic_lvl_") + std::to_string(GetParam().index);
        const auto record = nlohmann::json::parse(prefs->GetString(key, "{}"), nullptr, false);
        EXPECT_EQ(record.is_object() ? record.value("LevelMode", "") : "", "Passed")
            << scene << " was not won:\n"
            << run.log;
        EXPECT_EQ(prefs->GetInt("levelIndex", -1), 0) << "a challenge win moved the main level";
    }
    prefs.reset();
    EXPECT_NE(run.log.find(" 0 errors, 0 warnings, ok"), std::string::npos) << run.log;
    if (!HasFailure())
        std::filesystem::remove_all(data);
}

TEST(LevelLists, TheMainListIsReadable)
{
    EXPECT_FALSE(LevelList("main").empty()) << "tests/levels/levels.json is missing or has no main list";
}

TEST(LevelLists, TheChallengeListsAreReadable)
{
    EXPECT_GE(LevelList("hard").size(), 3u);
    EXPECT_GE(LevelList("epic").size(), 2u);
}

std::string CaseName(const ::testing::TestParamInfo<LevelCase>& aInfo)
{
    return aInfo.param.name;
}

INSTANTIATE_TEST_SUITE_P(Main, LevelsTest, ::testing::ValuesIn(LevelCases("main")), CaseName);
INSTANTIATE_TEST_SUITE_P(Hard, LevelsTest, ::testing::ValuesIn(LevelCases("hard")), CaseName);
INSTANTIATE_TEST_SUITE_P(Epic, LevelsTest, ::testing::ValuesIn(LevelCases("epic")), CaseName);

// The random source moves egg fragments (their launch spin), bees and sounds: a solution that wins on one
// seed must win on every seed, on every list. Seed 1 once lost L_10 to a fragment spinning through the
// player's line. Six seeds a level, about 300 runs of under a second each: ten took 96 s of the suite at
// four jobs, too much for the sanitizer build; wider sweeps are run by hand.
constexpr int kSeeds = 6;

std::vector<std::tuple<LevelCase, int>> SeedCases()
{
    std::vector<std::tuple<LevelCase, int>> cases;
    for (const char* list : {"main", "hard", "epic"})
        for (const LevelCase& level : LevelCases(list))
            for (int seed = 1; seed <= kSeeds; ++seed)
                cases.emplace_back(level, seed);
    return cases;
}

class LevelSeedsTest : public ::testing::TestWithParam<std::tuple<LevelCase, int>>
{
};

TEST_P(LevelSeedsTest, TheScriptedSolutionWinsOnEverySeed)
{
    const auto& [level, seed] = GetParam();
    const std::string& scene = level.name;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("gameplay_seeds_" + scene + "_" + std::to_string(seed) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const LevelRun run = RunLevel(scene, "--seed " + std::to_string(seed), data);
    ASSERT_EQ(run.status, 0) << run.log;
    auto prefs = platform::PreferenceStore::Open(data / "prefs.db");
    ASSERT_TRUE(prefs) << run.log;
    if (level.list == "main")
        EXPECT_EQ(prefs->GetInt("levelIndex", -1), 1) << scene << " lost on seed " << seed << ":\n"
                                                      << run.log;
    else
    {
        const std::string key =
            (level.list == "hard" ? "hard_lvl_" : "epic_lvl_") + std::to_string(level.index);
        const auto record = nlohmann::json::parse(prefs->GetString(key, "{}"), nullptr, false);
        EXPECT_EQ(record.is_object() ? record.value("LevelMode", "") : "", "Passed")
            << scene << " lost on seed " << seed << ":\n"
            << run.log;
    }
    prefs.reset();
    if (!HasFailure())
        std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Lists, LevelSeedsTest, ::testing::ValuesIn(SeedCases()),
                         [](const ::testing::TestParamInfo<std::tuple<LevelCase, int>>& aInfo) {
                             return std::get<0>(aInfo.param).name + "_seed" +
                                    std::to_string(std::get<1>(aInfo.param));
                         });
#endif

} // namespace
} // namespace gameplay_test
