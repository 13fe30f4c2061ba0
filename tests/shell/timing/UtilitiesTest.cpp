// The small utilities: draws without repetition, points on segments, array operations, scene helpers.
#include "tests/shell/support/ShellFixture.h"

#include "shell/registry/IActiveObject.h"
#include "shell/util/ArrayEx.h"
#include "shell/util/MathKvant.h"
#include "shell/util/NonrecurringRandom.h"
#include "shell/ui/SceneHelpers.h"
#include "shell/ui/TransitionController.h"

#include <platform/core/Random.h>
#include <platform/ui/Graphic.h>

#include <set>

namespace shelltest
{
namespace
{

// Adds nothing to ShellTest; the separate name groups these tests, which mostly check plain
// functions and use the engine's frames only for the scene helpers.
class UtilitiesTest : public ShellTest
{
};

TEST_F(UtilitiesTest, NonrecurringRandomCyclesWithoutRepeats)
{
    // A fixed seed makes the draws the same on every run.
    platform::Random::InitState(7);
    NonrecurringRandom random(0, 2);
    // A multiset keeps duplicates, so a number drawn twice would make the comparison fail.
    std::multiset<int> firstCycle;
    int last = -1;
    for (int i = 0; i < 3; ++i)
    {
        last = random.GetRandomNumber();
        firstCycle.insert(last);
    }
    EXPECT_EQ(firstCycle, (std::multiset<int>{0, 1, 2}));
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        std::set<int> drawn;
        // After the full first cycle the draws are checked in pairs: the two numbers differ, and
        // neither equals the draw just before it. If the last draw was 2, the next must be 0 or 1.
        for (int i = 0; i < 2; ++i)
        {
            const int number = random.GetRandomNumber();
            EXPECT_NE(number, last) << "no number twice in a row";
            EXPECT_TRUE(drawn.insert(number).second);
            last = number;
        }
    }

    // A range that does not start at 0 keeps the rule too (the glass sounds draw 1 to 5).
    NonrecurringRandom glass(1, 5);
    int previous = glass.GetRandomNumber();
    for (int i = 0; i < 200; ++i)
    {
        const int number = glass.GetRandomNumber();
        EXPECT_NE(number, previous);
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 5);
        previous = number;
    }

    // With one number in the range a repeat cannot be avoided, so the rule gives way instead of
    // the draw failing.
    NonrecurringRandom single(4, 4);
    EXPECT_EQ(single.GetRandomNumber(), 4);
    EXPECT_EQ(single.GetRandomNumber(), 4);
}

TEST_F(UtilitiesTest, NonrecurringRandomOverAnEmptyRangeAnswersItsStartWithAWarning)
{
    NonrecurringRandom empty(5, 2);
    // Both draws fall inside the capture, yet one warning is expected: the second draw stays
    // silent.
    platform::LogCapture log(platform::LogLevel::Warning);
    EXPECT_EQ(empty.GetRandomNumber(), 5);
    EXPECT_EQ(empty.GetRandomNumber(), 5);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
}

TEST_F(UtilitiesTest, PointsOnASegment)
{
    std::vector<platform::Vector3> points;
    // Points start at the segment's beginning and advance by the step: 0, 0.25, 0.5 and 0.75. The
    // end point at 1 is not included.
    EXPECT_EQ(MathKvant::GetArrPointsOnSegment(points, {0, 0, 0}, {1, 0, 0}, 0.25f), 4);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[3].x, 0.75f);
    // A segment without length yields no points. The vector still holds four afterwards, as the
    // last size check shows, so callers must go by the returned count and not by the size.
    EXPECT_EQ(MathKvant::GetArrPointsOnSegment(points, {2, 2, 2}, {2, 2, 2}, 0.25f), 0);
    platform::LogCapture log(platform::LogLevel::Error);
    EXPECT_EQ(MathKvant::GetArrPointsOnSegment(points, {0, 0, 0}, {1, 0, 0}, 0.0f), 0);
    EXPECT_TRUE(log.Contains("ERROR: GetArrPointsOnSegment step must be more than 0!"));
    EXPECT_EQ(points.size(), 4u);

    // The last argument is a distance, not a fraction: 1 along a segment of length 4 gives y = 1,
    // where a fraction would give 4.
    const platform::Vector3 p = MathKvant::GetPointOnSegment({0, 0, 0}, {0, 4, 0}, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    // Without a direction to move in, the start is returned whatever the distance.
    EXPECT_EQ(MathKvant::GetPointOnSegment({1, 1, 1}, {1, 1, 1}, 3.0f), platform::Vector3(1, 1, 1));
    // The middle argument is the corner of the angle, and the result is in radians: a right angle
    // here.
    EXPECT_NEAR(MathKvant::GetAngleFrom3Points({1, 0, 0}, {0, 0, 0}, {0, 1, 0}), 1.5707963f, 1e-6f);
    // 5 lies halfway through 0 to 10, so the answer lies halfway through 100 to 200.
    EXPECT_FLOAT_EQ(MathKvant::GetAnalogNumOnOtherMassive_HightHight({0, 10}, 5, {100, 200}, false), 150.0f);
    // 20 lies beyond the source range and would map to 300; the true flag holds the result at the
    // end, 200.
    EXPECT_FLOAT_EQ(MathKvant::GetAnalogNumOnOtherMassive_HightHight({0, 10}, 20, {100, 200}, true), 200.0f);
    // The target range falls from 200 to 100, and halfway is again 150.
    EXPECT_FLOAT_EQ(MathKvant::GetAnalogNumOnOtherMassive_HightLow({0, 10}, 5, {200, 100}, false), 150.0f);
}

