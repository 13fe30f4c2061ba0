// The ball-level win screen: the roller rule, the income paid and the level raised when Next or an earned
// claim decides it, a late answer that pays nothing, a level that earned nothing still leaving, and the
// roller handed this level's income.
#include "../support/WinScreenFixture.h"

#include "gameplay/shooting/BallLevelEdges.h"
#include "meta/win/DebriefingBonusController.h"
#include "meta/win/RollerEnlargerController.h"
#include "shell/registry/ManagerControllers.h"

using namespace metatest;
using platform::GameObject;

namespace
{

// Plays the end of a ball level on the real win and roller screens, over a save with level index
// 10 and 100 coins. A test earns an income, shows the screen and decides with Next or an ad claim.
// The decision writes coins and level to the save at once; after that the coins fly, the
// transition covers and the next level loads, which adds an entry to loads. That is why the tests
// read the save right after the press and again once everything has settled.
class BallWinScreenTest : public WinScreenTest
{
protected:
    void SetUp() override
    {
        WinScreenTest::SetUp();
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        Flintbox::MarkInitialized(std::move(services));
        GameObject* roller = platform::Instantiate(Content().LoadTemplate("templates/meta/RollerScreen"), &UiRoot());
        ASSERT_NE(roller, nullptr);
        // The local object hides the member of the same name, so the member has to be reached
        // through this.
        this->roller = roller->GetComponent<RollerEnlargerController>();
        roller->GetComponentInChildren<FlyingCoinsControllerCanvas>(true)->Initialize();
        this->roller->Initialize();
        GameObject* root = platform::Instantiate(Content().LoadTemplate("templates/meta/BallWinScreen"), &UiRoot());
        ASSERT_NE(root, nullptr);
        bonus = root->GetComponent<DebriefingBonusController>();
        // The coins controller is initialised before the screen that uses it, as on the roller
        // above; true also finds it on an inactive child.
        root->GetComponentInChildren<FlyingCoinsControllerCanvas>(true)->Initialize();
        bonus->Initialize();
        bonus->Roller = this->roller;
        SaveBoxLoader::Update([](SaveBox& aBox) {
            aBox.levelIndex = 10; // ball level 11 just won; the win edge left the index alone
            aBox.coins = 100;
        });
        Frames(1);
    }

    // The level's income counter with aKills kills (20, 40, 60, ...).
    void Earn(int aKills)
    {
        GameObject* stage = GameObject::Create("Stage");
        auto* income = GameObject::Create("Income", &stage->transform())->AddComponent<BallLevelsIncomeController>();
        stage->AddComponent<ManagerControllers>();
        income->Activate();
        // With aKills at 0 the counter exists but holds no income, the case of a level that earned
        // nothing.
        for (int i = 0; i < aKills; ++i)
            income->ShowPopup({0, 0, 0});
    }

    DebriefingBonusController* bonus = nullptr;
    RollerEnlargerController* roller = nullptr;
};

TEST(BallWinRollerRule, TheRollerFollowsShowRollerAndStepRoller)
{
    struct Case
    {
        int show, step;
        std::vector<int> levels;
    };
    // show is the first level with the roller and step the distance to the next: 3 and 2 pick 3,
    // 5, 7 and 9. A step of 0 leaves only the first level, and a show of 0 means no roller,
    // whatever the step.
    for (const Case& c : {Case{0, 0, {}}, Case{0, 2, {}}, Case{3, 2, {3, 5, 7, 9}}, Case{3, 0, {3}}, Case{1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}})
    {
        std::vector<int> picked;
        for (int n = 1; n <= 10; ++n)
            if (DebriefingBonusController::UseRoller(n, c.show, c.step))
                picked.push_back(n);
        EXPECT_EQ(picked, c.levels) << "ShowRoller " << c.show << ", StepRoller " << c.step;
    }
}

TEST_F(BallWinScreenTest, NextPaysTheIncomeAndRaisesTheLevelAtThePressAndLeavesOnce)
{
    Earn(3); // 20 + 40 + 60
    bonus->Show();
    Frames(2);
    EXPECT_EQ(bonus->DefaultReward(), 120);
    EXPECT_EQ(bonus->TextLevel->GetText(), "level 11");
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 10) << "nothing is written before the player decides";
    Seconds(0.6f);
    ASSERT_TRUE(bonus->ButtonNext->activeSelf());
    bonus->OnButtonNext();
    // The second press comes before any frame has run; paid twice, the save would hold 340 instead
    // of 100 + 120 = 220.
    bonus->OnButtonNext();
    SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.coins, 220) << "written at the press";
    EXPECT_EQ(box.levelIndex, 11);
    Seconds(3.0f);
    Settle();
    box = SaveBoxLoader::Load();
    EXPECT_EQ(box.coins, 220) << "paid once";
    // Each entry is the level index found in the save when loading begins, so 11 shows that the
    // level was raised before the load, and the single entry that the screen left once.
    EXPECT_EQ(loads, std::vector<int>{11});
}

TEST_F(BallWinScreenTest, AnEarnedClaimPaysDoubleAtTheAnswerAndALateAnswerPaysNothing)
{
    Earn(2); // 60
    bonus->Show();
    Frames(2);
    bonus->OnButtonClaim();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    ads->AnswerRewarded(true);
    // 100 + 2 * 60 = 220.
    EXPECT_EQ(SaveBoxLoader::Load().coins, 220) << "60 doubled, written at the answer";
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 11);
    EXPECT_EQ(bonus->CoinsPanel->RewardValue(), 120);
    Seconds(5.0f);
    Settle();
    EXPECT_EQ(loads.size(), 1u);

    // The next show: a claim, the fallback, then Next; the ad's answer comes after and pays nothing.
    loads.clear();
    bonus->Show();
    Frames(2);
    bonus->OnButtonClaim();
    // The ad stays unanswered past the fallback's delay.
    Seconds(2.1f);
    EXPECT_TRUE(bonus->ButtonNext->activeSelf()) << "the fallback gives the buttons back";
    bonus->OnButtonNext();
    // Read after Next has paid, so the comparison below can only differ by what the late answer
    // adds.
    const int coins = SaveBoxLoader::Load().coins;
    ads->AnswerRewarded(true);
    Seconds(5.0f);
    Settle();
    EXPECT_EQ(SaveBoxLoader::Load().coins, coins) << "the late answer changed nothing";
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(BallWinScreenTest, ALevelThatEarnedNothingStillLeaves)
{
    Earn(0);
    bonus->Show();
    Frames(2);
    // Called directly, so the test need not wait for the button to appear.
    bonus->OnButtonNext();
    Seconds(2.0f);
    Settle();
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 11);
    EXPECT_EQ(loads, std::vector<int>{11}) << "a burst of no coins completes, so the screen goes on";
}

TEST_F(BallWinScreenTest, TheRollerIsHandedThisLevelsIncome)
{
    // The save's index 10 means level 11 was played, the first level on which this setting picks
    // the roller.
    data->config.ShowRoller = 11;
    Earn(1); // this level: 20; the screen's own layout never ran, so its kept base is the default 50
    bonus->Show();
    Frames(2);
    EXPECT_TRUE(bonus->UsedRoller());
    EXPECT_FALSE(bonus->Shown()) << "the own layout is not shown";
    roller->OnButtonNext();
    // 100 + 20 = 120; the default base of 50 would have given 150.
    EXPECT_EQ(SaveBoxLoader::Load().coins, 120) << "the roller pays this level's 20";
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 11);
}

} // namespace
