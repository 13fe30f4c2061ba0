/*
 * Runs tweens through a whole engine frame, to check what the module hooks up: delays and fades
 * that ignore the time scale, targets destroyed part way, and tweens tied to physics steps.
 * AddTweenModule must come before the first tween. The tests then create tweens, advance the
 * engine in fixed frames and compare values and callback counts with the elapsed time.
 */
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>

#include <gtest/gtest.h>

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
    Tween scaled = DoScale(go->transform(), 2.0f, 0.5f);
    _engine.SetTimeScale(0.0f);
    // 0.24 s is one frame short of the 0.25 s delay, so the fade has written nothing yet. The 13
    // frames after it make 0.5 s, exactly the delay plus the duration.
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
        Tween move = DoMove(go->transform(), Vector3(10, 0, 0), 1.0f)
                         .SetDelay(delay)
                         .OnStart([&] { ++starts; })
                         .OnComplete([&] { ++completes; })
                         .OnKill([&] { ++kills; });
        Tween axis = DoMoveY(go->transform(), 3.0f, 1.0f).SetDelay(delay);
        // After 0.2 s the move without a delay is under way, while the delayed one has not read
        // its start value.
        _engine.RunFrames(10, 0.02f);
        EXPECT_EQ(go->transform().position().x > 0.0f, delay == 0.0f);
        Object::Destroy(go);
        // 1.2 s more takes the delayed tween past its 0.5 s delay, where it finds its transform
        // gone. It must end there without OnStart, though OnKill still fires once.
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
    // The shortcuts register the transform as the target, so its address finds the move and the
    // scale alike.
    EXPECT_EQ(Tweens::Kill(&go->transform()), 2);

    float stepped = 0.0f;
    Tweens::To([&] { return stepped; }, [&](float v) { stepped = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Fixed);
    _engine.RunFrame(0.1f); // five physics steps of 0.02 s
    EXPECT_NEAR(stepped, 0.1f, 1e-4f);
    _engine.SetTimeScale(0.0f);
    // At time scale 0 no physics step runs, so the value keeps the 0.1 it got from the five steps
    // before.
    _engine.RunFrame(0.1f);
    EXPECT_NEAR(stepped, 0.1f, 1e-4f);
}

} // namespace
