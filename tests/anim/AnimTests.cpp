/*
 * Checks curve evaluation on its own, then an animator stepped by an engine in fixed frames of
 * 0.02 s. The animator tests share one object with two states, a looping 1 s clip and a 0.5 s clip
 * that ends. Events go from the playing state to a probe component on the same object, which has
 * registered handlers under the events' function names. A test starts a state, runs a number of
 * frames, then reads the probe's calls, the transform and the animator.
 */
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace platform;

namespace
{

TEST(AnimationCurveTest, EmptyOneKeyAndClampedEnds)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.Evaluate(-10.0f), 0.0f);

    AnimationCurve single({Keyframe{0.3f, 7.0f, 1.0f, 1.0f}});
    EXPECT_EQ(single.Evaluate(-1.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(5.0f), 7.0f);

    // The arguments are start time, start value, end time and end value. The slope is 2, so t =
    // 0.5 gives 2 + 0.5 x 2 = 3, while -1 and 9 lie outside and return the end values 2 and 6.
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 2.0f, 2.0f, 6.0f);
    struct Case
    {
        float t;
        float expected;
    };
    for (const Case& c : {Case{-1.0f, 2.0f}, Case{0.0f, 2.0f}, Case{0.5f, 3.0f}, Case{1.0f, 4.0f}, Case{2.0f, 6.0f},
                          Case{9.0f, 6.0f}})
        EXPECT_NEAR(line.Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
}

