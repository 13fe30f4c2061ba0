// Coin bursts: pooled coins, spawn and collect events, one completion per burst, and the counters.
#include "../support/MetaFixture.h"

#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/CoinsController.h"
#include "meta/coins/CoinsPanel.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"

#include <platform/core/Transform.h>

using namespace metatest;
using platform::GameObject;
using platform::Vector3;

namespace
{

// Drives coin bursts and text counters frame by frame and checks what has happened at chosen
// moments. The fixture gives the controller one coin template, counts its spawn and collect
// events, then initializes it, so tests start with a ready pool. A test calls SpawnCoins, attaches
// its callback to the result, and only then runs frames, because completion is reported from a
// later frame. Event counts add up over the bursts of one test. The counter tests use the plain
// base fixture and build their own text objects.
class FlyingCoinsTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        GameObject* canvas = Canvas();
        GameObject* root = GameObject::Create("FlyingCoins", &canvas->transform());
        coins = root->AddComponent<FlyingCoinsControllerCanvas>();
        GameObject* viewObject = GameObject::Create("View", &root->transform());
        viewObject->SetActive(false);
        auto* view = viewObject->AddComponent<FlyingCoinsViewCanvas>();
        FlyingCoinsViewCanvas::CoinItem item;
        item.prefab = Content().LoadTemplate("templates/meta/FlyingCoin");
        // A fatal failure here leaves SetUp early, and the test framework then skips the test
        // body, so no test runs on a controller that was not initialized.
        ASSERT_TRUE(item.prefab);
        // The list is filled before Initialize. Ten is also the pool size that the first test
        // still finds after a burst of 8.
        item.quantity = 10;
        view->coins.push_back(item);
        coins->EventCoinSpawn.Subscribe([this] { ++spawned; });
        coins->EventCoinCollect.Subscribe([this] { ++collected; });
        coins->Initialize();
        Frames(1);
    }

    FlyingCoinsControllerCanvas* coins = nullptr;
    int spawned = 0;
    int collected = 0;
};

