// The standard win screen: the reward roll, the layout decisions, rate-us, Next and the rewarded claim,
// and leaving once; every payment checked in the save record.
#include "../support/WinScreenFixture.h"

#include "gameplay/partners/IWinScreen.h"
#include "shell/registry/UIManager.h"

#include <set>

using namespace metatest;

namespace
{

// The win edge finds the screen in UIManager by the gameplay layer's interface, and the screen finds its
// flying coins the same way.
TEST_F(WinScreenTest, TheWinEdgeFindsTheScreenThroughTheScreenRegistry)
{
    // This test instantiates the screen itself instead of calling MakeScreen, so it hands the ad
    // and data doubles to Flintbox before any screen code can ask for them.
    Flintbox::Services services;
    services.ads = ads;
    services.data = data;
    Flintbox::MarkInitialized(std::move(services));
    platform::GameObject* boot = platform::GameObject::Create("UIManager");
    auto* registry = boot->AddComponent<UIManager>();
    // The screen is parented under the UIManager object before Initialize runs, and every lookup
    // below comes after it. The flying coins checked next belong to the same boot hierarchy.
    platform::GameObject* root = platform::Instantiate(Content().LoadTemplate("templates/meta/WinScreen"), &boot->transform());
    ASSERT_NE(root, nullptr);
    registry->Initialize();
    ASSERT_NE(UIManager::Get<FlyingCoinsControllerCanvas>(), nullptr);
    WinLevel(3, 10);
    IWinScreen* win = UIManager::Get<IWinScreen>();
    // Casting the interface back to the concrete class lets the two pointers be compared: the
    // registry has to hand out this very instance, not just something that implements IWinScreen.
    ASSERT_EQ(dynamic_cast<DebriefingControllerCanvas*>(win), root->GetComponent<DebriefingControllerCanvas>());
    win->Show();
    EXPECT_TRUE(root->GetComponent<DebriefingControllerCanvas>()->Active());
}

// The range is inclusive at both ends and tolerates spaces. With three equally likely values, 60
// rolls miss one of them with a chance of about 3 * (2/3)^60, far below one in a billion, so the
// exact set comparison is stable.
TEST_F(WinScreenTest, RewardIsRolledInTheConfiguredRangeAndABrokenRangeFallsBack)
{
    data->config.DefaultReward = " 13 - 15 ";
    MakeScreen();
    std::set<int> seen;
    for (int i = 0; i < 60; ++i)
    {
        // Each pass needs its own win and Show, since the roll belongs to one showing of the
        // screen; Hide ends that showing before the next.
        WinLevel(3);
        screen->Show();
        const float reward = screen->RewardCoins();
        EXPECT_GE(reward, 13.0f);
        EXPECT_LE(reward, 15.0f);
        seen.insert(static_cast<int>(reward));
        screen->Hide();
    }
    EXPECT_EQ(seen, (std::set<int>{13, 14, 15}));

    // Text that can't be parsed must not leave the player without a reward: the roll still lands
    // in 13 to 15, and the error names the bad value so that the configuration can be corrected.
    data->config.DefaultReward = "lots";
    platform::LogCapture log;
    WinLevel(3);
    screen->Show();
    EXPECT_TRUE(log.Contains("DefaultReward 'lots'", platform::LogLevel::Error));
    EXPECT_GE(screen->RewardCoins(), 13.0f);
    EXPECT_LE(screen->RewardCoins(), 15.0f);
}

TEST_F(WinScreenTest, ShowAsksForTheInterstitialAndLaysOutTheBaseScreen)
{
    MakeScreen();
    WinLevel(4);
    screen->Show();
    ASSERT_EQ(ads->interstitials.size(), 1u);
    EXPECT_EQ(ads->interstitials[0].placement, "inter_level_between");
    EXPECT_EQ(screen->LevelValue(), 4);
    EXPECT_EQ(screen->TextLevel->GetText(), "level 4");
    EXPECT_TRUE(screen->BaseConfigContent->activeSelf());
    EXPECT_FALSE(screen->ChallengeConfigContent->activeSelf());
    EXPECT_TRUE(screen->RollerEnlarger->IsAnimate());
    EXPECT_EQ(CountSound("LevelWin2"), 1);
    // "Wow" is checked after a wait of 1.1 s, whereas LevelWin2 is already counted right after
    // Show.
    Seconds(1.1f);
    EXPECT_EQ(CountSound("Wow"), 1) << "level 4 is on the 1, 4, 7 cadence";
    EXPECT_EQ(screen->CountLevelWinInSession(), 1);
}

// Default configuration: the panel on every win, 18 s to the automatic Next, which pays once and leaves once.
TEST_F(WinScreenTest, DefaultWinShowsCrossPromotionAndAutoNextPaysOnceAndLeavesOnce)
{
    MakeScreen();
    WinLevel(1, 200);
    screen->Show();
    EXPECT_TRUE(screen->CrossPromoChosen());
    EXPECT_TRUE(screen->CrossPromo->IsShown());
    EXPECT_FALSE(screen->InWinAdinmo->activeSelf());
    EXPECT_FLOAT_EQ(screen->AutoNextSeconds(), 18.0f);
    // The roll is read while the screen is up and cut to whole coins, because the save record
    // holds an int.
    const int reward = static_cast<int>(screen->RewardCoins());
    // 17.9 s stops just short of the 18 s timer, and the next 0.2 s carries it to 18.1 s. The pair
    // proves both that nothing is paid early and that the timer fires on time.
    Seconds(17.9f);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(Coins(), 200);
    Seconds(0.2f);
    // The coins are in the record as soon as the timer fires, before Settle lets the transition
    // finish, so the payment doesn't depend on the load.
    EXPECT_EQ(Coins(), 200 + reward);
    EXPECT_EQ(transitions, 1);
    Settle();
    EXPECT_EQ(loads, std::vector<int>{1}) << "the next level is the saved index";
    EXPECT_EQ(uncovered, 1);
    EXPECT_FALSE(screen->Active());
    EXPECT_FALSE(screen->HasLoadLevel) << "cleared once the next level is in";
}

// The video alternates from one cross-promotion win to the next: first, second, first. A win whose
// panel can't be shown keeps the timing and layout of a cross win, so a bad mode neither changes
// the delay nor brings in the ad place.
TEST_F(WinScreenTest, CrossPromotionAlternatesAndAFailedModeStillCountsAsACrossWin)
{
    MakeScreen();
    std::vector<VideoType> videos;
    for (int n = 1; n <= 3; ++n)
    {
        WinLevel(n);
        screen->Show();
        videos.push_back(screen->CrossPromo->CurrentVideo());
        screen->Hide();
    }
    EXPECT_EQ(videos, (std::vector<VideoType>{VideoType::FirstPromo, VideoType::SecondPromo, VideoType::FirstPromo}));

    // The mode is changed on a screen that already exists, and the next Show picks it up. The
    // panel stays hidden, yet the delay remains the 18 s of a cross win.
    data->config.CrossMode = 3;
    WinLevel(4);
    screen->Show();
    EXPECT_FALSE(screen->CrossPromo->IsShown());
    EXPECT_FLOAT_EQ(screen->AutoNextSeconds(), 18.0f);
    EXPECT_FALSE(screen->InWinAdinmo->activeSelf());
}

TEST_F(WinScreenTest, ThePromotionPlaysOnTheVideoPlayerMutedWithSoundsOffAndOpensItsStorePage)
{
    // Sounds are switched off in the record before the screen is made, so the promotion starts
    // under that setting.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.enableSounds = false; });
    MakeScreen();
    // Passing true includes players on inactive objects. Without it the second video's player
    // could be missed and the size check would fail.
    auto players = screen->gameObject().GetComponentsInChildren<platform::VideoPlayer>(true);
    ASSERT_EQ(players.size(), 2u);
    WinLevel(1);
    screen->Show();
    Frames(2);
    EXPECT_TRUE(players[0]->isPlaying());
    EXPECT_FALSE(players[1]->isPlaying());
    // Audio track 0 of the playing video is muted, so the promotion respects the player's sound
    // setting although it doesn't go through the game's own sounds.
    EXPECT_TRUE(players[0]->GetDirectAudioMute(0));
    platform::LogCapture log;
    screen->CrossPromo->OnCrossPromoButtonClick();
    EXPECT_TRUE(log.Contains("StoreLink: open https://promo.example.com/store/roller-bloom"));
    screen->Hide();
    EXPECT_FALSE(players[0]->isPlaying());
}

TEST_F(WinScreenTest, WithoutCrossPromotionTheAdPlaceAndTheConfiguredDelayTakeOver)
{
    // Start 3 with interval 0 picks level 3 alone. Level 2 therefore falls to the ad place, which
    // is allowed from level 2, and to the configured 12 s; level 3 gets the panel.
    data->config.ShowCrossPromo = 3;
    data->config.CrossInterval = 0;
    data->config.ShowAdinmoInWin = 2;
    data->config.NextLevelDelay = 12.0f;
    MakeScreen();
    WinLevel(2);
    screen->Show();
    EXPECT_FALSE(screen->CrossPromoChosen());
    EXPECT_TRUE(screen->InWinAdinmo->activeSelf());
    EXPECT_FLOAT_EQ(screen->AutoNextSeconds(), 12.0f);
    screen->Hide();
    WinLevel(3);
    screen->Show();
    EXPECT_TRUE(screen->CrossPromoChosen());
    screen->Hide();

    // Start 0 switches cross-promotion off. With the challenge layout on, the configured 12 s is
    // passed over as well and the delay becomes 999 s.
    data->config.ShowCrossPromo = 0;
    data->config.ShowChallenge = 1;
    WinLevel(5);
    screen->Show();
    EXPECT_FLOAT_EQ(screen->AutoNextSeconds(), 999.0f) << "the challenge layout waits for the player";
    screen->CancelDelayedNext();
    EXPECT_FALSE(screen->AutoNextPending());
}

// Three routes lead off the screen: the Next button, the developer shortcut and the auto-Next
// timer. Whichever comes first pays and starts the transition, and the others must find that done.
TEST_F(WinScreenTest, NextPaysTheRollOnceWhateverPressesIt)
{
    MakeScreen();
    WinLevel(5, 100);
    screen->Show();
    const int reward = static_cast<int>(screen->RewardCoins());
    screen->OnButtonNext();
    screen->OnButtonNext();
    screen->LoadNextLevel(); // the developer shortcut on top, while the transition covers
    // 20 s is longer than the 18 s default, so a timer left running would have fired by now and
    // shown up as a second payment or transition.
    Seconds(20.0f);          // the auto-Next timer was stopped
    Cover();
    EXPECT_EQ(Coins(), 100 + reward);
    EXPECT_EQ(transitions, 1);
    EXPECT_EQ(loads.size(), 1u);
}

// The fault: the pay-out loads the record at the moment it writes, so a write made while the screen was up
// (a purchase, the rate-us answer, another screen) is kept.
TEST_F(WinScreenTest, ThePayOutKeepsAWriteMadeWhileTheScreenWasUp)
{
    MakeScreen();
    WinLevel(5, 100);
    screen->Show();
    const int reward = static_cast<int>(screen->RewardCoins());
    // Changes coins and hearts behind the screen's back. A pay-out built on a record loaded at
    // Show would give 100 plus the roll and lose the 4 hearts.
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.coins = 555;
        aBox.hearts = 4;
    });
    screen->OnButtonNext();
    EXPECT_EQ(Coins(), 555 + reward);
    EXPECT_EQ(SaveBoxLoader::Load().hearts, 4);
}

