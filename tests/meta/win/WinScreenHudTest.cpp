// The win screen over the level's HUD: one coin counter on screen, the win screen's own (the coins fly
// to it), so the HUD's coin bar steps aside in the debriefing arrangement the win screen asks for.
#include "tests/gameplay/support/HudFixture.h"

#include "meta/road/LevelLeave.h"

using namespace gameplay_test;

namespace
{

using WinScreenOverHud = HudFixture;

TEST_F(WinScreenOverHud, TheHudsCoinBarStaysHiddenBesideTheWinScreensCounter)
{
    data->config.ShowShopButton = 1; // the arrangement shows the HUD's coin bar past level 1 with a shop
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 4; });
    KitReady();
    Build();
    hud->ShowElementsInLevel();
    ASSERT_EQ(LevelLeave::Hud(), hud);
    LevelLeave::HudShowElementsInDebriefing();
    ASSERT_NE(hud->Cashbar.Get(), nullptr);
    EXPECT_FALSE(hud->Cashbar->activeInHierarchy()) << "a second counter beside the win screen's";
    EXPECT_TRUE(hud->ShopButton->activeInHierarchy()) << "the rest of the arrangement stays";
}

} // namespace
