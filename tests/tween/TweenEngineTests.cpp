/*
 * Runs tweens on a bare engine in frames of fixed length and compares the values they write with
 * figures that can be worked out by hand. The fixture adds the tween module to a new engine before
 * each test, and objects and tweens are then created through calls that are not given that engine.
 * A value changes only as the engine advances, so the tests start a tween, run a known number of
 * frames and then look. They cover unscaled and physics-step time, lost targets, killing by
 * target, single axes, the direction of a turn and shaking.
 */
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace
{

class TweenEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { AddTweenModule(_engine); }
    Engine _engine;
};

TEST_F(TweenEngineTest, TransitionFadeRunsAtTimeScaleZeroOthersWait)
{
    GameObject* go = GameObject::Create("Cover");
    float alpha = 1.0f;
    int completes = 0;
    // A fade from 0 that waits 0.25 s, independent of the time scale.
    alpha = 0.0f;
    Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.25f)
        .SetEase(Ease::OutCubic)
        .SetDelay(0.25f)
        .SetUpdate(true)
        .OnComplete([&] { ++completes; });
    // This tween also lasts 0.5 s, so it would be finished by the end of the test if the time
    // scale did not hold it at its first value.
    Tween scaled = DoScale(go->transform(), 2.0f, 0.5f);
    _engine.SetTimeScale(0.0f);
    // Twelve frames stop just short of the 0.25 s delay. Thirteen more reach 0.5 s, which is the
    // delay plus the fade's own 0.25 s.
    _engine.RunFrames(12, 0.02f); // 0.24 s
    EXPECT_EQ(alpha, 0.0f);
    _engine.RunFrames(13, 0.02f); // 0.5 s
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f) << "scaled tweens stand still at time scale 0";
    EXPECT_TRUE(scaled.IsPlaying());
}

