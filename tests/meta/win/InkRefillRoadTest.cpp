// Paid ink on the win road: leaving the win screen saves the ink left in the HUD's meter, and the last
// level of a free-ink block plays the refill overlay (with the next level's budget) before the next level
// loads; without the overlay the road still goes on.
#include "../support/WinScreenFixture.h"

#include "gameplay/GameplayComponents.h"
#include "gameplay/ink/InklRefillController.h"
#include "shell/timing/PauseStack.h"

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
        hud->inkLeft = 37.5f;
        // The overlay from its content template, beside the HUD in the boot scene's UIManager.
        RegisterGameplayComponents(registry);
        platform::GameObject* overlay =
            platform::Instantiate(Content().LoadTemplate("templates/gameplay/InkRefill"), &manager->transform());
        ASSERT_NE(overlay, nullptr);
        refill = overlay->GetComponent<InklRefillController>();
        ASSERT_NE(refill, nullptr);
        manager->Initialize();
        InklRefillController::CountShowed = 0;
    }

    void TearDown() override
    {
        InklRefillController::CountShowed = 0;
        WinScreenTest::TearDown();
    }

    void WinAndNext(int aNumber)
    {
        MakeScreen();
        WinLevel(aNumber);
        SaveBoxLoader::Update([](SaveBox& aBox) { aBox.currentInkLenght = 999.0f; });
        screen->Show();
        Seconds(2.0f); // the Next button is held back 1.5 s in paid-ink mode
        screen->OnButtonNext();
        Seconds(3.0f); // the coins land, the transition covers, the overlay starts
        loadsAtRefill = loads.size();
    }

    // The overlay plays to its end and hides; what it was given is the budget it saved.
    void RefillDone()
    {
        Seconds(6.0f);
        refills.push_back(SaveBoxLoader::Load().allInkLenght);
        Settle();
    }

    GameData* gameData = nullptr;
    InklRefillController* refill = nullptr;
    std::vector<float> refills;
    size_t loadsAtRefill = 0;
};

TEST_F(InkRoadTest, TheLastLevelOfABlockRefillsWithTheNextLevelsBudgetBeforeTheLoad)
{
    WinAndNext(10);
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 37.5f) << "the ink left is saved on leaving";
    EXPECT_EQ(InklRefillController::CountShowed, 1) << "the overlay plays";
    EXPECT_EQ(loadsAtRefill, 0u) << "the overlay plays before the next level loads";
    EXPECT_TRUE(loads.empty());
    RefillDone();
    ASSERT_EQ(refills.size(), 1u);
    EXPECT_FLOAT_EQ(refills[0], 140.0f) << "level 11's band";
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], 10);
    EXPECT_FALSE(screen->HasLoadLevel);
}

TEST_F(InkRoadTest, OtherLevelsSaveTheInkAndLoadAtOnceAndPaidInkOffTouchesNeither)
{
    WinAndNext(7);
    Settle();
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 37.5f);
    EXPECT_EQ(InklRefillController::CountShowed, 0);
    EXPECT_EQ(loads.size(), 1u);

    data->config.ShowPaidInk = 0;
    loads.clear();
    WinAndNext(10);
    Settle();
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 999.0f);
    EXPECT_EQ(InklRefillController::CountShowed, 0);
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(InkRoadTest, WithoutTheOverlayOrTheMeterTheNextLevelStillLoads)
{
    platform::Object::Destroy(&refill->gameObject());
    platform::Object::Destroy(&hud->gameObject());
    Frames(1);
    WinAndNext(5);
    Settle();
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 999.0f) << "no meter: the saved ink stays";
    EXPECT_EQ(loads.size(), 1u);
}

} // namespace
