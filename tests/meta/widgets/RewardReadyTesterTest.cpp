// The ad-ready tester and the ad button that shows only while an ad is ready.
#include "KitStatics.h"
#include "../support/MetaFixture.h"

#include "meta/widgets/ButtonShowOnCondition.h"
#include "meta/widgets/RewardReadyTester.h"

using namespace metatest;
using platform::GameObject;

namespace
{

// Exercises two widgets that poll whether a rewarded ad is ready and show or hide their objects by
// the answer. The tests set the kit's state and the ads double's flag, start the poll, let time
// pass and read visibility. The tester checks once at the start and then every second of real
// time, while the ad button's poll follows game time. Until the kit is ready, a check leaves
// visibility as it was.
class RewardReadyTesterTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        GameObject* object = GameObject::Create("Tester");
        tester = object->AddComponent<RewardReadyTester>();
        part = GameObject::Create("AdIcon");
        tester->ObjectsShowHide = {part, nullptr}; // empty slots are skipped
    }
    RewardReadyTester* tester = nullptr;
    GameObject* part = nullptr;
};

TEST_F(RewardReadyTesterTest, PollTable)
{
    // kit ready?, ad ready?, debug switch, debug answer, visible before -> visible after the check
    struct Row
    {
        const char* what;
        bool kitReady;
        bool adReady;
        bool useDebug;
        bool debugReady;
        bool before;
        bool after;
    };
    const Row rows[] = {
        {"ready", true, true, false, false, false, true},
        {"not ready", true, false, false, false, true, false},
        {"kit not ready keeps shown", false, false, false, false, true, true},
        {"kit not ready keeps hidden", false, true, false, false, false, false},
        {"debug false hides a ready ad", true, true, true, false, true, false},
        {"debug true", true, false, true, true, false, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The kit facade is static, so a KitReady from an earlier row would otherwise carry over
        // into the rows that need the kit not ready.
        ResetKitFacade();
        if (row.kitReady)
            KitReady();
        ads->rewardedReady = row.adReady;
        tester->UseDebugCheck = row.useDebug;
        tester->DebugRewardIsReady = row.debugReady;
        // Where the check has to act, the row starts from the opposite visibility, so a check that
        // did nothing would fail.
        part->SetActive(row.before);
        tester->StartTest();
        // No frame runs in between: the first check happens inside StartTest.
        EXPECT_EQ(part->activeSelf(), row.after);
        tester->StopTest();
    }
}

TEST_F(RewardReadyTesterTest, PollsEverySecondOfRealTimeWithOnePendingCheck)
{
    KitReady();
    ads->rewardedReady = false;
    tester->StartTest();
    // A second start must not leave two routines polling side by side.
    tester->StartTest();
    EXPECT_EQ(tester->RunningRoutineCount(), 1);
    EXPECT_FALSE(part->activeSelf());
    platform::Time::SetTimeScale(0.0f);
    ads->rewardedReady = true;
    Seconds(0.5f);
    EXPECT_FALSE(part->activeSelf());
    // 0.5 and 0.6 make 1.1 seconds since the first check, just past the next one at 1 second.
    Seconds(0.6f);
    EXPECT_TRUE(part->activeSelf()) << "polling goes on at time scale 0";
    platform::Time::SetTimeScale(1.0f);
    tester->StopTest();
    ads->rewardedReady = false;
    // Long enough for further checks; with the ad no longer ready, a poll still alive would hide
    // the part.
    Seconds(2.0f);
    EXPECT_TRUE(part->activeSelf()) << "stopped: the objects keep their visibility";
}

TEST_F(RewardReadyTesterTest, StopWorkingShowsAtOnceAndEndsThePollWithoutHiding)
{
    KitReady();
    ads->rewardedReady = false;
    tester->StartTest();
    tester->StopWorking(true);
    EXPECT_TRUE(part->activeSelf());
    // Passes the moment of the next check, which would hide the part again because the ad is not
    // ready.
    Seconds(1.1f);
    EXPECT_TRUE(part->activeSelf());
    EXPECT_EQ(tester->RunningRoutineCount(), 0);
}

TEST_F(RewardReadyTesterTest, ShowFalseStopsAndHidesTheTester)
{
    KitReady();
    tester->Show(true);
    EXPECT_TRUE(tester->IsPolling());
    tester->Show(false);
    EXPECT_FALSE(tester->gameObject().activeSelf());
    EXPECT_FALSE(tester->IsPolling());
}

TEST_F(RewardReadyTesterTest, AdButtonWithDebugFalseStaysHiddenAndPollsInGameTime)
{
    GameObject* object = GameObject::Create("AdButton");
    // The object is off while its parts are added and wired, so switching it on below starts the
    // button with its fields already set.
    object->SetActive(false);
    auto* image = object->AddComponent<platform::Image>();
    auto* button = object->AddComponent<ButtonShowOnCondition>();
    GameObject* label = GameObject::Create("Label");
    button->imageButton = image;
    button->ObjectsShowHide = {label};
    button->UseDebugCheck = true;
    button->DebugRewardIsReady = false;
    object->SetActive(true);
    // The image is hidden through its enabled flag, the listed objects through their active state,
    // so both are checked.
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(label->activeSelf());
    Seconds(3.0f);
    EXPECT_FALSE(label->activeSelf());

    // From here the answer comes from the kit, which is ready with an ad, so only the stopped
    // clock can keep the label hidden.
    button->UseDebugCheck = false;
    KitReady();
    ads->rewardedReady = true;
    platform::Time::SetTimeScale(0.0f);
    Seconds(2.0f);
    EXPECT_FALSE(label->activeSelf()) << "game time: the poll waits at time scale 0";
    platform::Time::SetTimeScale(1.0f);
    // Just over one interval of game time, enough for the waiting check to run.
    Seconds(1.1f);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_TRUE(image->enabled());
}

TEST_F(RewardReadyTesterTest, AdButtonBeforeTheKitKeepsItsState)
{
    GameObject* object = GameObject::Create("AdButton");
    object->SetActive(false);
    auto* image = object->AddComponent<platform::Image>();
    auto* button = object->AddComponent<ButtonShowOnCondition>();
    GameObject* label = GameObject::Create("Label");
    button->imageButton = image;
    button->ObjectsShowHide = {label};
    object->SetActive(true);
    // KitReady is not called in this test, so the checks in these two seconds have no answer to
    // act on.
    Seconds(2.0f);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_TRUE(image->enabled());
}

} // namespace