TEST_F(TweenEngineTest, DestroyedTargetEndsItsTweenSilently)
{
    // Destroyed while running, and destroyed while the tween still waits out its delay (its start
    // value is read from the gone object then).
    for (const float delay : {0.0f, 0.5f})
    {
        SCOPED_TRACE(delay);
        GameObject* go = GameObject::Create("Coin");
        int completes = 0, starts = 0, kills = 0;
        // Losing the target ends the tween through OnKill and not OnComplete, so code that must
        // run in either case belongs in OnKill.
        Tween move = DoMove(go->transform(), Vector3(10, 0, 0), 1.0f)
                         .SetDelay(delay)
                         .OnStart([&] { ++starts; })
                         .OnComplete([&] { ++completes; })
                         .OnKill([&] { ++kills; });
        Tween axis = DoMoveY(go->transform(), 3.0f, 1.0f).SetDelay(delay);
        _engine.RunFrames(10, 0.02f);
        EXPECT_EQ(go->transform().position().x > 0.0f, delay == 0.0f);
        Object::Destroy(go);
        // This brings the total to 1.4 s. The delayed tween would have started at 0.5 s and ended
        // at 1.5 s, so its start count of 0 shows that it ended without ever starting.
        _engine.RunFrames(60, 0.02f);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(axis.IsActive());
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(starts, delay == 0.0f ? 1 : 0);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenEngineTest, KillByTransformTargetAndPhysicsStepTweens)
{
    GameObject* go = GameObject::Create("Camera");
    DoMoveX(go->transform(), 5.0f, 1.0f).SetEase(Ease::InOutFlash);
    DoScale(go->transform(), 3.0f, 1.0f);
    // The transform's address is the key that both shortcuts share, so one call ends the two of
    // them and returns their number.
    EXPECT_EQ(Tweens::Kill(&go->transform()), 2);

    float stepped = 0.0f;
    Tweens::To([&] { return stepped; }, [&](float v) { stepped = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Fixed);
    // One frame of 0.1 s holds five steps, and a linear climb to 1 over one second has then
    // reached 0.1.
    _engine.RunFrame(0.1f); // five physics steps of 0.02 s
    EXPECT_NEAR(stepped, 0.1f, 1e-4f);
    // At time scale 0 a frame adds no physics time, so no step runs and the value must stay where
    // it was.
    _engine.SetTimeScale(0.0f);
    _engine.RunFrame(0.1f);
    EXPECT_NEAR(stepped, 0.1f, 1e-4f);
}

TEST_F(TweenEngineTest, AxisShortcutsMoveOnlyTheirAxis)
{
    GameObject* parent = GameObject::Create("Chest");
    // The parent's offset puts the child at (11, 22, 33) in the world but (1, 2, 3) locally. A
    // shortcut that worked in the wrong space would miss its target.
    parent->transform().SetPosition(Vector3(10, 20, 30));
    GameObject* go = GameObject::Create("Hat", &parent->transform());
    go->transform().SetLocalPosition(Vector3(1, 2, 3));
    struct Case
    {
        const char* name;
        Tween (*make)(Transform&, float, float);
        bool local;
        int axis;
    };
    const Case cases[] = {
        {"DoMoveX", &DoMoveX, false, 0},
        {"DoMoveY", &DoMoveY, false, 1},
        {"DoMoveZ", &DoMoveZ, false, 2},
        {"DoLocalMoveY", &DoLocalMoveY, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The start is read again for each case and in that case's own space, because the cases
        // before it have already moved the object.
        const Vector3 before = c.local ? go->transform().localPosition() : go->transform().position();
        c.make(go->transform(), 2.5f, 0.1f);
        // Six frames make 0.12 s, a little over the 0.1 s move, so the end value has been written.
        _engine.RunFrames(6, 0.02f);
        const Vector3 after = c.local ? go->transform().localPosition() : go->transform().position();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(after[axis], axis == c.axis ? 2.5f : before[axis], 1e-4f) << axis;
    }
}

TEST_F(TweenEngineTest, RotationsTakeTheShorterWayRound)
{
    // An egg swinging between -5 and +5 degrees about z: its z reads 355 after the first swing.
    GameObject* go = GameObject::Create("Egg");
    go->transform().SetLocalEulerAngles(Vector3(0, 0, -5));
    ASSERT_NEAR(go->transform().localEulerAngles().z, 355.0f, 1e-3f);
    // Taken as plain numbers, 355 to 5 would swing back through 180. The shorter way is only 10
    // degrees, through zero.
    DoLocalRotate(go->transform(), Vector3(0, 0, 5), 1.0f).SetEase(Ease::Linear);
    float widest = 0.0f;
    for (int i = 0; i < 50; ++i)
    {
        _engine.RunFrame(0.02f);
        // DeltaAngle turns a reading of 355 into -5, so both sides of the swing are measured as 5
        // degrees from the middle.
        widest = std::max(widest, std::fabs(Mathf::DeltaAngle(0.0f, go->transform().localEulerAngles().z)));
    }
    EXPECT_LE(widest, 5.0f + 1e-3f) << "the swing stays within the two sides";
    EXPECT_NEAR(go->transform().localEulerAngles().z, 5.0f, 1e-3f);

    DoRotate(go->transform(), Vector3(0, 0, 350), 1.0f).SetEase(Ease::Linear);
    // Half of the one-second turn has passed: 5 minus half of 15 gives -2.5.
    _engine.RunFrames(25, 0.02f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, go->transform().eulerAngles().z), -2.5f, 1e-2f) << "5 -> 350 turns back 15";
}

TEST_F(TweenEngineTest, ShakeScaleStaysNearAndEndsOnTheStartScale)
{
    GameObject* go = GameObject::Create("Emitter");
    go->transform().SetLocalScale(Vector3(2.0f));
    for (const bool fadeOut : {false, true})
    {
        SCOPED_TRACE(fadeOut);
        int completes = 0;
        // The shake lasts 0.6 s with a strength of 0.3, so the 30 frames below cover it exactly.
        DoShakeScale(go->transform(), 0.6f, 0.3f, 10, 90.0f, fadeOut).OnComplete([&] { ++completes; });
        float widest = 0.0f, lateWidest = 0.0f;
        for (int i = 0; i < 30; ++i)
        {
            _engine.RunFrame(0.02f);
            // The length covers all three axes together, so the strength limits the whole offset
            // and not each axis by itself.
            const float off = glm::length(go->transform().localScale() - Vector3(2.0f));
            widest = std::max(widest, off);
            // These are the last five frames. For a fading shake the offset there must stay under
            // a quarter of the strength, 0.075.
            if (i >= 25)
                lateWidest = std::max(lateWidest, off);
        }
        EXPECT_LE(widest, 0.3f + 1e-4f);
        EXPECT_GT(widest, 0.1f) << "it does shake";
        if (fadeOut)
        {
            EXPECT_LT(lateWidest, 0.3f * 0.25f) << "a fading shake has died down near its end";
        }
        EXPECT_EQ(completes, 1);
        // The comparison is exact: the shake must put back the scale it began with, not merely
        // come near it. The second pass also starts from that value.
        EXPECT_EQ(go->transform().localScale(), Vector3(2.0f));
    }
}

} // namespace
