// The settle test: when it begins, how it counts quiet physics steps, its time limit, its two modes.
#include "../support/LevelFixture.h"

#include "gameplay/draw/LevelSettings.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/TestFailController.h"
#include "gameplay/level/WakeupItem.h"
#include "gameplay/level/WakeupItemController.h"

#include "actors/base/ISpeedDetectItem.h"

namespace gameplay_test
{
namespace
{

// Something that moves at a speed the test sets.
class Mover : public Behaviour, public ISpeedDetectItem
{
public:
    float speed = 0.0f;
    bool ignore = false;
    float GetVelocity() const override { return speed; }
    bool IsIgnorTestSpeed() const override { return ignore; }
};

class SettleTest : public LevelFixture
{
protected:
    DrawController* draw = nullptr;
    TestFailController* settle = nullptr;
    WakeupItemController* wakeup = nullptr;
    LevelWinController* win = nullptr;
    LevelFailController* fail = nullptr;
    Mover* mover = nullptr;

    void Build(int aLines = 2)
    {
        draw = &AddDraw(aLines);
        settle = &AddUnderStage<TestFailController>("TestFail");
        wakeup = &AddUnderStage<WakeupItemController>("Wakeup");
        win = &AddUnderStage<LevelWinController>("Win");
        fail = &AddUnderStage<LevelFailController>("Fail");
        mover = &AddUnderStage<Mover>("Mover");
    }
    void Go()
    {
        BuildStage();
        win->Initialize();
        fail->Initialize();
        settle->Activate();
        draw->Activate();
        wakeup->Activate();
        wakeup->SetAllowWakeup(true);
        Frame(); // every component starts
    }
    // One launched line as the drawing controller reports it.
    void LineLaunched()
    {
        --draw->DrawCount;
        if (draw->DrawCount == 0)
            draw->EventAllLinesCreated.Raise();
    }
    // Exactly one physics step per frame.
    void Steps(int aSteps)
    {
        for (int i = 0; i < aSteps; ++i)
        {
            const int64_t before = engine().fixedStepCount();
            while (engine().fixedStepCount() == before)
                engine().RunFrame(0.02f);
        }
    }
    bool Ended() const { return win->IsActive() || fail->IsActive(); }
};

TEST_F(SettleTest, BeginsWhenTheLastLineIsDrawnAndEndsAfterSixtyQuietSteps)
{
    Build(2);
    Go();
    LineLaunched();
    EXPECT_FALSE(settle->LevelGameplayOver()) << "one line left";
    LineLaunched();
    ASSERT_TRUE(settle->LevelGameplayOver());
    EXPECT_TRUE(settle->TestingMaxSpeed());
    EXPECT_FALSE(settle->TestWinLevel());
    EXPECT_GE(settle->WatchedCount(), 1u);

    // 59 quiet steps, then one at the threshold: the count starts again.
    Steps(59);
    EXPECT_EQ(settle->CurrentNoMoveDetectIteration(), 59);
    mover->speed = 0.1f;
    Steps(1);
    EXPECT_EQ(settle->CurrentNoMoveDetectIteration(), 0);
    mover->speed = 0.09f;
    Steps(59);
    EXPECT_FALSE(Ended());
    Steps(1);
    EXPECT_TRUE(fail->IsActive());
    EXPECT_FALSE(win->IsActive());
}

TEST_F(SettleTest, TheTimeLimitEndsALevelThatNeverSettles)
{
    Build(1);
    Go();
    mover->speed = 5.0f;
    LineLaunched();
    Steps(7 * 50 + 45); // 7.9 s
    EXPECT_FALSE(Ended());
    Steps(10);
    EXPECT_TRUE(fail->IsActive());
}

TEST_F(SettleTest, AnItemLeftOutAndAnEmptySnapshotCountAsAtRest)
{
    Build(1);
    mover->ignore = true;
    Go();
    mover->speed = 5.0f;
    LineLaunched();
    Steps(60);
    EXPECT_TRUE(fail->IsActive());
}

// The last target egg died while good eggs live: the level is won. A last line or a woken item that
// begins the test afterwards takes its snapshot but keeps win mode, and no fail restart undoes it.
TEST_F(SettleTest, AWonLevelStaysWonWhenALaterLineBeginsTheTest)
{
    Build(1);
    Go();
    settle->StartTestLevelFail();
    EXPECT_FALSE(settle->TestingMaxSpeed()) << "a fail restart does nothing before the test begins";
    settle->StartTestLevelWin();
    EXPECT_EQ(settle->WatchedCount(), 0u);
    Steps(30);
    mover->speed = 5.0f;
    LineLaunched(); // the begin step takes a snapshot
    EXPECT_TRUE(settle->TestWinLevel());
    EXPECT_GE(settle->WatchedCount(), 1u);
    settle->StartTestLevelFail();
    EXPECT_TRUE(settle->TestWinLevel());
    Steps(60);
    EXPECT_FALSE(Ended()) << "the new line still moves";
    mover->speed = 0.0f;
    Steps(60);
    EXPECT_TRUE(win->IsActive());
    EXPECT_FALSE(fail->IsActive());
}

TEST_F(SettleTest, WinModeWithAnEmptySnapshotWinsAfterSixtySteps)
{
    Build(1);
    Go();
    mover->speed = 5.0f; // not watched: the test had not begun
    settle->StartTestLevelWin();
    Steps(59);
    EXPECT_FALSE(Ended());
    Steps(1);
    EXPECT_TRUE(win->IsActive());
    EXPECT_FALSE(fail->IsActive());
}

TEST_F(SettleTest, SleepingItemsAndTheLevelSettingsDecideTheBegin)
{
    struct Case
    {
        const char* name;
        bool afterDraw;
        bool ifAllWakeuped;
        int lines;
        bool beginsAtLastLine;
        bool beginsAtWake;
    };
    const Case cases[] = {
        {"default", false, false, 1, false, true},
        {"TestLevelOverAfterDraw", true, false, 1, true, false},
        {"TestLevelOverIfAllWakeuped", false, true, 2, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build(c.lines);
        LevelSettings& s = AddUnderStage<LevelSettings>("Settings");
        s.TestLevelOverAfterDraw = c.afterDraw;
        s.TestLevelOverIfAllWakeuped = c.ifAllWakeuped;
        GameObject* itemObject = GameObject::Create("Item", &stage->transform());
        itemObject->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* item = itemObject->AddComponent<WakeupItem>();
        Go();
        ASSERT_EQ(wakeup->GetSleepingItemCount(), 1);
        LineLaunched();
        EXPECT_EQ(settle->LevelGameplayOver(), c.beginsAtLastLine);
        item->Wakeup(true);
        EXPECT_EQ(wakeup->GetSleepingItemCount(), 0);
        Frame(); // the body is released on the next frame, and only then the controller hears of it
        EXPECT_EQ(settle->LevelGameplayOver(), c.beginsAtLastLine || c.beginsAtWake);
    }
}

} // namespace
} // namespace gameplay_test
