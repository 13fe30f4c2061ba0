// The level index: the loop, scenes missing from the build, kept scene names, challenge lookups.
#include "tests/support/GameStatics.h"
#include "tests/shell/support/ShellFixture.h"

#include "shell/levels/LevelManager.h"
#include "shell/save/SaveBox.h"

namespace shelltest
{
namespace
{

// Checks how a game level index that runs past the end of the level list becomes a position in
// that list, and then the name of a scene the build contains. A test fills config().Levels,
// declares the existing scenes through BuildWithout, which reads that list and so has to come
// after it, and compares the returned names with the levelIndex stored in the SaveBox. The last
// tests look at scene names kept in level records and at searches by name.
class LevelIndexTest : public ShellTest
{
protected:
    // Every configured level is in the build except aMissing.
    void BuildWithout(const std::vector<std::string>& aMissing)
    {
        std::vector<std::string> build = {"Boot", "Menu"};
        for (const std::string& level : config().Levels)
        {
            if (std::find(aMissing.begin(), aMissing.end(), level) == aMissing.end())
                build.push_back(level);
        }
        LevelManager::SetSceneNamesInBuild(build);
    }
    std::vector<std::string> missing;
    void RecordMissing()
    {
        LevelManager::SetSceneMissingHandler(
            [this](const std::string& aName, const std::string& aIndex) { missing.push_back(aName + "@" + aIndex); });
    }
};

TEST_F(LevelIndexTest, GameIndexesLoopOverTheTailFromMinLoopLevel)
{
    struct Case
    {
        int levels, minLoop, index, real;
    };
    // The rows follow start + (index - levels) % (levels - start), with start = minLoop - 1. For
    // 189 levels and minLoop 5 the loop has 185 entries: 373 gives 4 + 184 = 188, and 374 wraps to
    // 4. A minLoop of 0 or 190 lies outside the list and loops from position 0, 189 leaves a loop
    // of one entry, and an empty list returns the index unchanged.
    const Case cases[] = {
        {189, 5, 0, 0},     {189, 5, 188, 188}, {189, 5, 189, 4},  {189, 5, 190, 5},  {189, 5, 373, 188},
        {189, 5, 374, 4},   {189, 0, 189, 0},   {189, 0, 200, 11}, {189, 1, 189, 0},  {189, 190, 189, 0},
        {189, 189, 189, 188}, {189, 189, 500, 188}, {10, 5, 10, 4}, {10, 5, 16, 4},   {0, 5, 7, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, MinLoopLevel " << c.minLoop << ", index " << c.index);
        config().Levels = LevelNames(c.levels);
        config().MinLoopLevel = c.minLoop;
        EXPECT_EQ(LevelManager::ConvertGameLevelIndexToRealIndex(c.index), c.real);
    }
    config().Levels = LevelNames(189);
    config().MinLoopLevel = 5;
    EXPECT_EQ(LevelManager::GetLevelNameByIndex(188), "L_189");
    EXPECT_EQ(LevelManager::GetLevelNameByIndex(189), "L_5");
    config().Levels.clear();
    EXPECT_EQ(LevelManager::GetLevelNameByIndex(3), "");
}

// Index 189 is position 4, L_5. With L_5 and L_6 missing the lookup takes L_7 after two skips and
// raises the saved index by the same two, to 191, which maps to 4 + 2 = 6.
TEST_F(LevelIndexTest, MissingScenesAreSkippedAndTheSavedIndexMovesOnByTheSkipCount)
{
    config().Levels = LevelNames(189);
    BuildWithout({"L_5", "L_6"});
    RecordMissing();
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 189; });
    // The skip may change levelIndex alone: writing back an older copy of the whole record would
    // lose these coins.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 77; }); // another writer in between

    EXPECT_EQ(LevelManager::GetLevelNameByIndex(189), "L_7");
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.levelIndex, 191);
    EXPECT_EQ(box.coins, 77);
    EXPECT_EQ(LevelManager::ConvertGameLevelIndexToRealIndex(191), 6) << "the saved index now plays L_7";
    const std::vector<std::string> expected = {"L_5@189", "L_6@189"};
    EXPECT_EQ(missing, expected);

    // One missing scene: one step; a lookup for another index than the saved one changes nothing stored.
    EXPECT_EQ(LevelManager::GetLevelNameByIndex(4), "L_7");
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 191);
}

