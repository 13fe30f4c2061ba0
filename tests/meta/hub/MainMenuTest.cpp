// The main menu: the shop button's level rule.
#include "../support/MetaFixture.h"

#include "meta/hub/MainMenuController.h"

using namespace metatest;

namespace
{

// Checks the shop button rule as a table: the button needs the show flag, a setting above 0 and a
// level number, levelIndex + 1, of at least the setting. With setting 3, index 1 fails and index 2
// passes.
TEST(MainMenuRules, TheShopButtonShowsFromItsLevelOnAndNeverForZero)
{
    struct Case
    {
        bool show;
        int setting;
        int levelIndex;
        bool shown;
    };
    for (const Case c : {Case{true, 3, 1, false}, Case{true, 3, 2, true}, Case{true, 3, 9, true}, Case{true, 0, 50, false},
                         Case{false, 3, 9, false}, Case{true, -2, 9, false}, Case{true, 1, 0, true}})
        EXPECT_EQ(MainMenuController::ShopButtonShown(c.show, c.setting, c.levelIndex), c.shown)
            << c.setting << " at index " << c.levelIndex;
}

} // namespace
