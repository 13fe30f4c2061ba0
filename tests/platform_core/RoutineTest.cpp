/*
 * Tests coroutines that a behaviour runs: when each kind of wait resumes, how nested routines hand
 * control back, and what ends a routine early. StartRoutine runs the body up to its first wait,
 * and Frame then drives it from wait to wait. The routines report through pointers to locals of
 * the test, so those locals must outlive the routine's last step. Guards inside the coroutine
 * frames count destructor runs, which shows that stopping a routine also releases what it holds.
 */
#include "CoreFixture.h"

#include "platform/core/Routine.h"

#include <stdexcept>
#include <utility>

namespace coretest
{
namespace
{

struct Host : Behaviour
{
};

class RoutineTest : public CoreTest
{
protected:
    Host* host = nullptr;
    void SetUp() override { host = engine.CreateGameObject("Host")->AddComponent<Host>(); }
};

// The parameters are copied into the coroutine frame, but the log is copied as a pointer only and
// must stay alive across the wait.
Routine Waits(std::vector<std::string>* aLog, float aSeconds, bool aReal)
{
    aLog->push_back("start");
    if (aReal)
        co_await Wait::RealSeconds(aSeconds);
    else
        co_await Wait::Seconds(aSeconds);
    aLog->push_back("done");
}

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait)
{
    std::vector<std::string> log;
    host->StartRoutine(Waits(&log, 0.0f, false));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "done"})) << "a zero wait ends on the next frame";
}

TEST_F(RoutineTest, ScaledAndRealWaitsAcrossATimeScaleChange)
{
    std::vector<std::string> scaled, real;
    host->StartRoutine(Waits(&scaled, 1.0f, false));
    host->StartRoutine(Waits(&real, 1.0f, true));
    engine.SetTimeScale(0.5f);
    // 10 frames of 0.1 s real: game time 0.5 s, real time 1.0 s.
    for (int i = 0; i < 9; ++i)
        Frame(0.1f);
    // After nine frames 0.9 s of real time have passed, so the log still holds just "start".
    EXPECT_EQ(real.size(), 1u);
    Frame(0.1f);
    EXPECT_EQ(real.size(), 2u) << "real wait ends after 1 s of real time";
    EXPECT_EQ(scaled.size(), 1u);

    // Time scale 0: scaled time stands still however long the frames are.
    engine.SetTimeScale(0.0f);
    // Game time stays at the 0.5 s reached above through these 20 frames, so half a second of the
    // wait is left.
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    EXPECT_EQ(scaled.size(), 1u);

    engine.SetTimeScale(2.0f);
    for (int i = 0; i < 2; ++i)
        Frame(0.1f); // +0.4 s of game time: 0.9 s
    EXPECT_EQ(scaled.size(), 1u);
    Frame(0.1f); // 1.1 s
    EXPECT_EQ(scaled.size(), 2u);
}

Routine CountFixed(int* aCount, int aSteps)
{
    for (int i = 0; i < aSteps; ++i)
    {
        co_await Wait::FixedStep();
        ++*aCount;
    }
}

TEST_F(RoutineTest, FixedStepWaitResumesOncePerPhysicsStep)
{
    int count = 0;
    // The count of 100 is far above the 5 steps played here, so the routine is still waiting at
    // each check.
    host->StartRoutine(CountFixed(&count, 100));
    // A step is 0.02 s: 0.05 s gives 2 steps and leaves 0.01 s over.
    Frame(0.05f); // 2 steps
    EXPECT_EQ(count, 2);
    engine.SetTimeScale(0.0f);
    // At time scale 0 the frame adds no game time and runs no step, yet the leftover 0.01 s is
    // kept for the next check.
    Frame(0.05f);
    EXPECT_EQ(count, 2);
    engine.SetTimeScale(1.0f);
    Frame(0.05f); // 0.01 carried + 0.05: 3 steps
    EXPECT_EQ(count, 5);
}

Routine Sequence(std::vector<std::string>* aLog, bool* aFlag)
{
    co_await Wait::EndOfFrame();
    aLog->push_back("eof");
    // The condition captures the pointer by value and reads the flag anew at each test, so a
    // change made between frames is seen.
    co_await Wait::Until([aFlag] { return *aFlag; });
    aLog->push_back("until");
    co_await Wait::While([aFlag] { return *aFlag; });
    aLog->push_back("while");
}