TEST(AnimationCurveTest, HermiteTangentsAndSteps)
{
    // Flat tangents: smoothstep between the keys.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    // Smoothstep at 0.25: 3 x 0.0625 - 2 x 0.015625 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);

    // A steep out-tangent overshoots before settling on the next key.
    AnimationCurve steep({Keyframe{0.0f, 0.0f, 0.0f, 4.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    // At 0.6 the end value contributes 0.648 and the out-tangent 4 x 0.096 = 0.384, together
    // 1.032.
    EXPECT_GT(steep.Evaluate(0.6f), 1.0f);
    EXPECT_NEAR(steep.Evaluate(1.0f), 1.0f, 1e-6f);

    // Segment length scales the tangents: a line over 0..4 stays a line.
    const AnimationCurve longLine = AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 8.0f);
    EXPECT_NEAR(longLine.Evaluate(1.0f), 2.0f, 1e-5f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent makes the segment a step: the left value holds up to the next key, whose
    // own time already gives the new value. The cubic could not yield a finite value from it.
    AnimationCurve step({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 5.0f, inf, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);

    AnimationCurve built;
    built.AddKey(1.0f, 10.0f);
    built.AddKey(0.0f, 0.0f);
    built.AddKey(1.0f, 20.0f); // same time replaces
    ASSERT_EQ(built.length(), 2);
    EXPECT_EQ(built.keys[0].time, 0.0f);
    EXPECT_EQ(built.Evaluate(2.0f), 20.0f);
}

// Records the animation events it receives by name.
class EventProbe : public Component
{
public:
    std::vector<std::string> calls;
    std::string lastArg;
    void Awake() override
    {
        RegisterMessage("OnChestOpened", [this] { calls.push_back("OnChestOpened"); });
        RegisterMessage("OnTick", [this](const MessageArg& a) {
            calls.push_back("OnTick");
            if (const auto* s = std::get_if<std::string>(&a))
                lastArg = *s;
        });
    }
};

class AnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddAnimatorModule(_engine);
        _object = GameObject::Create("Chest");
        _probe = _object->AddComponent<EventProbe>();
        _animator = _object->AddComponent<Animator>();
        AnimatorState idle;
        idle.name = "Chest_Idle";
        idle.length = 1.0f;
        idle.loop = true;
        AnimationEvent tick;
        // Placed exactly at the clip's length, so it is raised as the loop wraps.
        tick.time = 1.0f;
        tick.functionName = "OnTick";
        tick.argument = AnimationEvent::ArgumentKind::String;
        tick.stringParameter = "loop";
        idle.events.push_back(tick);
        AnimatorState open;
        open.name = "Chest_Open";
        open.length = 0.5f;
        AnimationTrack scale;
        scale.property = AnimatedProperty::Scale;
        scale.curve = AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 2.0f);
        open.tracks.push_back(scale);
        AnimationEvent end;
        end.time = 0.5f;
        end.functionName = "OnChestOpened";
        open.events.push_back(end);
        _animator->states = {idle, open};
    }

    Engine _engine;
    GameObject* _object = nullptr;
    EventProbe* _probe = nullptr;
    Animator* _animator = nullptr;
};

TEST_F(AnimatorTest, ClipEndEventCallsNamedMethodOnceAndPoseFollowsTrack)
{
    _animator->Play("Chest_Open");
    EXPECT_TRUE(_animator->IsInState("Chest_Open"));
    _engine.RunFrames(12, 0.02f); // 0.24 s
    // The scale goes from 1 to 2 in 0.5 s, so 0.24 s gives 1 + 2 x 0.24 = 1.48.
    EXPECT_NEAR(_object->transform().localScale().x, 1.48f, 1e-3f);
    EXPECT_TRUE(_probe->calls.empty());
    _engine.RunFrames(20, 0.02f);
    EXPECT_EQ(_probe->calls, (std::vector<std::string>{"OnChestOpened"}));
    EXPECT_FALSE(_animator->isPlaying());
    EXPECT_FLOAT_EQ(_object->transform().localScale().x, 2.0f) << "the last sample stays";
    _engine.RunFrames(20, 0.02f);
    EXPECT_EQ(_probe->calls.size(), 1u);
}

TEST_F(AnimatorTest, LoopingStateRaisesItsEndEventEveryWrapWithArgument)
{
    _animator->Play("Chest_Idle");
    _engine.RunFrames(125, 0.02f); // 2.5 s
    // The wraps at 1 s and 2 s give two calls. normalizedTime keeps the whole loops, hence 2.5
    // below and not 0.5.
    EXPECT_EQ(_probe->calls.size(), 2u);
    EXPECT_EQ(_probe->lastArg, "loop");
    EXPECT_NEAR(_animator->normalizedTime(), 2.5f, 0.03f);
}

TEST_F(AnimatorTest, SpeedScalesAndZeroHolds)
{
    _animator->Play("Chest_Open");
    _animator->SetSpeed(0.0f);
    // One second, twice the clip's length, passes without progress, yet the animator still counts
    // as playing.
    _engine.RunFrames(50, 0.02f);
    EXPECT_TRUE(_probe->calls.empty());
    EXPECT_TRUE(_animator->isPlaying());
    _animator->SetSpeed(2.0f);
    _engine.RunFrames(13, 0.02f); // 0.26 s x 2
    EXPECT_EQ(_probe->calls.size(), 1u);
}

TEST_F(AnimatorTest, ScaledTimeStopsAtTimeScaleZeroUnscaledModeDoesNot)
{
    _animator->Play("Chest_Open");
    _engine.SetTimeScale(0.0f);
    _engine.RunFrames(40, 0.02f);
    EXPECT_TRUE(_probe->calls.empty());
    // Switched in mid-clip with the time scale still 0: the 40 frames make 0.8 s of unscaled time,
    // enough to pass the end at 0.5 s.
    _animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    _engine.RunFrames(40, 0.02f);
    EXPECT_EQ(_probe->calls.size(), 1u);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndChangesNothing)
{
    _animator->Play("Chest_Idle");
    LogCapture log;
    _animator->Play("Chest_Wobble");
    EXPECT_TRUE(log.Contains("Chest_Wobble", LogLevel::Warning));
    EXPECT_TRUE(_animator->IsInState("Chest_Idle"));
}

TEST_F(AnimatorTest, HandlerSwitchingStateDropsTheRestAndDestroyIsSafe)
{
    // Registering the name again replaces the handler set in Awake, so the list holds just one
    // entry. The new handler changes state while the animator is still raising the old state's
    // event.
    _probe->RegisterMessage("OnChestOpened", [this] {
        _probe->calls.push_back("switch");
        _animator->Play("Chest_Idle");
    });
    _animator->Play("Chest_Open");
    _engine.RunFrames(30, 0.02f);
    EXPECT_EQ(_probe->calls, (std::vector<std::string>{"switch"}));
    EXPECT_TRUE(_animator->IsInState("Chest_Idle"));

    // Destroys the animator's own object from within its event. Idle has run for about 0.1 s by
    // now, so the next 1.2 s pass its tick at 1 s. Afterwards the fixture's object pointers must
    // not be used.
    _probe->RegisterMessage("OnTick", [this] { Object::Destroy(_object); });
    _engine.RunFrames(60, 0.02f);
    EXPECT_EQ(_engine.gameObjectCount(), 0u);
}

TEST(AnimatorRegistryTest, RegistersByName)
{
    ComponentRegistry registry;
    RegisterAnimComponents(registry);
    EXPECT_NE(registry.Find("Animator"), nullptr);
}

} // namespace