TEST_F(WinScreenTest, LeavingRunsOnceWhileTheTransitionCovers)
{
    MakeScreen();
    WinLevel(5);
    screen->Show();
    // Calls the leaving step directly, without Next, to test its own guard. HasLoadLevel goes up
    // with the first call, turns the second away, and comes down once the cover is complete and
    // the load has been issued.
    screen->LoadNextLevel();
    screen->LoadNextLevel();
    EXPECT_EQ(transitions, 1);
    EXPECT_TRUE(screen->HasLoadLevel);
    Cover();
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_FALSE(screen->Active()) << "hidden once covered";
    EXPECT_FALSE(screen->HasLoadLevel);
}

TEST_F(WinScreenTest, RateUsOncePerProcessAtItsLevel)
{
    int offers = 0;
    // Counts an offer if the popup is open right after Show, so each win adds at most one.
    auto show = [&] {
        screen->Show();
        offers += RateUsOpen() ? 1 : 0;
    };
    // A reference, so the later check reads the store double's current count and not the value
    // from the start of the test.
    const int& reviews = appStore->reviews;
    AddRateUs();
    MakeScreen();

    WinLevel(1);
    show();
    EXPECT_EQ(offers, 0) << "only at RateLevelNumber";
    screen->Hide();

    // Level 2 is the level at which the popup is due. The offer itself raises the saved count from
    // 0 to 1, so even a popup that is never answered uses up one of its two chances.
    WinLevel(2, 300);
    show();
    ASSERT_EQ(offers, 1);
    EXPECT_EQ(SaveBoxLoader::Load().countRateUsShowed, 1) << "counted when offered";
    EXPECT_FALSE(screen->AutoNextPending()) << "the layout waits for the popup";
    // The fault: the popup's callback must not write back the record it loaded before the popup opened.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 555; });
    // Five stars raise the count to 2, which rules out later offers, and ask the store for a
    // review. The auto-Next timer that the popup held back starts now.
    AnswerRateUs(5);
    EXPECT_EQ(SaveBoxLoader::Load().countRateUsShowed, 2);
    EXPECT_EQ(Coins(), 555) << "a write in between survives";
    EXPECT_EQ(reviews, 1);
    EXPECT_TRUE(screen->AutoNextPending());
    screen->Hide();

    // Two rules refuse this win: the offer already made in this process and the saved count of 2.
    WinLevel(2);
    show();
    EXPECT_EQ(offers, 1) << "once per process";

    // A later run: rated, so never again.
    NextSession();
    // The new session clears what the process remembers, so the refusal below rests on the saved
    // count alone.
    screen->Hide();
    WinLevel(2);
    show();
    EXPECT_EQ(offers, 1);
}

