// Boot data: the ink table, the boss list, GameData's answers about extra levels.
#include "tests/shell/support/ShellFixture.h"

#include "shell/presets/BonusProgressPreset.h"
#include "shell/boot/BuildVersion.h"
#include "shell/presets/GameData.h"
#include "shell/presets/InkLenghtPreset.h"
#include "shell/save/SaveBox.h"

namespace shelltest
{
namespace
{

// Checks answers worked out from level lists and resources: ink length, boss positions, the first
// two-line level, available challenges and the build number. The boss test and the two-line test
// edit config() in place and then call FillBossLevels or Initialize again, because those results
// are kept from the last call. The challenge counts follow config() and the save with no such call
// between. Level numbers passed in and returned count from 1, while the save's levelIndex counts
// from 0.
class PresetsTest : public ShellTest
{
};

// The default configuration: 189 levels looping from level 5 and the default ink table.
TEST_F(PresetsTest, TheInkLookupFollowsTheWorkedExample)
{
    ASSERT_EQ(config().Levels.size(), 189u);
    ASSERT_EQ(config().MinLoopLevel, 5);
    InkLenghtPreset ink;
    ink.Initialize(config().InkLength);
    EXPECT_EQ(ink.ListInkLenght.size(), config().InkLength.size());
    EXPECT_EQ(ink.GetIncLengthForLastNeastLevel(1), 200.0f);
    EXPECT_EQ(ink.GetIncLengthForLastNeastLevel(7), 120.0f);
    EXPECT_EQ(ink.GetIncLengthForLastNeastLevel(32), 140.0f);
    // Level 190 is one past the 189 levels, so it must be looped back to level 5 before the table
    // is searched.
    EXPECT_EQ(ink.GetIncLengthForLastNeastLevel(190), 120.0f) << "game index 189 plays level 5";
}

TEST_F(PresetsTest, AMalformedInkEntryIsSkippedWithAnErrorAndTheLookupKeepsItsFallback)
{
    InkLenghtPreset ink;
    platform::LogCapture log(platform::LogLevel::Error);
    // Spaces around either number are accepted, so the first and last entries survive. The five
    // between them lack a number or the dash, and each costs one error.
    ink.Initialize({" 1 - 200 ", "5-x", "abc", "", "10-", "7_90", "10 -150"});
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 5u);
    EXPECT_TRUE(log.Contains("`5-x`"));
    ASSERT_EQ(ink.ListInkLenght.size(), 2u);
    EXPECT_EQ(ink.ListInkLenght[0].LevelNumber, 1.0f);
    EXPECT_EQ(ink.ListInkLenght[0].InkLength, 200.0f);
    // No entry names level 12, so the nearest one below it, level 10 with 150, answers.
    EXPECT_EQ(ink.GetIncLengthForLastNeastLevel(12), 150.0f);

