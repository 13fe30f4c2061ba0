// A drawn line on an egg, with the real pen points and the real egg: the line's points say they are a
// drawn line, so an egg that only cracks from drawing survives the hit of the first level's winning
// stroke (what the line's weight does to it afterwards is the egg's own physics).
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
        eggs.front()->OnlyCrackFromDraw = onlyCrack;
        int deaths = 0;
        const auto id = Egg::EVENT_DIE.Subscribe([&deaths](Egg*) { ++deaths; });
        // The script counts the boot's frames too (300): the stroke ends 2.2 s after that and the line
        // lands on the egg about a second later.
        boot.Frames(300 + 216);
        Egg::EVENT_DIE.Unsubscribe(id);
        EXPECT_EQ(deaths, onlyCrack ? 0 : 1) << "the line breaks the egg only when it may";
    }
}

} // namespace
} // namespace gameplay_test
