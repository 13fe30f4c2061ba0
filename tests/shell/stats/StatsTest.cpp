// The analytics facade: the queue before readiness and its replay, what reaches the kit and what is
// dropped, the log lines, and the placement tables.
#include "tests/support/GameStatics.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/shell/support/BootWorld.h"

#include "shell/save/SaveEnums.h"
#include "shell/stats/FlintboxAdapter.h"
#include "shell/stats/InterPlaceTo.h"
#include "shell/stats/RewardPlaceTo.h"
#include "shell/stats/StatsWrapper.h"

#include <publisher_kit/analytics/LevelEvents.h>

using namespace shelltest;

namespace
{

// Runs the facade in a headless engine against a recording kit. The fixture keeps the analytics
// object it hands over, so a test can read back what arrived, and each test decides when the kit
// becomes ready.
class StatsTest : public ::testing::Test, protected HeadlessWorld
{
protected:
    void SetUp() override
    {
        A::SetConsole(&console);
        A::verbosity = Verbosity::Verbose;
        ResetGameStatics();
    }
    void TearDown() override
    {
        // The engine goes first, while the console and the statics are still in place. It comes
        // from the HeadlessWorld base, which C++ destroys after this class's members, so left
        // alone it would outlive console.
        engine.reset();
        ResetGameStatics();
        A::verbosity = Verbosity::Normal;
        A::SetConsole(nullptr);
    }
    // Marks the kit initialised with the fakes. Calling it before or after CreateFacade chooses
    // between direct sending and queueing.
    void KitReady()
    {
        Flintbox::Services services;
        services.data = data;
        services.analytics = analytics;
        Flintbox::MarkInitialized(services);
    }
    void CreateFacade() { platform::GameObject::Create("StatsWrapper")->AddComponent<StatsWrapper>(); }
    void Frame() { engine->RunFrame(1.0f / 60.0f); }