TEST_F(FlyingCoinsTest, EveryCoinLandsBetween07And11SecondsAndTheBurstCompletesOnce)
{
    int completions = 0;
    coins->SpawnCoins(8, {0, 0, 0}, {100, 200, 0}).OnComplete([&] { ++completions; });
    EXPECT_EQ(completions, 0) << "never inside SpawnCoins";
    EXPECT_EQ(CountSound("CoinsStart"), 1);
    Frames(1);
    EXPECT_EQ(spawned, 8);
    // The frame already run counts too: it and these 0.68 s must stay under 0.7 s together, which
    // leaves 0.02 s for that frame. The next wait brings the total to at least 1.13 s, past the
    // latest landing.
    Seconds(0.68f);
    EXPECT_EQ(collected, 0) << "no coin before 0.7 s";
    EXPECT_EQ(CountSound("CoinsFly"), 1);
    Seconds(0.45f);
    EXPECT_EQ(collected, 8) << "every coin by 1.1 s";
    EXPECT_EQ(completions, 1);
    Seconds(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(coins->CoinsInFlight(), 0);
    EXPECT_EQ(coins->PoolSize(), 10);
}

// The fault: a burst of no coins must not leave its caller waiting for ever.
TEST_F(FlyingCoinsTest, ABurstOfNoCoinsCompletesOnTheNextFrame)
{
    // Zero and a negative amount take the same path. Both run on one controller, so the second
    // case also shows that the first left nothing behind that blocks it.
    for (int amount : {0, -3})
    {
        SCOPED_TRACE(amount);
        int completions = 0;
        coins->SpawnCoins(amount, {0, 0, 0}, {10, 10, 0}).OnComplete([&] { ++completions; });
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
        Frames(3);
        EXPECT_EQ(completions, 1);
    }
}

// The fault: overlapping bursts each keep their own completion.
TEST_F(FlyingCoinsTest, OverlappingBurstsEachCompleteOnceWhenTheirOwnCoinsLand)
{
    int first = 0;
    int second = 0;
    coins->SpawnCoins(6, {0, 0, 0}, {100, 0, 0}).OnComplete([&] { ++first; });
    Seconds(0.5f);
    coins->SpawnCoins(4, {0, 0, 0}, {100, 0, 0}).OnComplete([&] { ++second; });
    // The first burst is now 1.15 s old, past its 1.1 s limit, while the second is 0.65 s old,
    // short of the earliest landing at 0.7 s. A completion shared between bursts would break one
    // of the two checks.
    Seconds(0.65f);
    EXPECT_EQ(first, 1) << "the first burst landed at 1.1 s at the latest";
    EXPECT_EQ(second, 0) << "the second burst started 0.5 s later";
    Seconds(0.5f);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(collected, 10);
    EXPECT_EQ(coins->PendingBursts(), 0);
}

TEST_F(FlyingCoinsTest, MoreCoinsThanThePoolHoldsGrowItAndTheExtraCoinsStay)
{
    int completions = 0;
    // The pool starts with 10 coins. Its size is read before any frame runs, so the 15 extra coins
    // must be created inside SpawnCoins itself.
    coins->SpawnCoins(25, {0, 0, 0}, {50, 50, 0}).OnComplete([&] { ++completions; });
    EXPECT_EQ(coins->PoolSize(), 25);
    Seconds(1.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(collected, 25);
    coins->SpawnCoins(20, {0, 0, 0}, {50, 50, 0});
    EXPECT_EQ(coins->PoolSize(), 25) << "freed coins are reused";
}

TEST_F(FlyingCoinsTest, CoinsFlyAtTimeScaleZeroWhileTheFlySoundWaits)
{
    platform::Time::SetTimeScale(0.0f);
    int completions = 0;
    coins->SpawnCoins(5, {0, 0, 0}, {40, 40, 0}).OnComplete([&] { ++completions; });
    // Coins move on unscaled time, so the burst ends as usual. The fly sound's delay follows
    // scaled time and stands still, and it plays after the scale returns to 1 even though its
    // coins have already landed.
    Seconds(1.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(CountSound("CoinsFly"), 0);
    platform::Time::SetTimeScale(1.0f);
    Seconds(0.6f);
    EXPECT_EQ(CountSound("CoinsFly"), 1);
}

TEST_F(FlyingCoinsTest, ACompletionMayStartTheNextBurst)
{
    int chained = 0;
    // The second burst is registered while the controller is still reporting the first, so its
    // record of bursts must tolerate being changed from a callback. The 3 coins land by 1.1 s and
    // the empty burst needs one more frame, which fits in the 1.2 s wait.
    coins->SpawnCoins(3, {0, 0, 0}, {40, 40, 0}).OnComplete([&] {
        coins->SpawnCoins(0, {0, 0, 0}, {0, 0, 0}).OnComplete([&] { ++chained; });
    });
    Seconds(1.2f);
    EXPECT_EQ(chained, 1);
}

TEST_F(FlyingCoinsTest, CoinsEndAtTheTargetAndVanish)
{
    coins->SpawnCoins(1, {10, 20, 0}, {300, 400, 0});
    std::vector<FlyingCoinCanvas*> all = coins->gameObject().GetComponentsInChildren<FlyingCoinCanvas>(true);
    FlyingCoinCanvas* flying = nullptr;
    for (auto* c : all)
        if (!c->IsFree)
            flying = c;
    ASSERT_NE(flying, nullptr);
    // Stepping single frames stops the test as soon as the coin finishes or is freed, so position
    // and scale are read before another burst could reuse it.
    while (flying->CurrentState != FlyingCoinCanvas::State::Finish && !flying->IsFree)
        Frames(1);
    EXPECT_NEAR(flying->transform().position().x, 300.0f, 0.01f);
    EXPECT_NEAR(flying->transform().position().y, 400.0f, 0.01f);
    EXPECT_FLOAT_EQ(flying->transform().localScale().x, 0.0f);
}

using CountersTest = MetaTest;

TEST_F(CountersTest, CashBarCountsInRealTimeAndIgnoresTheSameTarget)
{
    GameObject* object = GameObject::Create("CashBar");
    auto* text = object->AddComponent<platform::Text>();
    auto* bar = object->AddComponent<CashBarCanvas>();
    bar->Text = text;
    bar->animateSpeed = 5.0f;
    bar->SetValue(100);
    EXPECT_EQ(text->GetText(), "100");
    // A gap this small is closed in one frame instead of being counted. The text shows whole
    // numbers, so 100.4 still reads 100.
    bar->SetUpdateValueTo(100.4f);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->DisplayValue(), 100.4f) << "0.4 away snaps on the first frame";
    EXPECT_EQ(text->GetText(), "100");

    platform::Time::SetTimeScale(0.0f);
    bar->SetUpdateValueTo(200.0f);
    Frames(5);
    const float midway = bar->DisplayValue();
    EXPECT_GT(midway, 100.4f);
    EXPECT_LT(midway, 200.0f);
    // Near 200, neighbouring float values are about 0.000015 apart, so this sum rounds back to
    // exactly 200.
    bar->SetUpdateValueTo(200.0f + 1e-6f); // the same target: the count goes on
    EXPECT_TRUE(bar->IsAnimate());
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(bar->DisplayValue(), 200.0f);
    EXPECT_EQ(text->GetText(), "200");
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(CountersTest, CoinsPanelNeverShowsANegativeRewardAndRoundsTiesToEven)
{
    GameObject* object = GameObject::Create("Panel");
    auto* text = object->AddComponent<platform::Text>();
    auto* panel = object->AddComponent<CoinsPanel>();
    panel->TextRewardValue = text;
    // RewardValue gives the clamped and rounded target at once, while the text needs time to reach
    // it; hence the wait before the text is read. Ties go to the even neighbour: 12.5 gives 12 and
    // 13.5 gives 14.
    panel->SetRewardValue(-5.0f);
    EXPECT_EQ(panel->RewardValue(), 0);
    panel->SetRewardValue(12.5f);
    EXPECT_EQ(panel->RewardValue(), 12);
    panel->SetRewardValue(13.5f);
    EXPECT_EQ(panel->RewardValue(), 14);
    Seconds(5.0f);
    EXPECT_EQ(text->GetText(), "14");
}

TEST_F(CountersTest, ShopCounterJumpsOrCounts)
{
    GameObject* object = GameObject::Create("Coins");
    auto* text = object->AddComponent<platform::Text>();
    auto* counter = object->AddComponent<CoinsController>();
    counter->TextCoins = text;
    // With false the text changes inside the call, so no frame is needed. With true the value
    // moves over frames and is strictly between 50 and 80 after the first.
    counter->SetValue(50, false);
    EXPECT_EQ(text->GetText(), "50");
    counter->SetValue(80, true);
    Frames(1);
    EXPECT_GT(counter->DisplayValue(), 50.0f);
    EXPECT_LT(counter->DisplayValue(), 80.0f);
    Seconds(5.0f);
    EXPECT_EQ(text->GetText(), "80");
}

} // namespace
