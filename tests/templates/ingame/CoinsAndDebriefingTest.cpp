// The coin flight (its events, completion, pool reuse, and coins that cannot be made) and the debriefing
// screen (the reward with and without the ad, the automatic Next, a Claim still pending when the player
// moves on, one load per LoadNextLevel, the rate-us offer).
#include "../support/TemplatesWorld.h"

#include "templates/ingame/DebriefingController.h"
#include "templates/ingame/DebriefingView.h"
#include "templates/ingame/FlyingCoinsController.h"
#include "templates/ingame/FlyingCoinsView.h"
#include "templates/ingame/InGameController.h"

#include "shell/screens/rateus/RateUsController.h"
#include "shell/ui/UIButtonTrigger.h"

#include <platform/prefs/PlayerPrefs.h>

#include <gtest/gtest.h>

using templatestest::TemplatesWorld;

namespace
{

// The world ends its setup with the level loaded, and that load is the first of the two "Sandbox"
// loads the tests later expect. The counters follow the coin events from then on, and since their
// lambdas hold this, a world has to stay where it was built.
struct EndWorld : TemplatesWorld
{
    EndWorld()
    {
        // This flag is static, so it outlives each world. Without the reset an earlier test that
        // offered the dialog would decide what the rate-us test sees.
        DebriefingController::IsRateUsTryShowedInSession = false;
        hud = menu->Create<InGameController>();
        coins = menu->Create<FlyingCoinsController>();
        debriefing = menu->Create<DebriefingController>();
        coins->EventCoinSpawn.Subscribe([this] { ++spawned; });
        coins->EventCoinCollect.Subscribe([this] { ++collected; });
        LoadLevel();
    }
    InGameController* hud = nullptr;
    FlyingCoinsController* coins = nullptr;
    DebriefingController* debriefing = nullptr;
    int spawned = 0;
    int collected = 0;
};

} // namespace

TEST(FlyingCoins, TwentyFiveCoinsReportEachStepAndCompleteOnceThenTheirPoolServesAgain)
{
    EndWorld w;
    ASSERT_EQ(w.coins->Pool().size(), 30u) << "the view pools 30 coins";
    int completed = 0;
    // The completion callback is attached after SpawnCoins has returned, so the test relies on no
    // flight finishing inside the call itself.
    w.coins->SpawnCoins(25, {0, 0, 0}, {200, 600, 0}).OnComplete([&] { ++completed; });
    EXPECT_EQ(w.coins->CoinsInEngine(), 25);
    w.Run(3.0f, 0.02f);
    EXPECT_EQ(w.spawned, 25);
    EXPECT_EQ(w.collected, 25);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(w.coins->CoinsInEngine(), 0);
    for (const auto& coin : w.coins->Pool())
        EXPECT_TRUE(coin->IsFree);

    // This flight gets no callback of its own. If the first one had stayed attached, completed
    // would rise to 2 here.
    w.coins->SpawnCoins(25, {0, 0, 0}, {200, 600, 0});
    w.Run(3.0f, 0.02f);
    EXPECT_EQ(w.coins->Pool().size(), 30u) << "arrived coins are reused, none made";
    EXPECT_EQ(completed, 1) << "the completion callback was one-shot";
}

TEST(FlyingCoins, NoAmountSpawnsNothingAndCoinsThatCannotBeMadeStillArrive)
{
    EndWorld w;
    int completed = 0;
    w.coins->SpawnCoins(0, {0, 0, 0}, {0, 0, 0}).OnComplete([&] { ++completed; });
    w.Run(1.0f, 0.02f);
    EXPECT_EQ(w.coins->SpawnCount(), 0);
    EXPECT_EQ(w.spawned, 0);
    EXPECT_EQ(completed, 0) << "no coin arrives, so no completion";

    // Without any coin template the pool cannot grow past its 30: the 31st coin counts as arrived.
    w.coins->View()->coins.clear();
    // The 30 coins made with the view still fly although the template list is now empty. The 31st
    // raises no spawn event but does count as collected, giving 30 spawned and 31 collected, and
    // the flight can still complete.
    w.coins->SpawnCoins(31, {0, 0, 0}, {200, 600, 0}).OnComplete([&] { ++completed; });
    EXPECT_EQ(w.console.Errors("could not be made"), 1);
    w.Run(3.0f, 0.02f);
    EXPECT_EQ(w.collected, 31);
    EXPECT_EQ(w.spawned, 30);
    EXPECT_EQ(completed, 1);
}

TEST(Debriefing, TheRewardWithAndWithoutTheAdAndTheCoinsThatFly)
{
    struct Case
    {
        bool claim;
        int showMenu;
        int coinsAdded;
        int coinsFlown;
    };
    // Without the ad the save gains 50 either way, but coins fly only when ShowMenu is 1: 25 coins
    // worth 2 each make the 50. With the ad the reward doubles to 100 and 50 coins fly even though
    // ShowMenu is 0.
    for (const Case c : {Case{false, 0, 50, 0}, Case{false, 1, 50, 25}, Case{true, 0, 100, 50}})
    {
        EndWorld w;
        w.data->config.ShowMenu = c.showMenu;
        w.debriefing->Show();
        EXPECT_EQ(w.heldAds->interstitials, (std::vector<std::string>{"inter_level_between"}));
        EXPECT_EQ(w.debriefing->View()->lblLevel->text, "level 1");
        w.Run(1.0f, 0.02f);
        if (c.claim)
        {
            w.debriefing->View()->btnClaim->OnClick();
            // The request must already be waiting, because Answer fails when nothing is pending.
            ASSERT_EQ(w.heldAds->rewarded, (std::vector<std::string>{"reward_debriefing_coins"}));
            w.heldAds->Answer(true);
        }
        else
            w.debriefing->View()->btnNoThanksSingle->OnClick();
        // Eight seconds leave room for the flight and for the scene load that follows it, so
        // everything below is checked once both have ended.
        w.Run(8.0f, 0.02f);
        EXPECT_EQ(w.collected, c.coinsFlown) << c.claim << c.showMenu;
        EXPECT_EQ(TemplatesWorld::Save().coins, c.coinsAdded) << c.claim << c.showMenu;
        EXPECT_EQ(TemplatesWorld::Save().levelIndex, 1);
        EXPECT_EQ(w.Loads("Sandbox"), 2) << "the next level loaded";
        EXPECT_FALSE(w.debriefing->HasLoadLevel);
        if (c.coinsFlown > 0)
        {
            // With no coins flown the counter is left unchecked. The save and the HUD counter are
            // separate values: the first case saves 50 with no coin event at all.
            EXPECT_FLOAT_EQ(w.hud->Cash(), static_cast<float>(2 * c.coinsFlown)) << "each coin adds 2 to the counter";
        }
    }
}