    log.Clear();
    InkLenghtPreset late;
    late.Initialize({"5-120"});
    // The only entry starts at level 5, so level 2 has nothing at or below it and gets the
    // fallback.
    EXPECT_EQ(late.GetIncLengthForLastNeastLevel(2), InkLenghtPreset::FallbackInkLength);
    EXPECT_TRUE(log.Contains("InkLenghtPreset numLevel=2 "));
    InkLenghtPreset empty;
    EXPECT_EQ(empty.GetIncLengthForLastNeastLevel(2), InkLenghtPreset::FallbackInkLength);
    EXPECT_TRUE(log.Contains("ListInkLenght.Count == 0"));
}

TEST_F(PresetsTest, BossSearchesFindTheLastAndTheNextBoss)
{
    config().Levels = {"L_1", "Boss_A", "L_3", "L_4", "Boss_B", "L_6"};
    BonusProgressPreset bosses;
    bosses.FillBossLevels();
    EXPECT_TRUE(bosses.BossLevelExist);
    ASSERT_EQ(bosses.BonusProgressItems.size(), 2u);

    struct Case
    {
        int level, last, next;
        const char* nextName;
    };
    // Both searches count the level itself: level 2 is its own last and next boss. Level 1 has no
    // boss behind it, which gives 0. After level 6 no boss is left, so the search comes round to
    // Boss_A, with the number 9 instead of its own 2.
    const Case cases[] = {
        {1, 0, 2, "Boss_A"}, {2, 2, 2, "Boss_A"}, {3, 2, 5, "Boss_B"}, {5, 5, 5, "Boss_B"}, {6, 5, 6 + 1 + 2, "Boss_A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(bosses.GetLastLevelBonusItem(c.level).first, c.last);
        const auto next = bosses.GetNextLevelBonusItem(c.level);
        EXPECT_EQ(next.first, c.next);
        EXPECT_EQ(next.second.LevelSceneName, c.nextName);
    }
    EXPECT_EQ(bosses.GetLastLevelBonusItem(1).second.LevelSceneName, "");

    config().Levels = {"L_1", "L_2"};
    // Filling the same object again must drop the earlier bosses and the flag, or Boss_A would
    // still be found.
    bosses.FillBossLevels();
    EXPECT_FALSE(bosses.BossLevelExist);
    EXPECT_EQ(bosses.GetLastLevelBonusItem(2).first, 0);
    // With no boss at all the answer is 3, one past the two levels, together with an empty item.
    EXPECT_EQ(bosses.GetNextLevelBonusItemByStartLevelNumber(1).first, 3);
    EXPECT_TRUE(bosses.GetNextLevelBonusItem(1).second.IsEmpty());
}

TEST_F(PresetsTest, GameDataFindsTheFirstTwoLineLevel)
{
    auto* data = platform::GameObject::Create("Boot")->AddComponent<GameData>();
    ASSERT_EQ(GameData::Current(), data);
    config().Levels = {"L_1", "L_2"};
    data->Initialize();
    // Zero stands for no such level, which works because level numbers start at 1.
    EXPECT_EQ(GameData::FirstLevelWithTwoLines, 0);
    config().Levels = {"L_1", "L_2", "L_3_ml", "L_4_ml", "Boss_1"};
    data->Initialize();
    EXPECT_EQ(GameData::FirstLevelWithTwoLines, 3);
    EXPECT_TRUE(data->BonusProgressPreset->BossLevelExist);
    EXPECT_EQ(GameData::TotalLevels(), 5);
}

TEST_F(PresetsTest, ChallengeCountsAddEpicLevelsOnlyWhenEveryHardLevelIsPassed)
{
    // The fifth value is the level from which an entry counts: at level 5, H_1 (1) and H_2 (3) do
    // and H_3 (50) does not.
    config().HardLevels = {{"H_1", 0, 0, 0, 1, 0}, {"H_2", 0, 0, 0, 3, 0}, {"H_3", 0, 0, 0, 50, 0}};
    config().EpicLevels = {{"E_1", 0, 0, 0, 1, 0}, {"E_2", 0, 0, 0, 2, 0}};
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 4; }); // level 5
    EXPECT_EQ(GameData::GetCountAvailableChallengeLevel(), 2);
    HardLevelDataLoader::Load(0).SetMode(LevelAdditionalId::Open);
    // A level already opened no longer counts, so only H_2 remains.
    EXPECT_EQ(GameData::GetCountAvailableChallengeLevel(), 1);

    for (int i = 0; i < 3; ++i)
        HardLevelDataLoader::Load(i).SetMode(LevelAdditionalId::Passed);
    const auto progress = GameData::TestHardLevelComplete();
    EXPECT_EQ(progress.passed, 3);
    EXPECT_TRUE(progress.allPassed);
    EXPECT_EQ(GameData::GetCountAvailableChallengeLevel(), 2) << "both epic levels";

    config().HardLevels.clear();
    // An empty list counts as fully passed, with a total of 0.
    EXPECT_TRUE(GameData::TestHardLevelComplete().allPassed);
    EXPECT_EQ(GameData::TestHardLevelComplete().total, 0);
}

TEST_F(PresetsTest, TheBuildNumberComesFromItsResource)
{
    EXPECT_EQ(BuildVersion::Load(), "0") << "no content, no resource";
    Write("resources/Velmora/BuildVersion.json", R"({"type": "BuildVersion", "fields": {"value": "57"}})");
    OpenContent({});
    EXPECT_EQ(BuildVersion::Load(), "57");
}

} // namespace
} // namespace shelltest
