// Paid ink on the win road: leaving the win screen saves the ink left in the HUD's meter, and the last
// level of a free-ink block plays the refill overlay (with the next level's budget) before the next level
// loads; without the overlay the road still goes on.
#include "../support/WinScreenFixture.h"

#include "shell/presets/GameData.h"
#include "shell/presets/InkLenghtPreset.h"

using namespace metatest;

namespace
{

class InkRoadTest : public WinScreenTest
{
protected:
    void SetUp() override
    {
        WinScreenTest::SetUp();
        data->config.ShowPaidInk = 1;
        gameData = platform::GameObject::Create("GameData")->AddComponent<GameData>();
        gameData->InkLengthPreset->Initialize({"1-200", "11-140"});
        WinScreenLinks& links = WinScreenLinks::Current();
        links.CurInkLength = [this] { return inkLeft; };
        links.ShowInkRefill = [this](float aInk, std::function<void()> aOnComplete) {
            refills.push_back(aInk);
            loadsAtRefill = loads.size();
            refillDone = std::move(aOnComplete);
        };
    }

    void WinAndNext(int aNumber)
    {
        MakeScreen();
        WinLevel(aNumber);
        SaveBoxLoader::Update([](SaveBox& aBox) { aBox.currentInkLenght = 999.0f; });
        screen->Show();
        Seconds(2.0f); // the Next button is held back 1.5 s in paid-ink mode
        screen->OnButtonNext();
        Seconds(3.0f); // the coins land, the transition covers
    }

    GameData* gameData = nullptr;
    float inkLeft = 37.5f;
    std::vector<float> refills;
    size_t loadsAtRefill = 0;
    std::function<void()> refillDone;
};

TEST_F(InkRoadTest, TheLastLevelOfABlockRefillsWithTheNextLevelsBudgetBeforeTheLoad)
{
    WinAndNext(10);
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 37.5f) << "the ink left is saved on leaving";
    ASSERT_EQ(refills.size(), 1u);
    EXPECT_FLOAT_EQ(refills[0], 140.0f) << "level 11's band";
    EXPECT_EQ(loadsAtRefill, 0u) << "the overlay plays before the next level loads";
    EXPECT_TRUE(loads.empty());
    refillDone();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], 10);
    EXPECT_FALSE(screen->HasLoadLevel);
}

TEST_F(InkRoadTest, OtherLevelsSaveTheInkAndLoadAtOnceAndPaidInkOffTouchesNeither)
{
    WinAndNext(7);
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 37.5f);
    EXPECT_TRUE(refills.empty());
    EXPECT_EQ(loads.size(), 1u);

    data->config.ShowPaidInk = 0;
    loads.clear();
    WinAndNext(10);
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 999.0f);
    EXPECT_TRUE(refills.empty());
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(InkRoadTest, WithoutTheOverlayOrTheMeterTheNextLevelStillLoads)
{
    WinScreenLinks::Current().ShowInkRefill = nullptr;
    WinScreenLinks::Current().CurInkLength = nullptr;
    WinAndNext(5);
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 999.0f) << "no meter: the saved ink stays";
    EXPECT_EQ(loads.size(), 1u);
}

} // namespace
