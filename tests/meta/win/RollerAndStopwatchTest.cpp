// The reward needle's factor lookup and swing, the stopwatch and the skip button.
#include "../support/MetaFixture.h"

#include "meta/win/RollerEnlarger.h"
#include "meta/win/SkipSystem.h"
#include "meta/win/Stopwatch.h"

#include <platform/core/Transform.h>

#include <cmath>

using namespace metatest;
using platform::GameObject;

namespace
{

// Builds a roller with a separate child as its needle. Tests can place the needle at a chosen
// angle through the animation time, which runs from 0 at -40 degrees to 1 at 40, without waiting
// for the swing.
class RollerTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        GameObject* object = GameObject::Create("Roller");
        roller = object->AddComponent<RollerEnlarger>();
        needle = GameObject::Create("Needle", &object->transform());
        roller->pivot = &needle->transform();
    }
    // Swing time that puts the needle at aAngle degrees (linear swing from -40 to 40).
    void PutAt(float aAngle) { roller->SetAnimationTime((aAngle + 40.0f) / 80.0f); }

    RollerEnlarger* roller = nullptr;
    GameObject* needle = nullptr;
};

TEST_F(RollerTest, FactorAtTheSlotBoundaries)
{
    // Slots are laid side by side from -40 degrees, each as wide as its first number. Widths 20,
    // 40 and 20 fill the 80-degree dial and put the borders at -20 and 20.
    roller->factors = {{20.0f, 2.0f}, {40.0f, 3.0f}, {20.0f, 5.0f}};
    struct Row
    {
        float angle;
        float factor;
    };
    // A border belongs to the slot on its left: exactly 20 degrees still gives 3, and 20.5 gives
    // 5.
    const Row rows[] = {
        {-40.0f, 2.0f}, {-30.0f, 2.0f}, {-20.0f, 2.0f}, // the first slot holds -40 to -20 inclusive
        {-19.5f, 3.0f}, {0.0f, 3.0f},   {20.0f, 3.0f},  // above -20 up to 20 inclusive
        {20.5f, 5.0f},  {40.0f, 5.0f},
    };
    for (const Row& row : rows)
    {
        PutAt(row.angle);
        EXPECT_FLOAT_EQ(roller->GetFactor(), row.factor) << "at " << row.angle << " degrees";
    }
    // The single slot ends at -30 degrees, so a needle at 10 lies beyond the table and the reward
    // is left unmultiplied.
    roller->factors = {{10.0f, 4.0f}}; // a table that does not cover the dial
    PutAt(10.0f);
    EXPECT_FLOAT_EQ(roller->GetFactor(), 1.0f);
    roller->factors.clear();
    EXPECT_FLOAT_EQ(roller->GetFactor(), 1.0f) << "no table: factor 1";
}

TEST_F(RollerTest, SwingsInGameTimeAndKeepsItsPlaceWhenStopped)
{
    roller->Animate(true);
    // Three frames of 0.05 s are 0.15 s, and at 4 units per second that makes 0.6.
    Frames(3, 0.05f); // 4 units/s: 0.6 of a stroke
    EXPECT_NEAR(roller->AnimationTime(), 0.6f, 1e-4f);
    // Euler angles are read back in the range 0 to 360, so the signed angle is wrapped before
    // comparing. Here 0.6 means 8 degrees and stays 8; -10 would read as 350.
    EXPECT_NEAR(needle->transform().localEulerAngles().z, std::fmod(roller->GetAngle() + 360.0f, 360.0f), 1e-3f);
    // Another 0.6 would reach 1.2. The swing turns round at 1, so the 0.2 beyond it is walked back
    // to 0.8.
    Frames(3, 0.05f); // up to 1 and back
    EXPECT_NEAR(roller->AnimationTime(), 0.8f, 1e-4f);
    roller->Animate(false);
    const float kept = roller->AnimationTime();
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(roller->AnimationTime(), kept);
    platform::Time::SetTimeScale(0.0f);
    // The needle is told to swing again, so what holds it here is the time scale and not the
    // earlier stop.
    roller->Animate(true);
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(roller->AnimationTime(), kept) << "at time scale 0 the needle stands still";
    // The time scale is global, so it is put back for whatever runs next.
    platform::Time::SetTimeScale(1.0f);
}

// Puts the text and the stopwatch on one object and runs a first frame, in which the text hides
// itself. The tests start the timer from that state.
class StopwatchTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        GameObject* object = GameObject::Create("Stopwatch");
        text = object->AddComponent<platform::Text>();
        watch = object->AddComponent<Stopwatch>();
        watch->TimeText = text;
        Frames(1);
    }
    platform::Text* text = nullptr;
    Stopwatch* watch = nullptr;
};

TEST_F(StopwatchTest, CountsDownInGameTimeAndCallsBackOnce)
{
    EXPECT_FALSE(text->enabled()) << "the text hides itself on the first frame";
    std::vector<std::string> shown;
    int overs = 0;
    // The callback is set before the start, through the chained call, so that it is in place for
    // the whole countdown.
    watch->OnTimeOver([&] { ++overs; }).StartTimer();
    shown.push_back(text->GetText());
    for (int i = 0; i < 4; ++i)
    {
        Seconds(1.0f);
        shown.push_back(text->GetText());
    }
    // Five readings, one at the start and one after each of four seconds. The second "0" shows
    // that the count stops at its bound; the callback count below shows that the extra second
    // doesn't fire it again, although the watch stays active until stopped.
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0", "0"}));
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(watch->Active());
}

TEST_F(StopwatchTest, TimeScaleZeroHoldsItAndEqualBoundsNeverEnd)
{
    int overs = 0;
    watch->OnTimeOver([&] { ++overs; }).StartTimer();
    platform::Time::SetTimeScale(0.0f);
    // Three seconds would be enough to run the countdown out, yet at time scale 0 the watch still
    // reads 3.
    Seconds(3.0f);
    EXPECT_EQ(watch->CurrentTime(), 3);
    platform::Time::SetTimeScale(1.0f);
    watch->StopTimer();
    EXPECT_FALSE(watch->Active());

    // With equal bounds the start isn't below or above the stop, and the watch counts up. After
    // five seconds 2 has become 7, moving away from the bound, so time is never over and StopTimer
    // is what ends it.
    watch->StartTime = 2;
    watch->StopTime = 2;
    watch->StartTimer();
    Seconds(5.0f);
    EXPECT_EQ(watch->CurrentTime(), 7) << "steps upwards";
    EXPECT_EQ(overs, 0);
    watch->StopTimer();
}

// The tester's polling follows the button's visibility: Show(true) starts it, and Show(false) both
// hides the object and ends the polling.
TEST_F(RollerTest, SkipButtonStartsAndStopsItsTester)
{
    GameObject* skipObject = GameObject::Create("Skip");
    auto* skip = skipObject->AddComponent<SkipSystem>();
    GameObject* testerObject = GameObject::Create("Tester", &skipObject->transform());
    auto* tester = testerObject->AddComponent<RewardReadyTester>();
    skip->Tester = tester;
    skip->Show(true);
    EXPECT_TRUE(tester->IsPolling());
    skip->Show(false);
    EXPECT_FALSE(skipObject->activeSelf());
    EXPECT_FALSE(tester->IsPolling());
}

} // namespace