TEST_F(RoutineTest, EndOfFrameAndConditions)
{
    std::vector<std::string> log;
    bool flag = false;
    auto* r = host->gameObject().AddComponent<Recorder>();
    r->journal = &journal;
    r->label = "R";
    host->StartRoutine(Sequence(&log, &flag));
    // The hook records what the log holds at LateUpdate. In the first frame that is nothing,
    // giving "late:none"; in later frames it is "late:eof" or a later entry.
    r->on["LateUpdate"] = [&](Recorder&) { journal.Add(log.empty() ? "late:none" : "late:" + log.back()); };
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"eof"}));
    EXPECT_EQ(journal.Count("late:none"), 1u) << "end of frame comes after LateUpdate";
    Frame();
    Frame();
    EXPECT_EQ(log.size(), 1u);
    flag = true;
    // With the flag true the Until wait ends, and the While wait that follows holds for the same
    // reason until the flag is cleared.
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"eof", "until"}));
    Frame();
    EXPECT_EQ(log.size(), 2u);
    flag = false;
    Frame();
    EXPECT_EQ(log.size(), 3u);
}

Routine Inner(std::vector<std::string>* aLog)
{
    aLog->push_back("inner-start");
    co_await Wait::NextFrame();
    aLog->push_back("inner-end");
}

Routine Outer(std::vector<std::string>* aLog)
{
    aLog->push_back("outer-start");
    // The inner routine starts inside this call and runs to its own first wait, so "inner-start"
    // is logged before StartRoutine returns.
    co_await Inner(aLog);
    aLog->push_back("outer-after");
    co_await Wait::NextFrame();
    aLog->push_back("outer-end");
}