TEST(Debriefing, TheAutomaticNextComesAfterTheConfiguredDelayUnlessTheScreenWasLeft)
{
    EndWorld w;
    w.data->config.NextLevelDelay = 3.0f;
    w.debriefing->Show();
    // The two runs stop on either side of the 3 s delay, at 2.9 s and 3.1 s.
    w.Run(2.9f, 0.02f);
    EXPECT_EQ(TemplatesWorld::Save().levelIndex, 0);
    w.Run(0.2f, 0.02f);
    EXPECT_EQ(TemplatesWorld::Save().levelIndex, 1) << "the automatic Next moved on";

    // Save is static, and the first world has just stored level index 1. The 0 expected below
    // therefore also needs a new world to begin with a fresh save.
    EndWorld left;
    left.data->config.NextLevelDelay = 3.0f;
    left.debriefing->Show();
    left.debriefing->Hide();
    // Four seconds go well past the delay, so a timer that survived Hide would have moved the
    // level on by now.
    left.Run(4.0f, 0.02f);
    EXPECT_EQ(TemplatesWorld::Save().levelIndex, 0) << "a screen left does not move on by itself";
}

TEST(Debriefing, APendingClaimHoldsTheAutomaticNextAndAnAnswerAfterMovingOnIsDropped)
{
    EndWorld w;
    w.data->config.NextLevelDelay = 3.0f;
    w.debriefing->Show();
    w.Run(1.0f, 0.02f);
    w.debriefing->View()->btnClaim->OnClick();
    // Claim was pressed at 1 s and this run ends at 3.5 s, half a second after the automatic Next
    // was due.
    w.Run(2.5f, 0.02f);
    EXPECT_EQ(TemplatesWorld::Save().levelIndex, 0) << "the automatic Next waits for the ad";
    EXPECT_TRUE(w.debriefing->IsWaiting());
    // The plain button still works while the ad is unanswered, and it pays the plain reward of 50
    // at once, before another frame runs.
    w.debriefing->View()->btnNoThanksSingle->OnClick();
    EXPECT_EQ(TemplatesWorld::Save().levelIndex, 1);
    EXPECT_EQ(TemplatesWorld::Save().coins, 50);
    // The held callback is run only now, after the screen has moved on. If it were accepted, the
    // coins would pass 50 or the level index would reach 2; instead it leaves one warning.
    w.heldAds->Answer(true);
    w.Run(8.0f, 0.02f);
    EXPECT_EQ(TemplatesWorld::Save().levelIndex, 1) << "no second level skipped";
    EXPECT_EQ(TemplatesWorld::Save().coins, 50) << "the reward was not paid twice";
    EXPECT_EQ(w.Loads("Sandbox"), 2);
    EXPECT_EQ(w.console.Warnings("after the debriefing screen moved on"), 1);
}

TEST(Debriefing, LoadNextLevelTwiceWhileALoadRunsPaysOnce)
{
    EndWorld w;
    w.debriefing->LoadNextLevel();
    // No frame runs between the two calls, so the second one arrives while the load begun by the
    // first is still under way. It must add neither coins nor a level.
    w.debriefing->LoadNextLevel();
    EXPECT_EQ(TemplatesWorld::Save().levelIndex, 1);
    EXPECT_EQ(TemplatesWorld::Save().coins, 50);
    w.Run(3.0f, 0.02f);
    EXPECT_EQ(w.Loads("Sandbox"), 2);
}

TEST(Debriefing, RateUsIsOfferedOncePerProcessOnTheConfiguredLevel)
{
    EndWorld w;
    RateUsController* rateUs = w.menu->Create<RateUsController>();
    ASSERT_NE(rateUs, nullptr);
    // The index is stored before Show, since the screen decides about the offer while it is being
    // shown.
    platform::PlayerPrefs::SetInt("levelIndex", 1); // level 2, the default RateLevelNumber
    w.debriefing->Show();
    EXPECT_EQ(TemplatesWorld::Save().countRateUsShowed, 1);
    EXPECT_FALSE(w.debriefing->IsWaiting()) << "the popup waits for the rate-us dialog";
    // Showing the screen again on the same level leaves the static flag as the only thing that
    // changed. With no dialog to wait for, the popup starts waiting for the player at once.
    w.debriefing->Hide();
    w.debriefing->Show();
    EXPECT_EQ(TemplatesWorld::Save().countRateUsShowed, 1) << "offered once per process";
    EXPECT_TRUE(w.debriefing->IsWaiting());
}
