// The win screen over the level's HUD: one coin counter on screen, the win screen's own (the coins fly
// to it), so the HUD's coin bar steps aside in the debriefing arrangement the win screen asks for.
#include "tests/gameplay/support/HudFixture.h"

#include "meta/MetaLinks.h"
#include "meta/win/WinScreenLinks.h"

using namespace gameplay_test;

namespace
{

class WinScreenOverHud : public HudFixture
{
protected:
    // The links are one process-wide set: leave them as found.
    void TearDown() override
    {
        WinScreenLinks::Current() = WinScreenLinks{};
        HudFixture::TearDown();
    }
};

TEST_F(WinScreenOverHud, TheHudsCoinBarStaysHiddenBesideTheWinScreensCounter)
{
    data->config.ShowShopButton = 1; // the arrangement shows the HUD's coin bar past level 1 with a shop
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 4; });
    KitReady();
    Build();
    InstallMetaLinks();
    hud->ShowElementsInLevel();
    WinScreenLinks& links = WinScreenLinks::Current();
    ASSERT_TRUE(links.HudShowElementsInDebriefing);
    links.HudShowElementsInDebriefing();
    ASSERT_NE(hud->Cashbar.Get(), nullptr);
    EXPECT_FALSE(hud->Cashbar->activeInHierarchy()) << "a second counter beside the win screen's";
    EXPECT_TRUE(hud->ShopButton->activeInHierarchy()) << "the rest of the arrangement stays";
}

} // namespace
