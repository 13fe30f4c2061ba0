/*
 * Schedules calls through ZilDelayed, advances time with Frame and lets the actions write to
 * captured locals, which show what ran and in which order. Count() on the shared scenario tells
 * whether fired, killed or cleared calls have left it. The actions capture by reference, so none
 * may run once its test body has returned.
 */
#include "FrameFixture.h"

#include "framework/ZilDelayed.h"

#include "platform/core/Time.h"

#include <string>
#include <vector>

namespace
{

using ZilDelayedTest = FrameFixture;

TEST_F(ZilDelayedTest, FiresOnceWhenTheDelayIsUsedUp)
{
    int fired = 0;
    ZilDelayed::Call(0.5f, [&] { ++fired; });
    // Two frames use up 0.4 of the 0.5, so nothing may fire yet.
    Frame(0.2f);
    Frame(0.2f);
    EXPECT_EQ(fired, 0);
    Frame(0.2f); // 0.5 - 0.6 is below 0
    EXPECT_EQ(fired, 1);
    Frame(0.2f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ZilDelayed::Scenario().Count(), 0);
}

TEST_F(ZilDelayedTest, ScenarioRunsAfterHigherPrioritiesInTheRoot)
{
    EXPECT_EQ(ZilDelayed::Scenario().Name, "Delayed Call Scenario");
    EXPECT_EQ(root.Get<ZilDelayedCallScenario>(), &ZilDelayed::Scenario());
    EXPECT_EQ(ZilEngine::Get<ISystem>(), static_cast<ISystem*>(&ZilDelayed::Scenario())); // priority -1 first
}

TEST_F(ZilDelayedTest, KillBeforeAnyPassAndAfterFiringIsHarmless)
{
    int fired = 0;
    auto call = ZilDelayed::Call(0.1f, [&] { ++fired; });
    // The count drops at once, without waiting for a pass.
    call->Kill();
    EXPECT_EQ(ZilDelayed::Scenario().Count(), 0);
    Frame(0.2f);
    EXPECT_EQ(fired, 0);

    auto done = ZilDelayed::Call(0.0f, [&] { ++fired; });
    Frame(0.2f);
    EXPECT_EQ(fired, 1);
    // The handle outlives the fired call, and killing it twice must change nothing.
    done->Kill();
    done->Kill();
    Frame(0.2f);
    EXPECT_EQ(fired, 1);
}

TEST_F(ZilDelayedTest, RepeatingTimerCountsFromTheNextFrame)
{
    std::vector<int64_t> frames;
    std::function<void()> tick = [&] {
        frames.push_back(platform::Time::frameCount());
        if (frames.size() < 3)
        {
            // Scheduled from inside a pass, a zero delay still waits for the next frame; otherwise
            // all three ticks would share one frame number.
            ZilDelayed::Call(0.0f, tick);
        }
    };
    ZilDelayed::Call(0.0f, tick);
    for (int i = 0; i < 5; ++i)
    {
        Frame(0.1f);
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_EQ(frames[2], frames[1] + 1);
}

TEST_F(ZilDelayedTest, CallsExpiringTogetherRunLaterAddedFirst)
{
    std::string order;
    ZilDelayed::Call(0.1f, [&] { order += "A"; });
    ZilDelayed::Call(0.1f, [&] { order += "B"; });
    ZilDelayed::Call(0.1f, [&] { order += "C"; });
    Frame(0.2f);
    EXPECT_EQ(order, "CBA");
}

TEST_F(ZilDelayedTest, CallKilledByAnotherCallsActionInTheSamePassNeverFires)
{
    std::string order;
    // Added first, so it is visited after the killer, when its own delay has also run out.
    std::shared_ptr<DelayedCall<>> victim = ZilDelayed::Call(0.1f, [&] { order += "victim"; });
    ZilDelayed::Call(0.1f, [&] {
        order += "killer ";
        victim->Kill();
    });
    Frame(0.2f);
    EXPECT_EQ(order, "killer ");
    EXPECT_EQ(ZilDelayed::Scenario().Count(), 0);
    Frame(0.2f);
    EXPECT_EQ(order, "killer ");
}

TEST_F(ZilDelayedTest, GameTimeCallsWaitAtTimeScaleZeroRealTimeCallsDoNot)
{
    int game = 0;
    int real = 0;
    ZilDelayed::Call(0.3f, [&] { ++game; });
    ZilDelayed::Call(0.3f, [&] { ++real; })->SetUpdate(true);
    // At scale 0 the real-time call still loses 0.2 a frame and fires on the second, while the
    // game call keeps its 0.3 until the scale returns.
    platform::Time::SetTimeScale(0.0f);
    Frame(0.2f);
    Frame(0.2f);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    platform::Time::SetTimeScale(1.0f);
    Frame(0.2f);
    Frame(0.2f);
    EXPECT_EQ(game, 1);
}

TEST_F(ZilDelayedTest, TypedCallsCarryTheirArguments)
{
    std::string seen;
    auto call = ZilDelayed::Call<int, std::string>(0.0f, [&](int aCount, std::string aName) {
        seen = aName + std::to_string(aCount);
    }, 3, "coins");
    Frame(0.1f);
    EXPECT_EQ(seen, "coins3");
    EXPECT_EQ(ZilDelayed::Scenario().Count(), 0);
}

TEST_F(ZilDelayedTest, ClearFromAnActionEndsThePassSafely)
{
    int fired = 0;
    ZilDelayed::Call(0.1f, [&] { ++fired; });
    ZilDelayed::Call(0.1f, [&] { ++fired; });
    // Added last, so it runs first; clearing drops the other two and the count stays at 1.
    ZilDelayed::Call(0.1f, [&] {
        ++fired;
        ZilDelayed::Scenario().Clear();
    });
    Frame(0.2f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ZilDelayed::Scenario().Count(), 0);
}

} // namespace