TEST_F(WinScreenTest, RateUsClosedWithoutStarsMayComeOnceMoreInALaterRun)
{
    int offers = 0;
    AddRateUs();
    MakeScreen();
    // Run 0 offers and saves 1, run 1 offers and saves 2, run 2 finds 2 and stays quiet. Closing
    // without stars adds nothing to the count; each offer has already counted itself.
    for (int run = 0; run < 3; ++run)
    {
        NextSession();
        WinLevel(2);
        screen->Show();
        if (RateUsOpen())
        {
            ++offers;
            AnswerRateUs(0);
        }
        screen->Hide();
    }
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(SaveBoxLoader::Load().countRateUsShowed, 2);
}

// Claim tests on the challenge layout with fixed numbers: a reward of 13, one factor of 1.5 across
// the whole 80-degree dial and 100 coins at the start. The claim is thus 19.5 wherever the needle
// stands. With cross-promotion off the auto-Next delay is 999 s, so it can't interfere with the
// waits in these tests.
class ClaimTest : public WinScreenTest
{
protected:
    void SetUp() override
    {
        WinScreenTest::SetUp();
        data->config.ShowChallenge = 1;
        data->config.ShowCrossPromo = 0;
        data->config.DefaultReward = "13-13";
        MakeScreen();
        screen->RollerEnlarger->factors = {{80.0f, 1.5f}};
        WinLevel(6, 100);
        screen->Show();
        // Gives the screen two frames to put the multiplied reward on the claim button.
        Frames(2);
    }
};

