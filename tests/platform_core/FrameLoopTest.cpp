/*
 * Checks how scaled frame time turns into fixed steps, in which order stages, hooks, routines and
 * posted work run, and how clocks and settings feed Time. The tests drive frames by hand through
 * Frame or RunFrame, then compare step counts, clock values or the lines that recorders and hooks
 * have left in the journal. Several run a plain frame first, because a component takes part in
 * fixed steps only once it has started.
 */
#include "CoreFixture.h"

#include "platform/core/MainThread.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

#include <cmath>
#include <thread>

namespace coretest
{
namespace
{

using Lines = std::vector<std::string>;

TEST_F(CoreTest, FixedStepsPerFrameFollowTheAccumulator)
{
    // The length of steps sets how many frames are run. At scale 1, a 0.03 s frame makes one 0.02
    // s step and leaves 0.01; the next has 0.04, makes two and leaves nothing.
    struct Case
    {
        float scale;
        float delta;
        std::vector<int> steps;
    };
    // 0.03 s frames are not a multiple of the 0.02 s step: the remainder carries over.
    const std::vector<Case> cases = {
        {0.0f, 0.03f, {0, 0, 0, 0}},
        {1.0f, 0.03f, {1, 2, 1, 2}},
        {2.0f, 0.03f, {3, 3, 3, 3}},
        {0.5f, 0.03f, {0, 1, 1, 1}},
        {1.0f, 0.3f, {8, 8}},  // capped at 8; the excess is dropped, not caught up
        {1.0f, 1.0f, {8, 8}},  // and the frame delta itself is capped at 1/3 s
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " delta " + std::to_string(c.delta));
        // A new engine for each case, so that no remainder from the case before shifts the counts.
        Engine e;
        e.SetTimeScale(c.scale);
        std::vector<int> got;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            e.RunFrame(c.delta);
            got.push_back(e.fixedStepsThisFrame());
        }
        EXPECT_EQ(got, c.steps);
        if (c.delta >= 0.3f)
        {
            // Of the 15 steps in a 0.3 s frame only 8 ran; had the other 7 been kept, this frame
            // would run 8 again instead of 1.
            e.RunFrame(0.02f);
            EXPECT_EQ(e.fixedStepsThisFrame(), 1) << "no catch-up after a long frame";
        }
    }
}

TEST_F(CoreTest, FixedUpdateSeesTheFixedDeltaAndFixedTime)
{
    Recorder* r = Make("R");
    // Lets R start, so that it gets FixedUpdate in the next frame, and puts 0.02 s on the clocks,
    // which the totals below include.
    Frame();
    std::vector<float> deltas, times;
    r->on["FixedUpdate"] = [&](Recorder&) {
        deltas.push_back(Time::deltaTime());
        times.push_back(Time::time());
        EXPECT_TRUE(Time::inFixedTimeStep());
    };
    float frameDelta = -1.0f;
    r->on["Update"] = [&](Recorder&) { frameDelta = Time::deltaTime(); };
    engine.SetTimeScale(2.0f);
    Frame(0.025f); // scaled 0.05 s, plus the 0.0 s carried: 2 steps, 0.01 left
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_FLOAT_EQ(deltas[0], 0.02f);
    EXPECT_NEAR(times[1] - times[0], 0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(frameDelta, 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.025f);
    EXPECT_EQ(Time::frameCount(), 2);
    // Back outside the fixed step, the time is the scaled total: 0.02 plus 0.025 times 2. The
    // unscaled clocks add 0.02 and 0.025 to get 0.045.
    EXPECT_NEAR(Time::time(), 0.02f + 0.05f, 1e-6f);
    EXPECT_NEAR(Time::unscaledTime(), 0.045f, 1e-6f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.045f, 1e-6f);
}

TEST_F(CoreTest, TheFrameRunsItsStagesInTheDocumentedOrder)
{
    Recorder* r = Make("R");
    Frame();
    journal.Clear();
    struct Victim : Behaviour
    {
        Journal* j = nullptr;
        void OnDestroy() override { j->Add("destroy-queue"); }
    };
    auto hook = [&](EngineStage s, int order, const char* name) {
        engine.AddStageHook(s, order, [this, name] { journal.Add(name); });
    };
    // Registered out of order on purpose: the order value decides.
    hook(EngineStage::FrameStart, StageOrder::UI, "ui-dispatch");
    hook(EngineStage::FrameStart, StageOrder::Input, "input");
    hook(EngineStage::FixedStep, StageOrder::Physics, "physics");
    hook(EngineStage::FixedStep, StageOrder::Tween, "fixed-tweens");
    hook(EngineStage::AfterUpdate, StageOrder::Animator, "animators");
    hook(EngineStage::AfterUpdate, StageOrder::Tween, "tweens");
    hook(EngineStage::AfterLateUpdate, StageOrder::Layout, "layout");
    hook(EngineStage::EndOfFrame, 0, "end-hook");
    hook(EngineStage::Render, StageOrder::Render, "render");
    MainThread::Post([this] { journal.Add("posted"); });
    r->on["Update"] = [&](Recorder& self) {
        // Makes the handler run once, so the measured frame creates no second victim and no
        // further routines.
        self.on.erase("Update");
        auto* v = engine.CreateGameObject("V")->AddComponent<Victim>();
        v->j = &journal;
        Object::Destroy(v);
        // The journal is passed as an argument because a coroutine keeps its parameters in its own
        // frame; a capture would live in the lambda, a temporary that is gone when the routine
        // resumes.
        self.StartRoutine([](Journal* j) -> Routine {
            // Update comes after this frame's fixed steps, so the routine resumes in the next
            // frame.
            co_await Wait::FixedStep();
            j->Add("routine-fixed");
        }(&journal));
        self.StartRoutine([](Journal* j) -> Routine {
            // Resumes at the end of the setup frame, whose lines are cleared, so only
            // "routine-frame" shows up in the measured one.
            co_await Wait::EndOfFrame();
            j->Add("routine-eof");
            co_await Wait::NextFrame();
            j->Add("routine-frame");
        }(&journal));
    };
    Frame(); // sets up the routines
    journal.Clear();
    MainThread::Post([this] { journal.Add("posted"); });
    engine.RequestRender();
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"posted", "input", "ui-dispatch", "R.FixedUpdate", "fixed-tweens", "physics",
                                    "routine-fixed", "R.Update", "routine-frame", "tweens", "animators",
                                    "R.LateUpdate", "layout", "end-hook", "render"}));
    journal.Clear();
    Frame();
    EXPECT_EQ(journal.Count("render"), 0u) << "headless engines render only on request";
}

