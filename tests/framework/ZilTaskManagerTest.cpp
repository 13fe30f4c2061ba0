/*
 * Drives step queues frame by frame and checks in a log string which step ran in which frame. A
 * manager runs one step per frame, and finishing takes a further frame of its own. In auto mode
 * the shared manager scenario runs it, in manual mode its owner calls Execute. Steps write to the
 * fixture's log and to test locals by reference, so their frames must run inside the test body.
 */
#include "FrameFixture.h"

#include "framework/ZilTaskManager.h"

#include "platform/core/Time.h"

#include <string>

namespace
{

class ZilTaskManagerTest : public FrameFixture
{
protected:
    void Frames(int aCount, float aDelta = 0.1f)
    {
        for (int i = 0; i < aCount; ++i)
            Frame(aDelta);
    }
    std::string log;
};

TEST_F(ZilTaskManagerTest, RunOnceStepsTakeAFrameEachAndCompletionFollows)
{
    auto manager = ZilTaskManager::Do(false);
    int finished = 0;
    manager->EventFinished.Subscribe([&](ZilTaskManager&) { log += "finished "; });
    manager->InstantTask([&] { log += "a "; }).InstantTask([&] { log += "b "; }).OnComplete([&] {
        ++finished;
        log += "complete";
    });
    // Two steps were added but the count is 1, so it is not the number of steps still to run.
    EXPECT_EQ(manager->TaskCount(), 1);
    Frame(0.1f);
    EXPECT_EQ(log, "a ");
    Frame(0.1f);
    EXPECT_EQ(log, "a b ");
    // Both steps are done after two frames. The third one finishes the manager, raising the event
    // before the OnComplete callback, and later frames must not repeat either.
    Frame(0.1f);
    EXPECT_EQ(log, "a b finished complete");
    EXPECT_FALSE(manager->IsStarted);
    Frames(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(ZilTaskManagerTest, ZeroDelayCompletesInItsFirstFrameAndWaitsShareTheAccumulator)
{
    auto manager = ZilTaskManager::Do(false);
    // Six frames in turn: the zero wait, "after0", three frames that add up to 0.1, 0.2 and 0.3
    // for the second wait, then "after25".
    manager->Delay(0.0f).InstantTask([&] { log += "after0 "; }).Delay(0.25f).InstantTask([&] { log += "after25"; });
    Frame(0.1f); // the zero wait
    Frame(0.1f);
    EXPECT_EQ(log, "after0 ");
    Frames(2);
    EXPECT_EQ(log, "after0 ");
    Frame(0.1f); // 0.3 >= 0.25
    Frame(0.1f);
    EXPECT_EQ(log, "after0 after25");
}

TEST_F(ZilTaskManagerTest, UrgentStepRunsRightAfterTheCurrentOne)
{
    auto manager = ZilTaskManager::Do(false);
    int polls = 0;
    // Returning false keeps a step current for the next frame, true lets the queue move on. The
    // poll therefore takes two frames, and the urgent step goes ahead of the one queued earlier.
    manager->Task([&] {
        log += "poll ";
        return ++polls == 2;
    });
    manager->InstantTask([&] { log += "queued "; });
    Frame(0.1f);
    manager->UrgentInstantTask([&] { log += "urgent "; });
    Frames(3);
    EXPECT_EQ(log, "poll poll urgent queued ");
}

// The true argument takes x out of the repetition: it runs in the first round only. Seven frames
// give A, x, B, then A, B twice, and a cycled manager does not finish.
TEST_F(ZilTaskManagerTest, CycledQueueRepeatsExceptStepsThatIgnoreCycling)
{
    auto manager = ZilTaskManager::Do(true);
    manager->InstantTask([&] { log += "A"; }).InstantTask([&] { log += "x"; }, true).InstantTask([&] {
        log += "B";
    });
    Frames(7);
    EXPECT_EQ(log, "AxBABAB");
    EXPECT_TRUE(manager->IsStarted);
}

TEST_F(ZilTaskManagerTest, RestartAfterFinishingRunsOncePerFrame)
{
    auto manager = ZilTaskManager::Do(false);
    manager->InstantTask([&] { log += "1"; });
    Frames(3);
    EXPECT_FALSE(manager->IsStarted);
    manager->InstantTask([&] { log += "2"; }).InstantTask([&] { log += "3"; });
    // Adding a step to a finished manager starts it again. It must be listed once: a second entry
    // would run two steps in one frame and log "123" too early.
    EXPECT_EQ(ZilTaskManagerScenario::Instance().ManagerCount(), 1);
    Frame(0.1f);
    EXPECT_EQ(log, "12");
    Frame(0.1f);
    EXPECT_EQ(log, "123");
}

TEST_F(ZilTaskManagerTest, KillTakesAnAutoManagerOffTheScenario)
{
    auto manager = ZilTaskManager::Do(true);
    // A step that returns false would hold the manager forever, so only Kill can end it here. It
    // empties the queue as well as taking the manager off the list.
    manager->Task([] { return false; }).InstantTask([] {});
    EXPECT_TRUE(ZilTaskManagerScenario::Instance().Contains(manager.get()));
    manager->Kill();
    EXPECT_FALSE(ZilTaskManagerScenario::Instance().Contains(manager.get()));
    EXPECT_EQ(manager->TaskCount(), 0);
    EXPECT_FALSE(manager->IsStarted);
}

TEST_F(ZilTaskManagerTest, OnCompleteSetTwiceKeepsTheSecondAndRunsOnce)
{
    auto manager = ZilTaskManager::Do(false);
    manager->InstantTask([] {}).OnComplete([&] { log += "first"; }).OnComplete([&] { log += "second"; });
    Frames(4);
    EXPECT_EQ(log, "second");
}

TEST_F(ZilTaskManagerTest, PausedTimeDoesNotCountTowardsAWait)
{
    auto manager = ZilTaskManager::Do(false);
    manager->Delay(0.35f).InstantTask([&] { log += "done"; });
    // Two frames count 0.2 s, and the ten paused ones add nothing. The next two bring 0.3 and 0.4,
    // which passes 0.35, and the step itself needs one more frame.
    Frames(2);
    manager->IsPaused = true;
    Frames(10);
    manager->IsPaused = false;
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(log, "");
    Frame(0.1f);
    EXPECT_EQ(log, "done");
}

TEST_F(ZilTaskManagerTest, BreakFromInsideTheRunningStepAndArguments)
{
    auto manager = ZilTaskManager::Do(false);
    // The step captures a plain pointer, so the manager's own queue holds no owning reference to
    // the manager.
    ZilTaskManager* raw = manager.get();
    manager->Task([raw] {
        // Break ends the step even though it returns false, which would otherwise repeat it.
        raw->Break();
        return false;
    });
    manager->InstantTask<std::string, int>([&](std::string aText, int aCount) { log += aText + std::to_string(aCount); },
                                           "n", 5);
    Frames(3);
    EXPECT_EQ(log, "n5");
}

TEST_F(ZilTaskManagerTest, ManualModeIsDrivenByItsOwner)
{
    auto manager = ZilTaskManager::Do(false);
    manager->SetUpdateMode(UpdateMode::Manual);
    manager->InstantTask([&] { log += "m"; });
    EXPECT_FALSE(ZilTaskManagerScenario::Instance().Contains(manager.get()));
    Frames(3);
    EXPECT_EQ(log, "");
    // One call by the owner does the work of one frame. Returning to Auto below puts the manager
    // back on the scenario.
    manager->Execute();
    EXPECT_EQ(log, "m");
    manager->SetUpdateMode(UpdateMode::Auto);
    EXPECT_TRUE(ZilTaskManagerScenario::Instance().Contains(manager.get()));
}

TEST_F(ZilTaskManagerTest, KillAllStopsEveryManager)
{
    auto first = ZilTaskManager::Do(true);
    auto second = ZilTaskManager::Do(true);
    first->Task([] { return false; });
    second->Task([] { return false; });
    ZilTaskManagerScenario::Instance().KillAll();
    EXPECT_EQ(ZilTaskManagerScenario::Instance().ManagerCount(), 0);
    EXPECT_FALSE(first->IsStarted);
}

} // namespace
