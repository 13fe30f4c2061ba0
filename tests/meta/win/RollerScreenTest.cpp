// The reward roller screen of the ball levels: Next, a paid claim, a late answer, and leaving once.
#include "../support/WinScreenFixture.h"

#include "meta/win/RollerEnlargerController.h"

using namespace metatest;
using platform::GameObject;

namespace
{

// Builds the roller screen by hand from its parts, with one factor of 2 across the whole dial, so
// a claim doubles the reward wherever the needle stands. The record starts at level index 11 with
// 50 coins, the base for the sums in the tests.
class RollerScreenTest : public WinScreenTest
{
protected:
    void SetUp() override
    {
        WinScreenTest::SetUp();
        // The services are registered before the roller is created and initialized, so its ad and
        // data calls reach the doubles of the fixture.
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        Flintbox::MarkInitialized(std::move(services));

        GameObject* canvas = Canvas();
        GameObject* root = GameObject::Create("Roller", &canvas->transform());
        roller = root->AddComponent<RollerEnlargerController>();
        GameObject* view = GameObject::Create("View", &root->transform());
        view->AddComponent<RollerEnlargerView>();
        GameObject* needle = GameObject::Create("Needle", &view->transform());
        roller->RollerEnlarger = needle->AddComponent<RollerEnlarger>();
        roller->RollerEnlarger->factors = {{80.0f, 2.0f}};
        GameObject* panel = GameObject::Create("Panel", &view->transform());
        roller->CoinsPanel = panel->AddComponent<CoinsPanel>();
        roller->ButtonClaim = GameObject::Create("Claim", &view->transform());
        roller->ButtonNext = GameObject::Create("Next", &view->transform());
        roller->ButtonClaimRewardText = roller->ButtonClaim->AddComponent<platform::Text>();
        GameObject* bar = GameObject::Create("Bar", &view->transform());
        roller->CashBar = bar->AddComponent<CashBarCanvas>();

        GameObject* coinsRoot = GameObject::Create("FlyingCoins", &canvas->transform());
        flying = coinsRoot->AddComponent<FlyingCoinsControllerCanvas>();
        auto* coinsView = GameObject::Create("View", &coinsRoot->transform())->AddComponent<FlyingCoinsViewCanvas>();
        FlyingCoinsViewCanvas::CoinItem item;
        item.prefab = Content().LoadTemplate("templates/meta/FlyingCoin");
        item.quantity = 10;
        coinsView->coins.push_back(item);
        // The flying coins get their view and coin item first and are then initialized, before the
        // roller that is handed them.
        flying->Initialize();
        roller->FlyingCoins = flying;
        roller->Initialize();
        SaveBoxLoader::Update([](SaveBox& aBox) {
            aBox.levelIndex = 11;
            aBox.coins = 50;
        });
        Frames(1);
    }

    RollerEnlargerController* roller = nullptr;
    FlyingCoinsControllerCanvas* flying = nullptr;
};

TEST_F(RollerScreenTest, NextPaysTheBaseRewardOnceAndTheBarGainsTwoPerCoin)
{
    // SetLevelReward returns the roller, so the reward is in place before Show. 15 times the
    // factor 2 gives the 30 on the claim button.
    roller->SetLevelReward(15.0f).Show();
    Frames(2);
    EXPECT_EQ(roller->ButtonClaimRewardText->GetText(), "30");
    EXPECT_FALSE(roller->ButtonNext->activeSelf());
    Seconds(1.6f);
    EXPECT_TRUE(roller->ButtonNext->activeSelf()) << "Next comes 1.5 s after the screen";
    int collected = 0;
    // Subscribed before Next, so no landing coin is missed by the count.
    flying->EventCoinCollect.Subscribe([&] { ++collected; });
    roller->OnButtonNext();
    // The second press must find the reward already taken; otherwise the record would end at 80
    // and the level index at 13.
    roller->OnButtonNext();
    EXPECT_EQ(flying->CoinsInFlight(), 7) << "15 coins fly as 7";
    Seconds(1.2f);
    EXPECT_EQ(collected, 7);
    // The bar is display only here: 7 coins worth 2 each take it from 50 to 64, while the record
    // receives the full 15 and ends at 65. The odd coin is lost to the halving on screen, not to
    // the player.
    EXPECT_EQ(roller->CashBar->UpdateValueTo(), 50.0f + 14.0f) << "two shown per coin";
    EXPECT_EQ(roller->CoinsPanel->RewardValue(), 0) << "the panel runs down as the coins fly";
    Seconds(0.8f);
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.coins, 65) << "the whole reward, once";
    EXPECT_EQ(box.levelIndex, 12);
    Settle();
    EXPECT_EQ(loads, std::vector<int>{12});
    EXPECT_TRUE(roller->Left());
}

// The claim pays the factor, written at the answer with the level step; the fallback gives the screen back
// without retiring the request, so a long ad still pays until the player moves on.
TEST_F(RollerScreenTest, APaidClaimPaysTheFactorAtTheAnswerEvenAfterTheFallback)
{
    roller->SetLevelReward(15.0f).Show();
    Frames(2);
    // The ad is requested within the click itself, without the one-second wait of the standard win
    // screen.
    roller->OnButtonClaim();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    // Past the fallback, Next is back and the needle swings again, but the request stays open.
    Seconds(12.1f); // the fallback restores the screen
    EXPECT_TRUE(roller->ButtonNext->activeSelf());
    EXPECT_TRUE(roller->RollerEnlarger->IsAnimate());
    ads->AnswerRewarded(true);
    // 50 plus twice 15 is 80, read straight after the answer with no time passed. A player who
    // quits during the coin flight therefore keeps both the coins and the level step.
    SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.coins, 80) << "written at the answer, before a single coin flies";
    EXPECT_EQ(box.levelIndex, 12);
    EXPECT_FALSE(roller->ButtonNext->activeSelf());
    // Time for the coins to fly and the screen to leave. The second look at the record proves that
    // landing coins don't pay again and that leaving doesn't step the level a second time.
    Seconds(1.9f + 1.2f + 0.8f);
    box = SaveBoxLoader::Load();
    EXPECT_EQ(box.coins, 80) << "paid once";
    EXPECT_EQ(box.levelIndex, 12);
    Settle();
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(RollerScreenTest, AClaimAnswerAfterNextPaysNothing)
{
    roller->SetLevelReward(15.0f).Show();
    Frames(2);
    roller->OnButtonClaim();
    Seconds(12.1f);
    // Next takes the base reward and so retires the open request. The answer that follows must not
    // add 30 coins or move the level index to 13.
    roller->OnButtonNext();
    EXPECT_EQ(SaveBoxLoader::Load().coins, 65) << "Next writes the base reward at once";
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 12);
    ads->AnswerRewarded(true);
    Seconds(3.0f);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 65);
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 12);
}

TEST_F(RollerScreenTest, ARewardBelowOneCoinStillLeaves)
{
    // Flying coins stand for two each, so a reward of 1 puts none in the air. Leaving must not
    // wait for a landing that can't happen. Next is also pressed before its 1.5 s are up, which
    // shows that the handler doesn't depend on the button being visible.
    roller->SetLevelReward(1.0f).Show();
    roller->OnButtonNext();
    Seconds(1.0f);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 51);
    Settle();
    EXPECT_EQ(loads.size(), 1u);
}

} // namespace
