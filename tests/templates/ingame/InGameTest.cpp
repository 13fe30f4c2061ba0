// The template HUD: which buttons show, the scene changes behind the transition and their guard, the
// rewarded skip (through the debriefing screen, or the level manager without one), the coin counter and
// the level strip.
#include "../support/TemplatesWorld.h"

#include "templates/ingame/DebriefingController.h"
#include "templates/ingame/FlyingCoinsController.h"
#include "templates/ingame/InGameController.h"
#include "templates/ingame/InGameView.h"

#include "shell/ui/UIButtonTrigger.h"

#include <gtest/gtest.h>

using templatestest::TemplatesWorld;

namespace
{

// The level is loaded after the HUD exists, and that load is the first of the "Sandbox" loads
// counted below. No debriefing screen is made here, so a test that needs one creates it itself.
struct HudWorld : TemplatesWorld
{
    HudWorld()
    {
        hud = menu->Create<InGameController>();
        LoadLevel();
    }
    // This dereferences the view directly, so it may be used only once Create has given the HUD
    // its view.
    InGameView& view() { return *hud->View(); }
    ButtonsBar& bar() { return *view().buttonsBar; }
    // It reads the button's own switch and not that of its parents, so a button can count as shown
    // while the HUD around it is hidden.
    bool Shown(const platform::Ref<UIButtonTrigger>& aButton) { return aButton->gameObject().activeSelf(); }
    InGameController* hud = nullptr;
};

} // namespace

TEST(InGameHud, ShowAllButtonsFollowsHideUiAndShowMenu)
{
    struct Case
    {
        bool hideUI;
        int showMenu;
        bool restartAndSkip;
        bool home;
    };
    // Restart and Skip depend on HideUI alone, while Home also needs ShowMenu to be 1. In the last
    // case HideUI wins over ShowMenu and all three stay hidden.
    for (const Case c : {Case{false, 0, true, false}, Case{false, 1, true, true}, Case{true, 1, false, false}})
    {
        HudWorld w;
        ASSERT_NE(w.hud->View(), nullptr);
        w.gameData->HideUI = c.hideUI;
        w.data->config.ShowMenu = c.showMenu;
        w.hud->Show();
        w.hud->ShowAllButtons(true);
        EXPECT_EQ(w.Shown(w.bar().btnRestart), c.restartAndSkip) << c.hideUI << c.showMenu;
        EXPECT_EQ(w.Shown(w.bar().btnSkip), c.restartAndSkip) << c.hideUI << c.showMenu;
        EXPECT_EQ(w.Shown(w.bar().btnHome), c.home) << c.hideUI << c.showMenu;
    }
}

TEST(InGameHud, RestartReloadsOnceAndBlocksTheButtonsUntilTheSceneHasLoaded)
{
    HudWorld w;
    int resets = 0;
    w.hud->EventResetPressed.Subscribe([&] { ++resets; });
    w.hud->Show();
    w.bar().btnRestart->OnClick();
    EXPECT_TRUE(w.hud->HasLoadScene());
    // The handlers are called directly, past the buttons, so this tests the guard inside them and
    // not just whether a button can be pressed. Each would otherwise start a second scene change
    // or ask for an ad.
    w.hud->RestartHandler();
    w.hud->HomeHandler();
    w.hud->SkipHandler();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(w.heldAds->interstitials, (std::vector<std::string>{"inter_level_restart"}));
    EXPECT_TRUE(w.heldAds->rewarded.empty()) << "a skip during the reload asks for nothing";
    w.Run(3.0f, 0.02f);
    EXPECT_EQ(w.Loads("Sandbox"), 2) << "the level reloaded";
    EXPECT_FALSE(w.hud->HasLoadScene());
    EXPECT_FALSE(w.view().gameObject().activeSelf()) << "the HUD hid for the reload";
}