    BootConsole console;
    std::shared_ptr<FakeDataService> data = std::make_shared<FakeDataService>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

} // namespace

TEST_F(StatsTest, EventsBeforeReadinessAreReplayedInOrderOnTheFrameTheKitIsReady)
{
    CreateFacade();
    StatsWrapper::GameStarted();
    StatsWrapper::LevelStarted(5);
    StatsWrapper::Track(GameEvent::SceneMissing, StatsProperties{{"levelName", "L_9"}, {"levelIndex", "8"}});
    StatsWrapper::LevelFailed(5);
    // Two frames without a ready kit must neither send nor lose anything: all four events stay
    // queued.
    Frame();
    Frame();
    EXPECT_EQ(StatsWrapper::PendingCount(), 4u);
    EXPECT_FALSE(StatsWrapper::IsReady());
    KitReady();
    Frame();
    EXPECT_TRUE(StatsWrapper::IsReady());
    EXPECT_EQ(StatsWrapper::PendingCount(), 0u);
    // Only the level events reach the kit, in the order tracked.
    ASSERT_EQ(analytics->Types(),
              (std::vector<std::type_index>{typeid(LevelStartEvent), typeid(LevelFailEvent)}));
    EXPECT_EQ(analytics->Of<LevelStartEvent>()[0]->Level, 5);
    // LevelFailed was given a level and nothing else, so progress stays unset instead of reading
    // as zero.
    EXPECT_FALSE(analytics->Of<LevelFailEvent>()[0]->Progress.has_value());
    // Dropped events still leave their log line; the replay keeps the tracked order.
    std::vector<std::string> sent;
    for (const auto& [kind, text] : console.lines)
        if (text.find("Sent <b>") != std::string::npos)
        {
            // Drops what stands before the marker and, where there is one, the closing colour tag
            // with all that follows, leaving the bare event name and properties to compare.
            std::string line = text.substr(text.find("Sent <b>"));
            if (const auto tail = line.find("</color>"); tail != std::string::npos)
                line.erase(tail);
            sent.push_back(line);
        }
    EXPECT_EQ(sent, (std::vector<std::string>{"Sent <b>game_start</b>.", "Sent <b>level_start</b> (level_num=5)",
                                              "Sent <b>SceneMissing</b> (levelName=L_9,levelIndex=8)",
                                              "Sent <b>level_fail</b> (level_num=5)"}));
}

TEST_F(StatsTest, WhenReadyEachEventGoesStraightToTheKitOrIsDropped)
{
    KitReady();
    CreateFacade();
    // True without a frame in between, since the kit was ready before the facade was created.
    EXPECT_TRUE(StatsWrapper::IsReady());
    StatsWrapper::LevelCompleted(12);
    ASSERT_EQ(analytics->Of<LevelCompleteEvent>().size(), 1u);
    EXPECT_EQ(analytics->Of<LevelCompleteEvent>()[0]->Level, 12);
    EXPECT_TRUE(console.Has("Sent <b>level_complete</b> (level_num=12)"));

    StatsWrapper::Track(LevelId::HardLevel, StatsProperties{{"Start", "3"}});
    StatsWrapper::Track(GameEvent::SceneMissing, StatsProperties{{"levelName", "L_4"}, {"levelIndex", "3"}});
    // Still just the one level_complete: the two calls above leave log lines but add nothing to
    // the kit.
    EXPECT_EQ(analytics->events.size(), 1u);
    EXPECT_TRUE(console.Has("Sent <b>HardLevel</b> (Start=3)"));

    // The properties line is built only at verbose level.
    A::verbosity = Verbosity::Normal;
    const std::size_t before = console.lines.size();
    StatsWrapper::Track(GameEvent::SceneMissing, StatsProperties{{"levelName", "L_5"}});
    EXPECT_EQ(console.lines.size(), before);
}

TEST_F(StatsTest, TheLevelManagersSkippedScenesAreReportedThroughTheFacade)
{
    KitReady();
    CreateFacade();
    LevelManager::SetSceneNamesInBuild({"L_2"});
    // Index 0 names L_1, which is not among the built scenes, so the search moves on to L_2 and
    // reports the one it skipped.
    const LevelManager::ValidScene found = LevelManager::GetValidSceneName(0, {"L_1", "L_2"});
    EXPECT_EQ(found.name, "L_2");
    EXPECT_TRUE(console.Has("Sent <b>SceneMissing</b> (levelName=L_1,"));
    // The scene list is static and would otherwise carry over into later tests.
    LevelManager::ForgetSceneNamesInBuild();
}

TEST_F(StatsTest, TheAdapterReadsTheLevelNumberOrFallsBackToZero)
{
    // The key level_num appears twice to show that the first match wins, giving 17. A missing key
    // and a value that is no number, such as x1, both yield the caller's default. Keys are
    // compared with case, so Level_num finds nothing.
    const StatsProperties properties = {{"level_num", "17"}, {"level_num", "3"}, {"bad", "x1"}};
    EXPECT_EQ(FlintboxAdapter::FindIntProperty(properties, "level_num", 0), 17);
    EXPECT_EQ(FlintboxAdapter::FindIntProperty(properties, "missing", -4), -4);
    EXPECT_EQ(FlintboxAdapter::FindIntProperty(properties, "bad", 0), 0);
    EXPECT_EQ(FlintboxAdapter::FindStringProperty(properties, "Level_num", "none"), "none");
}

// Needs no fixture, since the texts are read without an engine or a kit.
TEST(PlacementTest, EveryPlaceHasItsTextAndOutOfRangeGivesNone)
{
    EXPECT_EQ(InterPlaceTo::String(InterPlace::LevelBetween), "inter_level_between");
    EXPECT_EQ(InterPlaceTo::String(InterPlace::LevelFail), "inter_level_fail");
    EXPECT_EQ(InterPlaceTo::String(InterPlace::ChallengeLevelRestart), "inter_challenge_level_restart");
    EXPECT_EQ(RewardPlaceTo::String(RewardPlace::HintPackButton), "reward_hintPack_button");
    EXPECT_EQ(RewardPlaceTo::String(RewardPlace::HeartBar), "reward_heart_bar_button");
    EXPECT_EQ(RewardPlaceTo::String(RewardPlace::ShopGetCoinsButtonUI), "reward_shop_coins_button");
    EXPECT_EQ(RewardPlaceTo::String(RewardPlace::OpenSpecialLevel), "reward_open_special_level");
    // Plain integers outside the known places, negative or too large, must give empty text.
    for (int out : {-1, 5, 100})
        EXPECT_EQ(InterPlaceTo::String(out), "") << out;
    for (int out : {-1, 18, 1000})
        EXPECT_EQ(RewardPlaceTo::String(out), "") << out;
}