TEST_F(LevelIndexTest, TheSecondScanRestartsAtTheLoopStart)
{
    config().Levels = LevelNames(10);
    config().MinLoopLevel = 5;
    BuildWithout({"L_9", "L_10"});
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 8; });

    // The scan finds positions 8 and 9 missing and goes on from LoopStartIndex(), position 4, not
    // from 0. The skips are counted across that jump: 8 + 2 = 10, and 10 maps back to position 4,
    // so the saved index and the scene that plays agree.
    const auto found = LevelManager::GetValidSceneName(8, config().Levels, LevelManager::LoopStartIndex());
    EXPECT_EQ(found.name, "L_5");
    EXPECT_EQ(found.skipped, 2);
    EXPECT_EQ(LevelManager::GetLevelNameByIndex(8), "L_5");
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 10);
    EXPECT_EQ(LevelManager::ConvertGameLevelIndexToRealIndex(10), 4);

    // Nothing of the loop part in the build: the first playable entry, the index left alone.
    BuildWithout({"L_5", "L_6", "L_7", "L_8", "L_9", "L_10"});
    // With positions 4 to 9 missing the scan gives an empty name. The fallback L_1 lies before the
    // loop, where no index past the end of the list can lead, so there is no skip count to add and
    // levelIndex stays 10.
    EXPECT_EQ(LevelManager::GetValidSceneName(8, config().Levels, 4).name, "");
    EXPECT_EQ(LevelManager::GetLevelNameByIndex(10), "L_1");
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 10);
}

TEST_F(LevelIndexTest, AKeptSceneNameMissingFromTheBuildFallsBackAndTheRecordIsRewritten)
{
    config().Levels = LevelNames(20);
    BuildWithout({});
    LevelData& level = LevelDataLoader::LoadLevelByIndex(3);
    level.SceneName = "L_4";
    EXPECT_EQ(LevelManager::GetLevelSceneWithProgress(3), "L_4");

    level.SceneName = "L_renamed";
    LevelDataLoader::SaveLevel(level);
    platform::LogCapture log(platform::LogLevel::Warning);
    EXPECT_EQ(LevelManager::GetLevelSceneWithProgress(3), "L_4");
    EXPECT_TRUE(log.Contains("L_renamed"));
    // Without this the next load could return the record still in memory, and the test would not
    // show that L_4 replaced L_renamed in the store.
    ReadRecordsAgain();
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(3).SceneName, "L_4");
    EXPECT_EQ(LevelManager::GetLevelSceneWithProgress(7), "L_8") << "no kept name: the configured one";
}

TEST_F(LevelIndexTest, NamesAndChallengeLevelsAreFoundInTheConfiguration)
{
    config().Levels = {"L_1", "L_2", "Boss_1"};
    EXPECT_EQ(LevelManager::GetLevelIndexByName("Boss_1"), 2);
    EXPECT_EQ(LevelManager::GetLevelIndexByName("boss_1"), -1);
    EXPECT_EQ(LevelManager::TotalLevels(), 3);

    config().HardLevels = {{"H_1", 0, 10, 20, 3, 100}, {"H_2", 0, 10, 20, 5, 100}};
    config().EpicLevels = {{"E_1", 0, 10, 20, 9, 100}};
    // The result holds the kind of list the name was found in and the position within that list,
    // not one across both: H_2 is 1 among the hard levels, E_1 is 0 among the epic ones.
    const auto hard = LevelManager::GetChallengeLevelDataByName("H_2");
    ASSERT_TRUE(hard);
    EXPECT_EQ(hard->LevelId, LevelId::HardLevel);
    EXPECT_EQ(hard->index, 1);
    const auto epic = LevelManager::GetChallengeLevelDataByName("E_1");
    ASSERT_TRUE(epic);
    EXPECT_EQ(epic->LevelId, LevelId::EpicLevel);
    EXPECT_EQ(epic->index, 0);

    platform::LogCapture log(platform::LogLevel::Error);
    EXPECT_FALSE(LevelManager::GetChallengeLevelDataByName("X_9"));
    EXPECT_TRUE(log.Contains("Challenge Level not found: X_9"));
}

} // namespace
} // namespace shelltest