TEST(InGameHud, AnEarnedSkipMovesOnThroughTheDebriefingScreenOrElseTheLevelManager)
{
    // Both routes save level index 1 and load one more scene. They differ in pay and log: 50 coins
    // with the debriefing screen, no coins and one warning without it.
    for (const bool withDebriefing : {true, false})
    {
        HudWorld w;
        if (withDebriefing)
        {
            w.menu->Create<FlyingCoinsController>();
            w.menu->Create<DebriefingController>();
        }
        w.hud->Show();
        w.hud->SkipHandler();
        ASSERT_EQ(w.heldAds->rewarded, (std::vector<std::string>{"reward_ingame_skip_level"}));
        EXPECT_FALSE(w.Shown(w.bar().btnSkip)) << "the buttons wait for the answer";
        // Answer runs the held callback before it returns, so the save can be checked without
        // running a frame.
        w.heldAds->Answer(true);
        EXPECT_EQ(TemplatesWorld::Save().levelIndex, 1) << "the skip is saved at once";
        EXPECT_EQ(TemplatesWorld::Save().coins, withDebriefing ? 50 : 0) << "the debriefing screen pays its reward";
        EXPECT_EQ(w.console.Warnings("No debriefing screen"), withDebriefing ? 0 : 1);
        w.Run(3.0f, 0.02f);
        EXPECT_EQ(w.Loads("Sandbox"), 2) << "the next level (the list loops) loaded";
        EXPECT_EQ(w.console.Errors(), 0);
    }
}

TEST(InGameHud, TheSkipButtonsComeBackAfterTwoSecondsOrANoAndALateAnswerAfterHidingIsDropped)
{
    HudWorld w;
    w.hud->Show();
    w.hud->SkipHandler();
    // The frames stop at 1.9 s and then at 2.1 s, on either side of the 2 s wait.
    w.Run(1.9f, 0.02f);
    EXPECT_FALSE(w.Shown(w.bar().btnSkip));
    w.Run(0.2f, 0.02f);
    EXPECT_TRUE(w.Shown(w.bar().btnSkip)) << "no answer in 2 s gives the buttons back";
    // The timeout gave the buttons back but did not withdraw the request, so its callback is still
    // held and can arrive after the HUD has gone.
    w.hud->Hide();
    w.heldAds->Answer(true);
    EXPECT_EQ(TemplatesWorld::Save().levelIndex, 0) << "the HUD left; its late reward changes nothing";

    // Answer removed the first request from the queue, so the false below goes to this new one.
    w.hud->Show();
    w.hud->SkipHandler();
    w.heldAds->Answer(false);
    EXPECT_TRUE(w.Shown(w.bar().btnSkip)) << "not earned: the buttons come back at once";
    EXPECT_EQ(TemplatesWorld::Save().levelIndex, 0);
}

TEST(InGameHud, ASecondShowDoesNotMakeOnePressAskTwice)
{
    HudWorld w;
    w.hud->Show();
    // If each Show added its own click handler, the single press below would record two rewarded
    // requests.
    w.hud->Show();
    w.hud->ShowAllButtons(true);
    w.bar().btnSkip->OnClick();
    EXPECT_EQ(w.heldAds->rewarded.size(), 1u);
}

TEST(InGameHud, TheCoinCounterCountsToItsTargetAndTheStripPlacesItsMarker)
{
    HudWorld w;
    CashBar& cash = *w.view().cashBar;
    w.hud->Show();
    w.hud->ShowCashBar(true);
    // SetCashValue writes the number at once, while SetCash counts towards it over time. Starting
    // from a known 10 makes both steps below predictable.
    w.hud->SetCashValue(10);
    EXPECT_EQ(cash.label->text, "10");
    // A float can still tell this value from 10, so the test exercises the tolerance and not plain
    // equality.
    w.hud->SetCash(10.000001f);
    EXPECT_FALSE(cash.IsAnimate()) << "a target within 0.00001 starts nothing";
    w.hud->SetCash(60.0f);
    EXPECT_TRUE(cash.IsAnimate());
    w.Run(3.0f, 0.02f);
    EXPECT_FALSE(cash.IsAnimate());
    EXPECT_EQ(cash.label->text, "60");
    EXPECT_FLOAT_EQ(w.hud->Cash(), 60.0f);

    Velmora::LevelProgress& strip = *w.view().levelProgress;
    // SetProgressNow places the strip without running frames. Halfway, the marker is at x 0 and
    // the fill is 0.5; at the end the marker is at 198 but the fill stops at 0.875, so the fill
    // amount is not simply the progress.
    strip.SetProgressNow(0.5f);
    EXPECT_NEAR(strip.roller->transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(strip.fill->fillAmount(), 0.5f, 1e-5f);
    strip.SetProgressNow(1.0f);
    EXPECT_NEAR(strip.roller->transform().localPosition().x, 198.0f, 1e-3f);
    EXPECT_NEAR(strip.fill->fillAmount(), 0.875f, 1e-5f);
}
