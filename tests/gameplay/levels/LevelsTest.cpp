// The first ten levels, each won headless by its scripted solution (tests/levels/<scene>.input.json)
// on top of the boot's partners: the store's levelIndex is raised and the level is recorded as passed.
#include "../support/BootPartners.h"

#include <gtest/gtest.h>

namespace gameplay_test
{
namespace
{

class LevelsTest : public ::testing::TestWithParam<int>
{
};

TEST_P(LevelsTest, TheScriptedSolutionWinsTheLevel)
{
    const int index = GetParam();
    const std::string scene = "L_" + std::to_string(index + 1);
    BootPartners boot;
    ASSERT_TRUE(boot.StartLevel(scene, index, std::string(GAME_SOURCE_DIR) + "/tests/levels/" + scene + ".input.json"));
    // Generous: the stroke starts after 1.8 s, a settle test ends within 8 s after the last event.
    for (int second = 0; second < 14 && SaveBoxLoader::Load().levelIndex == index; ++second)
        boot.Frames(60);
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, index + 1) << scene << " was not won";
    LevelDataLoader::ResetCacheForTests();
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(index).LevelMode, LevelModeId::Passed) << scene;
}

INSTANTIATE_TEST_SUITE_P(FirstTen, LevelsTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& aInfo) { return "L_" + std::to_string(aInfo.param + 1); });

} // namespace
} // namespace gameplay_test