TEST_F(RoutineTest, NestedRoutineResumesTheOuterOneWhenItEnds)
{
    std::vector<std::string> log;
    host->StartRoutine(Outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
    Frame();
    // When the inner routine ends, the outer one goes on in the same frame up to its next wait,
    // without losing a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-after"}));
    Frame();
    EXPECT_EQ(log.back(), "outer-end");
    EXPECT_EQ(host->RunningRoutineCount(), 0);
}

// Counts destructor runs. It is built in place and not copied, since a copy would add a count of
// its own.
struct Guard
{
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

// The loop has no exit, so the guard's destructor runs only if the suspended frame itself is
// destroyed.
Routine Forever(int* aTicks, int* aDestroyed)
{
    Guard g{aDestroyed};
    for (;;)
    {
        co_await Wait::NextFrame();
        ++*aTicks;
    }
}

// Holds a second guard while it waits for the inner routine, so a complete teardown of both frames
// counts 2.
Routine NestedForever(int* aTicks, int* aDestroyed)
{
    Guard g{aDestroyed};
    co_await Forever(aTicks, aDestroyed);
}

TEST_F(RoutineTest, StoppingWaysDestroyTheFrames)
{
    struct Case
    {
        const char* name;
        std::function<void(Host&, RoutineHandle)> stop;
        // True for the one case where the routine must go on: disabling the behaviour does not
        // stop it.
        bool disableOnly;
    };
    const std::vector<Case> cases = {
        {"StopRoutine", [](Host& h, RoutineHandle r) { h.StopRoutine(r); }, false},
        {"StopAllRoutines", [](Host& h, RoutineHandle) { h.StopAllRoutines(); }, false},
        {"deactivate object", [](Host& h, RoutineHandle) { h.gameObject().SetActive(false); }, false},
        {"deactivate parent",
         [this](Host& h, RoutineHandle) {
             // The host's own active flag stays set here; it becomes inactive through its parent
             // alone.
             GameObject* p = engine.CreateGameObject("P");
             h.transform().SetParent(&p->transform());
             p->SetActive(false);
         },
         false},
        {"destroy host", [](Host& h, RoutineHandle) { Object::Destroy(&h); }, false},
        {"disable behaviour keeps it running", [](Host& h, RoutineHandle) { h.SetEnabled(false); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh host, because some of them deactivate or destroy theirs.
        Host* h = engine.CreateGameObject("H")->AddComponent<Host>();
        int ticks = 0, destroyed = 0;
        RoutineHandle r = h->StartRoutine(NestedForever(&ticks, &destroyed));
        Frame();
        EXPECT_EQ(ticks, 1);
        c.stop(*h, r);
        Frame();
        Frame();
        if (c.disableOnly)
        {
            // One tick before the stop action and one in each of the two frames after it.
            EXPECT_EQ(ticks, 3);
            EXPECT_TRUE(r.IsRunning());
            // Ends the surviving routine so that the shared checks below hold for this case too,
            // and so that it does not outlive the two counters it points to.
            h->StopAllRoutines();
        }
        else
            EXPECT_EQ(ticks, 1);
        EXPECT_FALSE(r.IsRunning());
        EXPECT_EQ(destroyed, 2) << "both frames' locals ran their destructors";
    }
}

// Stops every routine of its host when destroyed; as a by-value parameter it dies with the routine's frame.
struct StopHostOnExit
{
    Host* host;
    explicit StopHostOnExit(Host* aHost) : host(aHost) {}
    // The moved-from object gives up its host. Otherwise the argument left behind after the move
    // into the coroutine frame would stop the host's routines as soon as the start statement
    // ended.
    StopHostOnExit(StopHostOnExit&& aOther) noexcept : host(std::exchange(aOther.host, nullptr)) {}
    ~StopHostOnExit()
    {
        if (host)
            host->StopAllRoutines();
    }
};

Routine EndsWithGuard(StopHostOnExit /*aGuard*/, int* aTicks)
{
    co_await Wait::NextFrame();
    ++*aTicks;
}

Routine Ticks(int* aTicks)
{
    for (;;)
    {
        co_await Wait::NextFrame();
        ++*aTicks;
    }
}

TEST_F(RoutineTest, AFrameWhoseTeardownStopsItsHostIsFinishedOnce)
{
    int ticks = 0;
    host->StartRoutine(EndsWithGuard(StopHostOnExit(host), &ticks));
    // The routine finishes in this frame, and destroying its coroutine frame calls StopAllRoutines
    // on the host that is just ending it. That nested call must not finish the same routine a
    // second time.
    Frame();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(host->RunningRoutineCount(), 0);
    // The routine's slot went back to the pool once: two new routines get two slots and run apart.
    int a = 0, b = 0;
    RoutineHandle ra = host->StartRoutine(Ticks(&a));
    RoutineHandle rb = host->StartRoutine(Ticks(&b));
    EXPECT_NE(ra.index, rb.index);
    Frame();
    Frame();
    // One tick per frame for each counter; if both handles shared a slot, the two counts would not
    // come out as 2 and 2.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(host->RunningRoutineCount(), 2);
}

Routine StopsItself(Host* aHost, int* aAfter)
{
    co_await Wait::NextFrame();
    aHost->StopAllRoutines();
    ++*aAfter; // runs: a routine stops at its next wait
    // The stop requested above takes hold at this wait, so the second increment is not reached and
    // the count stays 1.
    co_await Wait::NextFrame();
    ++*aAfter;
}

TEST_F(RoutineTest, StoppingFromInsideTakesEffectAtTheNextWait)
{
    int after = 0;
    host->StartRoutine(StopsItself(host, &after));
    Frame();
    Frame();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused)
{
    LogCapture log;
    host->gameObject().SetActive(false);
    std::vector<std::string> lines;
    RoutineHandle h = host->StartRoutine(Waits(&lines, 0.0f, false));
    EXPECT_FALSE(h);
    // Not even "start" was logged: calling the coroutine function only creates it, and the body
    // begins inside StartRoutine, which refused here.
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(log.Contains("routine not started", LogLevel::Warning));
}

Routine Throws(int* aReached)
{
    co_await Wait::NextFrame();
    ++*aReached;
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsTheRoutine)
{
    LogCapture log;
    int reached = 0;
    RoutineHandle h = host->StartRoutine(Throws(&reached));
    // The exception is caught while the frame runs and does not leave Frame; the second frame
    // shows that the routine is not resumed again.
    Frame();
    Frame();
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
}

// The operation is taken by value, so the coroutine frame shares ownership and can still read the
// result after the wait.
Routine AwaitOperation(AsyncOperationPtr aOp, std::vector<std::string>* aLog)
{
    co_await Wait::For(aOp);
    aLog->push_back(aOp->succeeded ? "ok" : "failed");
}

TEST_F(RoutineTest, WaitsForAnAsynchronousOperation)
{
    auto op = std::make_shared<AsyncOperation>();
    std::vector<std::string> log;
    host->StartRoutine(AwaitOperation(op, &log));
    Frame();
    // Progress alone does not end the wait, however close to 1 it is; MarkDone does.
    op->progress = 0.9f;
    Frame();
    EXPECT_TRUE(log.empty());
    op->MarkDone();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));
}

} // namespace
} // namespace coretest