TEST_F(UtilitiesTest, ArrayOperations)
{
    std::vector<int> array = {1, 2, 3, 4};
    EXPECT_EQ(ArrayEx::PopFirst(array), 1);
    EXPECT_EQ(array, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(ArrayEx::PopLast(array), 4);
    // Only 2 and 3 are left, so index 7 gives no value and changes nothing; adding 9 and swapping
    // the ends then makes 9, 3, 2.
    EXPECT_EQ(ArrayEx::Pop(array, 7), std::nullopt);
    ArrayEx::Add(array, 9);
    ArrayEx::Swap(array, 0, 2);
    EXPECT_EQ(array, (std::vector<int>{9, 3, 2}));
    // An index out of range leaves the array as it was.
    ArrayEx::Swap(array, 0, 5);
    // RemoveAt returns a shortened copy; the next check finds 3 still in the original.
    EXPECT_EQ(ArrayEx::RemoveAt(array, 1), (std::vector<int>{9, 2}));
    EXPECT_TRUE(ArrayEx::Contains(array, 3));
    std::vector<int> empty;
    EXPECT_EQ(ArrayEx::PopFirst(empty), std::nullopt);
    EXPECT_EQ(ArrayEx::First(empty), std::nullopt);
    EXPECT_EQ(ArrayEx::GetRandom(empty), std::nullopt);

    // Each value equals its index, so an element that stayed in place would show up at once.
    std::vector<int> shuffled = {0, 1, 2, 3, 4, 5, 6, 7};
    ArrayEx::Shuffle(shuffled);
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(shuffled[static_cast<std::size_t>(i)], i) << "Sattolo: every element moves";
    std::vector<int> one = {5};
    EXPECT_EQ(ArrayEx::PopRandom(one), 5);
    EXPECT_TRUE(one.empty());
}

// Sits beside the helper on the same object and records the order in which the helper calls it.
class Target : public platform::Component, public IActiveObject
{
public:
    std::vector<std::string> calls;
    void Initialize() override { calls.push_back("Initialize"); }
    void Activate() override { calls.push_back("Activate"); }
    void Deactivate() override { calls.push_back("Deactivate"); }
};

TEST_F(UtilitiesTest, SceneHelpersActOnTheirOwnObject)
{
    platform::GameObject* object = platform::GameObject::Create("Block");
    Target* target = object->AddComponent<Target>();
    auto* execute = object->AddComponent<ExecuteOnEnable>();
    execute->InitOnStart = true;
    execute->ActivateOnStart = true;
    execute->DeactivateOnBecameInvisible = true;
    Frame();
    // The visibility callbacks are made by hand, as nothing is rendered here. Becoming visible
    // adds no call; becoming invisible adds Deactivate.
    execute->OnBecameVisible();
    execute->OnBecameInvisible();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Initialize", "Activate", "Deactivate"}));

    platform::GameObject* doomed = platform::GameObject::Create("Doomed");
    doomed->AddComponent<DestroyOnDelay>()->DelayOnStart = 0.5f;
    // A Ref can be asked whether its object still lives, which a raw pointer could not answer
    // after the destruction.
    platform::Ref<platform::GameObject> doomedRef(doomed);
    // 10 frames reach 0.2 s of the 0.5 s delay; the next 30 bring it to 0.8 s.
    engine->RunFrames(10, 0.02f);
    EXPECT_TRUE(doomedRef.IsAlive());
    engine->RunFrames(30, 0.02f);
    EXPECT_FALSE(doomedRef.IsAlive());

    platform::GameObject* imageObject = platform::GameObject::Create("Hint");
    auto* image = imageObject->AddComponent<platform::Image>();
    // Starts disabled, so that being enabled after 0.4 s can only come from the 0.2 s delay.
    image->SetEnabled(false);
    imageObject->AddComponent<DelayImageActivate>()->DelayActivate = 0.2f;
    engine->RunFrames(20, 0.02f);
    EXPECT_TRUE(image->enabled());
    TransitionController::EventStartTransition().Raise();
    EXPECT_FALSE(image->enabled());
    // Enabled again by hand, so a listener that was still subscribed would show itself by
    // switching it off.
    image->SetEnabled(true);
    TransitionController::EventStartTransition().Raise();
    EXPECT_TRUE(image->enabled()) << "it listens for one transition only";
}

} // namespace
} // namespace shelltest
