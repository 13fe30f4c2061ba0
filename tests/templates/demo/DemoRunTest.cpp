// The demo scene end to end: the game runs headless on an empty data folder with --scene Demo and the
// scripted input tests/templates/Demo.input.json, which walks the player back through the four spike
// strips, taps the leaderboard's Next, lets the game-over popup restart the scene, walks forward over the
// gem to the finish, taps the leaderboard's Next and then Claim on the debriefing screen. Dumps of the
// scenes at three moments show the game-over popup, the gem's pooled sound and effect out of their pools
// and then back in them with the leaderboard up; the run ends on the next level with the doubled reward
// saved, which only the end of the coin flight writes.
#include <platform/prefs/PreferenceStore.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{

struct DemoOutcome
{
    std::filesystem::path data;
    nlohmann::json dump;
    std::string log;
};

// Runs the demo for aFrames frames with a dump of every scene after frame aDumpFrame.
DemoOutcome PlayDemo(const std::string& aName, int aFrames, int aDumpFrame)
{
    DemoOutcome run;
    run.data = std::filesystem::temp_directory_path() / ("templates_demo_" + aName + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(run.data);
    std::filesystem::create_directories(run.data);
    const std::string source = GAME_SOURCE_DIR;
    std::error_code ec;
    std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || shots.empty())
        shots = std::filesystem::temp_directory_path();
    shots /= "screenshots";
    std::filesystem::create_directories(shots);
    const std::string command =
        std::string(GAME_EXECUTABLE) + " --headless --content " + source + "/content --scene Demo --input " + source +
        "/tests/templates/Demo.input.json --frames " + std::to_string(aFrames) + " --data-dir " + run.data.string() +
        " --dump " + (run.data / "dump.json").string() + "@" + std::to_string(aDumpFrame) + " --screenshot " +
        (shots / ("demo_" + aName + ".png")).string() + "@" + std::to_string(aDumpFrame) + " > " +
        (run.data / "run.log").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream dump(run.data / "dump.json");
    run.dump = nlohmann::json::parse(dump, nullptr, false);
    std::ifstream logFile(run.data / "run.log");
    std::stringstream log;
    log << logFile.rdbuf();
    run.log = log.str();
    return run;
}

// The object at aPath ("Stage/Gem") among the roots of the scene aScene, or null.
const nlohmann::json* Find(const nlohmann::json& aDump, const std::string& aScene, const std::string& aPath)
{
    if (!aDump.is_object())
        return nullptr;
    for (const auto& scene : aDump["scenes"])
    {
        if (scene.value("name", "") != aScene)
            continue;
        const nlohmann::json* level = &scene["objects"];
        const nlohmann::json* found = nullptr;
        std::stringstream parts(aPath);
        std::string part;
        while (std::getline(parts, part, '/'))
        {
            found = nullptr;
            for (const auto& o : *level)
                if (o.value("name", "") == part)
                {
                    found = &o;
                    break;
                }
            if (found == nullptr)
                return nullptr;
            level = found->contains("children") ? &(*found)["children"] : &(*found)["none"];
        }
        return found;
    }
    return nullptr;
}

bool ActiveInHierarchy(const nlohmann::json* aObject)
{
    return aObject != nullptr && aObject->value("activeInHierarchy", false);
}

// How many instances of a pool are out of it (active) now.
int OutOfPool(const nlohmann::json& aDump, const std::string& aPool)
{
    const nlohmann::json* holder = Find(aDump, "DontDestroyOnLoad", aPool);
    int out = 0;
    if (holder != nullptr && holder->contains("children"))
        for (const auto& instance : (*holder)["children"])
            out += instance.value("active", true) ? 1 : 0;
    return holder != nullptr ? out : -1;
}

void ExpectCleanRun(const DemoOutcome& aRun)
{
    EXPECT_NE(aRun.log.find(" 0 errors, 0 warnings, ok"), std::string::npos) << aRun.log;
}

} // namespace

#ifdef GAME_EXECUTABLE
TEST(DemoRun, TheSpikesEndInTheGameOverPopupAfterTheLeaderboard)
{
    const DemoOutcome run = PlayDemo("game_over", 961, 960);
    ASSERT_TRUE(run.dump.is_object()) << run.log;
    EXPECT_TRUE(ActiveInHierarchy(Find(run.dump, "Boot", "UI Root/GameOverView(Clone)"))) << "no game-over popup";
    auto prefs = platform::PreferenceStore::Open(run.data / "prefs.db");
    ASSERT_TRUE(prefs);
    EXPECT_LT(prefs->GetInt("leadboardPlace", 24), 24) << "the fail did not move the player down the board";
    ExpectCleanRun(run);
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(run.data);
}

TEST(DemoRun, TheGemPlaysItsPooledSoundAndEffectAfterTheRestart)
{
    const DemoOutcome run = PlayDemo("gem", 1201, 1200);
    ASSERT_TRUE(run.dump.is_object()) << run.log;
    const nlohmann::json* gem = Find(run.dump, "Demo", "Stage/Gem");
    ASSERT_NE(gem, nullptr) << "the demo scene is not loaded again after the restart";
    EXPECT_FALSE(gem->value("active", true)) << "the gem was not collected";
    EXPECT_EQ(OutOfPool(run.dump, "PickupSound"), 1);
    EXPECT_EQ(OutOfPool(run.dump, "PickupEffect"), 1);
    ExpectCleanRun(run);
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(run.data);
}

TEST(DemoRun, TheFinishLeadsThroughTheLeaderboardAndTheClaimedCoinsToTheNextLevel)
{
    const DemoOutcome run = PlayDemo("finish", 2200, 1300);
    ASSERT_TRUE(run.dump.is_object()) << run.log;
    // The gem's sound and effect have ended and are back in their pools; the board is up.
    EXPECT_EQ(OutOfPool(run.dump, "PickupSound"), 0);
    EXPECT_EQ(OutOfPool(run.dump, "PickupEffect"), 0);
    EXPECT_TRUE(ActiveInHierarchy(Find(run.dump, "Boot", "UI Root/LeadboardView(Clone)"))) << "no leaderboard";
    EXPECT_NE(run.log.find("(ended on L_2)"), std::string::npos) << run.log;
    // 200 first-launch coins and the reward doubled by the ad, written when the last coin landed.
    EXPECT_NE(run.log.find("IngameController LoadNextLevel levelIndex=1  coins=300"), std::string::npos) << run.log;
    auto prefs = platform::PreferenceStore::Open(run.data / "prefs.db");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetInt("levelIndex", -1), 1);
    EXPECT_EQ(prefs->GetInt("coins", -1), 300);
    ExpectCleanRun(run);
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(run.data);
}

TEST(DemoRun, TheLevelAfterTheDemoIsFreeOfTheStickTouchArea)
{
    const DemoOutcome run = PlayDemo("after", 2200, 2199);
    ASSERT_TRUE(run.dump.is_object()) << run.log;
    const nlohmann::json* stick = Find(run.dump, "Boot", "UI Root/TouchStickView(Clone)");
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->value("active", true)) << "the stick's screen-wide touch area would take the level's presses";
    ExpectCleanRun(run);
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(run.data);
}
#endif