TEST_F(ClaimTest, TheClaimButtonShowsTheMultipliedRewardAndAPaidAdPaysItOnce)
{
    // The button shows the fraction, but the payment is cut to whole coins: 19.5 is paid as 19.
    EXPECT_EQ(screen->TextClaimReward->GetText(), "19.5");
    // The claim locks the buttons and hides Next at once, while the ad is requested about a second
    // later. That is why the request list is still empty here and holds one entry after 1.05 s.
    screen->OnChallengButtonClaim();
    EXPECT_TRUE(screen->ButtonsLocked());
    EXPECT_TRUE(screen->ButtonChallengClame->activeSelf());
    EXPECT_FALSE(screen->ButtonChallengeNext->activeSelf());
    EXPECT_TRUE(ads->rewarded.empty());
    Seconds(1.05f);
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].placement, "reward_debriefing_coins");
    ads->AnswerRewarded(true);
    EXPECT_EQ(Coins(), 100 + 19) << "the base reward is not paid on top";
    // The number of flying coins is for show and is unrelated to the 19 paid. The record is
    // already complete while they are in the air.
    EXPECT_EQ(coins->CoinsInFlight(), 100);
    // Both buttons are pressed again after the payment. Neither may add the base 13 or a second
    // 19.
    screen->OnChallengeButtonNext();
    screen->OnChallengButtonClaim();
    EXPECT_EQ(Coins(), 119);
    Seconds(1.3f);
    Settle();
    EXPECT_EQ(loads, std::vector<int>{6}) << "leaves once the coins have landed";
    EXPECT_EQ(screen->CashBar->UpdateValueTo(), 119.0f);
}

