// Every one of the first ten levels holds its hint, hidden and frozen; activated on the first level it
// shows its text, from level 3 on it goes.
#include "../support/BootPartners.h"

#include "gameplay/hints/Hint.h"

#include <gtest/gtest.h>

namespace
{

TEST(LevelHint, EveryLevelHoldsAHiddenHintThatOnlyTheFirstLevelsShow)
{
    for (int index = 0; index < 10; ++index)
    {
        const std::string scene = "L_" + std::to_string(index + 1);
        SCOPED_TRACE(scene);
        gameplay_test::BootPartners boot;
        ASSERT_TRUE(boot.StartLevel(scene, index, ""));
        boot.Frames(2);
        const auto hints = boot.engine().FindObjectsOfType<Hint>();
        ASSERT_EQ(hints.size(), 1u);
        Hint* hint = hints[0];
        ASSERT_NE(hint->Text.Get(), nullptr) << "its text is linked";
        EXPECT_FALSE(hint->Text->activeSelf());
        hint->Activate();
        boot.Frames(70);
        EXPECT_EQ(hint->gameObject().activeSelf(), index <= 1);
        EXPECT_EQ(hint->Text->activeSelf(), index <= 1);
    }
}

} // namespace