TEST_F(CoreTest, EndOfFrameRunsTheDestroyQueueBeforeEndOfFrameRoutines)
{
    struct Victim : Behaviour
    {
        Journal* j = nullptr;
        void OnDestroy() override { j->Add("destroy-queue"); }
    };
    Recorder* r = Make("R");
    auto* v = engine.CreateGameObject("V")->AddComponent<Victim>();
    v->j = &journal;
    r->StartRoutine([](Journal* j) -> Routine {
        co_await Wait::EndOfFrame();
        j->Add("routine-eof");
    }(&journal));
    Object::Destroy(v);
    Frame();
    EXPECT_LT(journal.IndexOf("R.LateUpdate"), journal.IndexOf("destroy-queue"));
    EXPECT_LT(journal.IndexOf("destroy-queue"), journal.IndexOf("routine-eof"));
}

TEST_F(CoreTest, StageHooksAddedOrRemovedWhileTheirStageRunsWaitForTheNextRun)
{
    std::vector<std::string> log;
    StageHookId second = 0;
    StageHookId first = engine.AddStageHook(EngineStage::AfterUpdate, 0, [&] {
        log.push_back("first");
        // True only in the first run. The order of -1 puts the new hook ahead of this one, but
        // only from the next run on, hence "first" and then "second", "first".
        if (!second)
            second = engine.AddStageHook(EngineStage::AfterUpdate, -1, [&] { log.push_back("second"); });
    });
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first"}));
    engine.RemoveStageHook(first);
    engine.RemoveStageHook(second);
    Frame();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(CoreTest, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrame)
{
    std::atomic<int> ran{0};
    bool onMain = false;
    std::thread worker([&] {
        MainThread::Post([&] {
            onMain = MainThread::IsMainThread();
            ++ran;
        });
    });
    // After the join the post has certainly been made, so a count of 0 shows that Post only queues
    // the callback and does not run it on the worker.
    worker.join();
    EXPECT_EQ(ran.load(), 0);
    Frame();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_TRUE(onMain);
    // A callback that posts again runs on the following frame, not in the same drain.
    MainThread::Post([&] { MainThread::Post([&] { ++ran; }); });
    Frame();
    EXPECT_EQ(ran.load(), 1);
    Frame();
    EXPECT_EQ(ran.load(), 2);
}

TEST_F(CoreTest, ClocksAndSettingsAreReplaceableAndGuarded)
{
    ManualWallClock wall(std::chrono::system_clock::from_time_t(1'700'000'000));
    engine.SetWallClock(&wall);
    EXPECT_EQ(Time::UtcNow(), std::chrono::system_clock::from_time_t(1'700'000'000));
    wall.Advance(std::chrono::hours(25));
    EXPECT_EQ(Time::UtcNow() - std::chrono::system_clock::from_time_t(1'700'000'000), std::chrono::hours(25));
    // Detaches the local clock, which would otherwise end before the fixture's engine that points
    // to it.
    engine.SetWallClock(nullptr);

    // Each setter must refuse its value, keep the old one and log one error.
    LogCapture log;
    Time::SetTimeScale(-1.0f);
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);

    // An external clock drives RunFrame() without an argument.
    ManualClock clock;
    EngineSettings settings;
    settings.clock = &clock;
    // Declared after the clock whose address it holds, so it is destroyed before it.
    Engine timed(settings);
    clock.Advance(0.05);
    timed.RunFrame();
    EXPECT_FLOAT_EQ(timed.unscaledDeltaTime(), 0.05f);
    // 0.05 s holds two steps of 0.02 s, with 0.01 left over.
    EXPECT_EQ(timed.fixedStepsThisFrame(), 2);
}

TEST_F(CoreTest, SteadyStateFramesDoNotGrowTheEngineLists)
{
    // Allocation counting lives in the benchmark; here: capacity is reused frame after frame.
    for (int i = 0; i < 50; ++i)
        Make("R" + std::to_string(i));
    Frame();
    const size_t updates = engine.liveComponentCount(HookUpdate);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(engine.liveComponentCount(HookUpdate), updates);
    // One update in the first frame and one in each of the ten after it.
    EXPECT_EQ(journal.Count("R7.Update"), 11u);
}

} // namespace
} // namespace coretest