TEST_F(ClaimTest, AFailedAdGivesTheButtonsBackAndPaysNothing)
{
    screen->OnChallengButtonClaim();
    Seconds(1.05f);
    ads->AnswerRewarded(false);
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(screen->ButtonsLocked());
    EXPECT_TRUE(screen->RollerEnlarger->IsAnimate());
    EXPECT_TRUE(screen->ButtonChallengeNext->activeSelf());
    // Long enough to show that a failed ad doesn't lead to leaving: the player stays and can still
    // choose Next.
    Seconds(3.0f);
    EXPECT_TRUE(loads.empty());
    screen->OnChallengeButtonNext(); // the player takes the base reward instead
    EXPECT_EQ(Coins(), 113);
}

// The fault: an answer after the fallback handed the buttons back pays nothing and leaves nothing.
// The fallback gives the screen back, not the request away: an ad longer than 2 s still pays until the
// player moves on.
TEST_F(ClaimTest, AnAnswerAfterTheFallbackStillPaysWhileTheScreenIsUp)
{
    screen->OnChallengButtonClaim();
    Seconds(1.05f);
    ASSERT_EQ(ads->rewarded.size(), 1u);
    // Together with the 1.05 s above this is 2.05 s since the claim, just past the fallback.
    Seconds(1.0f); // the 2 s fallback
    EXPECT_FALSE(screen->ButtonsLocked());
    EXPECT_TRUE(screen->ButtonChallengeNext->activeSelf());
    // The late answer pays 19 and locks the screen again, so that Next can't add the base reward
    // on top.
    ads->AnswerRewarded(true);
    EXPECT_EQ(Coins(), 119);
    EXPECT_TRUE(screen->ButtonsLocked());
    EXPECT_FALSE(screen->ButtonChallengeNext->activeSelf());
}

TEST_F(ClaimTest, AnAnswerAfterTheScreenLeftPaysNothing)
{
    screen->OnChallengButtonClaim();
    Seconds(1.05f);
    // Hiding the screen retires the pending request. The answer then arrives for a screen the
    // player has left, and neither pays nor launches coins.
    screen->Hide(); // the HUD's home button
    ads->AnswerRewarded(true);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(coins->CoinsInFlight(), 0);

    // Destroyed with a request pending: the answer finds nothing and does nothing.
    WinLevel(7, 100);
    screen->Show();
    screen->OnChallengButtonClaim();
    Seconds(1.05f);
    platform::Object::Destroy(&screen->gameObject());
    // One frame lets the destruction take effect before the answer arrives.
    Frames(1);
    ads->AnswerRewarded(true);
    EXPECT_EQ(Coins(), 100);
}

TEST_F(ClaimTest, ChallengeNextFliesTwentyCoinsAndLeavesWhenTheyLand)
{
    screen->OnChallengeButtonNext();
    // The base 13 is written at the press, and 20 coins fly whatever the amount. Leaving waits for
    // them to land, which is why nothing has been loaded yet.
    EXPECT_EQ(Coins(), 113);
    EXPECT_EQ(coins->CoinsInFlight(), 20);
    EXPECT_TRUE(loads.empty());
    Seconds(1.2f);
    Settle();
    EXPECT_EQ(loads, std::vector<int>{6});
}

} // namespace
