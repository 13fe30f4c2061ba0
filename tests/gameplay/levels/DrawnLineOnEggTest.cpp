// A drawn line on an egg, with the real pen points and the real egg: the line's points say they are a
// drawn line, so an egg that only cracks from drawing survives the first level's winning stroke.
#include "../support/BootPartners.h"

#include "actors/eggs/Egg.h"

#include <gtest/gtest.h>

namespace gameplay_test
{
namespace
{

TEST(DrawnLineOnEgg, AnEggThatOnlyCracksFromDrawingSurvivesTheLine)
{
    for (const bool onlyCrack : {false, true})
    {
        SCOPED_TRACE(onlyCrack ? "OnlyCrackFromDraw" : "default egg");
        BootPartners boot;
        ASSERT_TRUE(boot.StartLevel("L_1", 0, std::string(GAME_SOURCE_DIR) + "/tests/levels/L_1.input.json"));
        boot.Frames(1);
        const auto eggs = boot.engine().FindObjectsOfType<Egg>();
        ASSERT_EQ(eggs.size(), 1u);
        platform::Ref<Egg> egg = eggs.front();
        egg->OnlyCrackFromDraw = onlyCrack;
        boot.Frames(5 * 60);
        EXPECT_EQ(static_cast<bool>(egg), onlyCrack) << "the line breaks the egg only when it may";
        EXPECT_EQ(SaveBoxLoader::Load().levelIndex, onlyCrack ? 0 : 1);
    }
}

} // namespace
} // namespace gameplay_test
