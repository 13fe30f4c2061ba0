// Delay: game time, real time, physics steps, and a host that dies first.
#include "tests/shell/support/ShellFixture.h"

#include "shell/timing/Delay.h"

namespace shelltest
{
namespace
{

// Adds a living component to the shell fixture, because each delay is tied to a host. ZilDriver
// serves as that host and also runs the framework engine on every frame.
class DelayTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        host = platform::GameObject::Create("Host")->AddComponent<ZilDriver>();
    }
    platform::Component* host = nullptr;
};

TEST_F(DelayTest, FramesZeroRunsAtOnceAndTwoRunsAfterTheSecondPhysicsStep)
{
    int calls = 0;
    Delay::Frames(*host, 0, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "inside the call";

    // A step count is never negative, so -1 means the call has not run. Each 0.02 s frame is
    // expected to make one physics step.
    std::int64_t stepAtCall = -1;
    const std::int64_t start = engine->fixedStepCount();
    Delay::Frames(*host, 2, [&] { stepAtCall = engine->fixedStepCount(); });
    engine->RunFrame(0.02f);
    EXPECT_EQ(stepAtCall, -1);
    engine->RunFrame(0.02f);
    EXPECT_EQ(stepAtCall, start + 2);
}

TEST_F(DelayTest, SecondWaitsGameTimeOrRealTime)
{
    bool scaled = false;
    bool real = false;
    bool zero = false;
    Delay::Second(*host, 0.5f, [&] { scaled = true; });
    Delay::Second(*host, 0.5f, [&] { real = true; }, true);
    Delay::Second(*host, 0.0f, [&] { zero = true; });
    EXPECT_FALSE(zero) << "never inside the call";
    // At scale 0 the 30 frames pass 0.6 s of real time but no game time, so only the scaled wait
    // remains open.
    engine->SetTimeScale(0.0f);
    engine->RunFrames(30, 0.02f);
    EXPECT_TRUE(zero);
    EXPECT_TRUE(real) << "real time runs at time scale 0";
    EXPECT_FALSE(scaled);
    engine->SetTimeScale(1.0f);
    engine->RunFrames(30, 0.02f);
    EXPECT_TRUE(scaled);
    // In real time the frame count becomes 3/60 = 0.05 s: two frames reach 0.04 s, four reach 0.08
    // s. The flag is still true from above, so here false marks the call.
    Delay::Frames(*host, 3, [&] { real = false; }, true);
    engine->RunFrames(2, 0.02f);
    EXPECT_TRUE(real) << "3/60 s have not passed";
    engine->RunFrames(2, 0.02f);
    EXPECT_FALSE(real);
}

TEST_F(DelayTest, ADestroyedOrStoppedHostDropsItsCall)
{
    bool called = false;
    Delay::Second(*host, 0.1f, [&] { called = true; });
    platform::Object::Destroy(&host->gameObject());
    // 20 frames make 0.4 s, well past the 0.1 s wait.
    engine->RunFrames(20, 0.02f);
    EXPECT_FALSE(called);

    auto* other = platform::GameObject::Create("Other")->AddComponent<ZilDriver>();
    Delay::Second(*other, 0.1f, [&] { called = true; });
    // This host stays alive; stopping its routines alone has to drop the call.
    other->StopAllRoutines();
    engine->RunFrames(20, 0.02f);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace shelltest
