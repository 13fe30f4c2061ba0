/*
 * Checks the ease functions by value and the tween manager by stepping it by hand. The fixture
 * makes its own manager the current one, so tweens built through Tweens::To land in it and move
 * when Run, Update or FixedUpdate advances it. The tests tween local variables through getter and
 * setter lambdas and compare them with values worked out from the elapsed time. Those lambdas hold
 * references, so a tween must not be advanced once its locals are gone. The object-target test
 * adds an Engine to have real objects to create and destroy.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <string>
#include <vector>

using namespace platform;

namespace
{

class TweenTest : public ::testing::Test
{
protected:
    // Tweens::To and the other static calls work on the current manager. It is cleared again in
    // TearDown because _manager dies with the fixture and the pointer would dangle.
    void SetUp() override { TweenManager::SetCurrent(&_manager); }
    void TearDown() override { TweenManager::SetCurrent(nullptr); }

    // Advances normal tweens by aSeconds in steps of aStep, scaled time running at aScale.
    void Run(float aSeconds, float aStep = 0.05f, float aScale = 1.0f)
    {
        // The 1e-5 margin absorbs float error in the running sum: ten steps of 0.05 may add up to
        // slightly under 0.5, and without it an eleventh step would run. A remainder smaller than
        // a step still costs a whole step. aSeconds counts unscaled time, so at aScale 0.5 a run
        // of 0.25 s gives scaled tweens 0.125 s.
        for (float t = 0.0f; t < aSeconds - 1e-5f; t += aStep)
            _manager.Update(aStep * aScale, aStep);
    }

    // Both lambdas capture aValue by reference, so the variable must outlive the tween. The start
    // value is not passed in: the getter supplies it when the tween starts.
    Tween FloatTo(float& aValue, float aEnd, float aDuration)
    {
        return Tweens::To([&aValue] { return aValue; }, [&aValue](float v) { aValue = v; }, aEnd, aDuration);
    }

    TweenManager _manager;
};

TEST(EaseTest, EndsAndKnownPoints)
{
    // The range depends on the enum's order: it stops before Flash because an ease of the flash
    // family can end on 0 or 1 depending on its flash count.
    for (int i = static_cast<int>(Ease::Linear); i < static_cast<int>(Ease::Flash); ++i)
    {
        const Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-5f) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-5f) << EaseName(e);
        // Time outside 0 to 1 is clamped on the way in. The result is not clamped, as the back and
        // elastic checks further down show.
        EXPECT_NEAR(EvaluateEase(e, -3.0f), 0.0f, 1e-5f) << "clamped below: " << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 7.0f), 1.0f, 1e-5f) << "clamped above: " << EaseName(e);
    }
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    // Values worked out from the curves: InExpo at 0.5 is 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125,
    // OutCirc is sqrt(1 - 0.25) = 0.8660254, and InOutQuad at 0.25 is 2 * 0.0625 = 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f}, {Ease::InQuart, 0.5f, 0.0625f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutQuad, 0.25f, 0.125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f) << "back overshoots the end";
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f) << "back pulls behind the start";
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f) << "elastic swings past the end";
}

TEST(EaseTest, FlashCountsAndDataOrder)
{
    // Pins the enum's number, so inserting or removing an ease ahead of this one fails here.
    EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
    // The default overshoot makes one flash, so a move with a flash ease lands on its end value.
    EXPECT_NEAR(EvaluateEase(Ease::InOutFlash, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::InOutFlash, 0.5f), 0.5f, 1e-6f);
    // Two flashes: out and back.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f, 2.0f), 0.0f, 1e-6f);
    // An odd number of flashes finishes on the end value and an even number back at the start:
    // three give 1 where two gave 0.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f, 3.0f), 1.0f, 1e-6f);

    Ease parsed = Ease::Linear;
    EXPECT_TRUE(ParseEase("OutCubic", parsed));
    EXPECT_EQ(parsed, Ease::OutCubic);
    // A name that isn't known returns false and leaves the output as it was, so parsed still holds
    // OutCubic from the call before.
    EXPECT_FALSE(ParseEase("Wobble", parsed));
    EXPECT_EQ(parsed, Ease::OutCubic);
    EXPECT_STREQ(EaseName(Ease::InOutFlash), "InOutFlash");
}

TEST_F(TweenTest, ReachesEndValueAndCompletesOnce)
{
    float v = 2.0f;
    int completes = 0;
    Tween t = FloatTo(v, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    // Half of the way from 2 to 10 is 6. A tween that ignored the getter and started from 0 would
    // stand at 5.
    Run(0.5f);
    EXPECT_NEAR(v, 6.0f, 1e-4f) << "halfway from the value at start";
    EXPECT_TRUE(t.IsPlaying());
    // 1.1 s have now run against a duration of 1 s. The overshoot must not push v past 10, and by
    // default a completed tween is removed, which is why the handle goes inactive.
    Run(0.6f);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(_manager.ActiveCount(), 0);
    // Runs on past the end to show that the completed tween doesn't fire a second time.
    Run(1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DelayHoldsAndStartValueIsReadWhenItEnds)
{
    float v = 0.0f;
    Tween t = FloatTo(v, 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    // 0.2 s stays inside the 0.25 s delay, so the setter has not written anything yet.
    Run(0.2f);
    EXPECT_EQ(v, 0.0f);
    v = 0.5f; // moved during the delay: the tween starts from here
    // The first 0.05 s uses up the delay. The other 0.25 s is half the duration, so v goes half
    // way from 0.5 to 1, which is 0.75. A start value read at creation would give 0.5 instead.
    Run(0.05f + 0.25f);
    EXPECT_NEAR(v, 0.75f, 1e-4f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless)
{
    float restart = 0.0f, yoyo = 0.0f, endless = 0.0f;
    int restartSteps = 0, yoyoCompletes = 0;
    FloatTo(restart, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2).OnStepComplete([&] { ++restartSteps; });
    FloatTo(yoyo, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++yoyoCompletes; });
    // A loop count of -1 means endless.
    Tween e = FloatTo(endless, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);

    // 1.5 s is half way through the second loop, where the restarting and the yoyo tween both
    // stand at 5. The next quarter second tells them apart: 7.5 going up against 2.5 going down.
    Run(1.5f);
    EXPECT_NEAR(restart, 5.0f, 1e-3f);
    EXPECT_NEAR(yoyo, 5.0f, 1e-3f);
    EXPECT_EQ(restartSteps, 1);
    Run(0.25f);
    EXPECT_NEAR(restart, 7.5f, 1e-3f) << "restart runs forwards again";
    EXPECT_NEAR(yoyo, 2.5f, 1e-3f) << "yoyo's second loop runs backwards";
    Run(0.3f);
    EXPECT_FLOAT_EQ(restart, 10.0f);
    EXPECT_FLOAT_EQ(yoyo, 0.0f) << "two yoyo loops end on the start value";
    EXPECT_EQ(restartSteps, 2);
    EXPECT_EQ(yoyoCompletes, 1);

    Run(7.0f);
    EXPECT_TRUE(e.IsPlaying()) << "endless loops never complete";
    // About 9 s have passed in loops of 1 s. The bound of 8 leaves room for float error at the
    // last loop's edge.
    EXPECT_GE(e.CompletedLoops(), 8);
    // With loops included an endless tween has no length, which is reported as -1.
    EXPECT_EQ(e.Duration(true), -1.0f);
}

TEST_F(TweenTest, UnscaledRunsAtTimeScaleZeroAndFixedOnlyOnSteps)
{
    float scaled = 0.0f, unscaled = 0.0f, fixed = 0.0f;
    FloatTo(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTo(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    FloatTo(fixed, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);

    // Ten steps with a scaled delta of 0 and an unscaled delta of 0.05: the tween set to ignore
    // the time scale gets 0.5 s and the scaled one nothing.
    Run(0.5f, 0.05f, 0.0f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    EXPECT_EQ(fixed, 0.0f) << "no physics step ran";

    // Ten fixed steps of 0.02 s add 0.2 s to the tween with UpdateType::Fixed. Update leaves that
    // tween alone, as the earlier check on fixed showed.
    for (int i = 0; i < 10; ++i)
        _manager.FixedUpdate(0.02f);
    EXPECT_NEAR(fixed, 0.2f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f) << "fixed steps leave normal tweens alone";

    // Five steps at half speed give 5 * 0.025 = 0.125 s of scaled time.
    Run(0.25f, 0.05f, 0.5f);
    EXPECT_NEAR(scaled, 0.125f, 1e-4f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting)
{
    float a = 0.0f, b = 0.0f;
    int aCompletes = 0, bCompletes = 0, aKills = 0;
    Tween ta = FloatTo(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aCompletes; }).OnKill([&] {
        ++aKills;
    });
    Tween tb = FloatTo(b, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++bCompletes; });
    Run(0.5f);
    ta.Kill();
    // Passing true first moves the tween to its end value and fires OnComplete. The plain Kill
    // above leaves a at 0.5 and fires just OnKill.
    tb.Kill(true);
    EXPECT_NEAR(a, 0.5f, 1e-4f) << "a killed tween stays where it stood";
    EXPECT_EQ(aCompletes, 0);
    EXPECT_EQ(aKills, 1);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(bCompletes, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    ta.Kill(true); // a dead handle does nothing
    EXPECT_EQ(aCompletes, 0);
    Run(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
}

TEST_F(TweenTest, KillByTarget)
{
    // The two ints serve as keys: their addresses identify the targets and their values are not
    // read.
    int owner = 0, other = 0;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    int completes = 0;
    FloatTo(a, 1.0f, 1.0f).SetTarget(&owner).OnComplete([&] { ++completes; });
    // With a delay of 0.5 s this tween is still waiting when Kill comes at 0.25 s, so completing
    // it has to skip the rest of the delay.
    FloatTo(b, 1.0f, 1.0f).SetTarget(&owner).SetEase(Ease::Linear).SetDelay(0.5f);
    FloatTo(c, 1.0f, 1.0f).SetTarget(&other);
    Run(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(&owner));
    // The return value counts the tweens that matched, here a and b. The counter goes up by one
    // because b has no OnComplete.
    EXPECT_EQ(Tweens::Kill(&owner, true), 2);
    EXPECT_FALSE(Tweens::IsTweening(&owner));
    EXPECT_TRUE(Tweens::IsTweening(&other));
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f) << "completing a waiting tween skips its delay";
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::Kill(&other), 1);
    EXPECT_LT(c, 1.0f);
    // A null target matches nothing, so tweens without a target can't be killed by accident this
    // way.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, GoneTargetEndsSilently)
{
    bool alive = true;
    float v = 0.0f;
    int completes = 0, updates = 0;
    // Built directly on the manager because the getter and setter here return a bool: false tells
    // the manager that the object behind the tween is gone.
    Tween t = _manager
                  .Create(
                      [&](TweenValue& x)
                      {
                          x = TweenValue(v, 0, 0, 0);
                          return true;
                      },
                          [&](const TweenValue& x)
                          {
                              if (!alive)
                                  return false;
                              v = x.x;
                              return true;
                          },
                          TweenValue(1, 0, 0, 0), 1.0f)
                  .OnComplete([&] { ++completes; })
                  .OnUpdate([&] { ++updates; });
    Run(0.5f);
    // OnUpdate is counted up to the moment the target goes. The refused write must end the tween
    // without another OnUpdate and without OnComplete.
    const int updatesBefore = updates;
    alive = false;
    Run(0.1f);
    EXPECT_FALSE(t.IsActive());
    Run(1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(updates, updatesBefore);
}

TEST_F(TweenTest, SequenceAppendJoinInsertAndCallbacks)
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::vector<std::string> log;
    Tween seq = Tweens::Sequence();
    // The timeline in seconds: x to 1 and y to 2 both run from 0 to 1, x to 3 runs from 1 to 2,
    // and z is placed at 0.5 to 1. The interval stretches the sequence to 2.5, where the callback
    // sits. Join starts with the tween appended before it, and Insert doesn't move the place where
    // the next Append goes.
    seq.Append(FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(FloatTo(y, 2.0f, 1.0f).SetEase(Ease::Linear))
        .Append(FloatTo(x, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("x2"); }))
        .Insert(0.5f, FloatTo(z, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("end-callback"); })
        .OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    // At 0.5 s the inserted z tween is just starting, so it still reads 0.
    Run(0.5f);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_NEAR(y, 1.0f, 1e-4f);
    EXPECT_NEAR(z, 0.0f, 1e-4f);
    // At 1.25 s the second x tween is a quarter done: 1 + 2 * 0.25 = 1.5. Had it read its start
    // when the sequence was built, x would be 0.75.
    Run(0.75f);
    EXPECT_NEAR(x, 1.5f, 1e-4f) << "the second x tween starts from where the first ended";
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_FLOAT_EQ(z, 1.0f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"x2"}));
    // 2.6 s is past the end at 2.5 s. The appended callback comes before the sequence's own
    // OnComplete.
    Run(0.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"x2", "end-callback", "complete"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(_manager.ActiveCount(), 0) << "the sequence's tweens end with it";
}

TEST_F(TweenTest, SequenceLoopsRestartFromFirstValue)
{
    float x = 0.0f;
    Tween seq = Tweens::Sequence();
    seq.Append(FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Append(FloatTo(x, 2.0f, 1.0f).SetEase(Ease::Linear))
        .SetLoops(2);
    // 2.25 s is a quarter second into the second loop. x is 0.25 because the first tween goes back
    // to its first start value of 0 and doesn't continue from the 2 that the first loop ended on.
    Run(2.25f);
    EXPECT_NEAR(x, 0.25f, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(x, 1.25f, 1e-3f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FALSE(seq.IsActive());

    x = 0.0f;
    Tween yoyo = Tweens::Sequence();
    yoyo.Append(FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    // After 1 s forwards, half a second backwards takes x from 1 to 0.5. The 0.6 s that follow
    // finish the loop on the start value.
    Run(1.5f);
    EXPECT_NEAR(x, 0.5f, 1e-3f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(x, 0.0f);
}

TEST_F(TweenTest, BuildingAStartedSequenceIsRefused)
{
    float x = 0.0f;
    Tween seq = Tweens::Sequence().Append(FloatTo(x, 1.0f, 1.0f));
    // Once a sequence has been advanced its contents are fixed, so the Append below changes
    // neither its duration nor who owns the late tween.
    Run(0.1f);
    Tween late = FloatTo(x, 5.0f, 1.0f);
    seq.Append(late);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    EXPECT_TRUE(late.IsActive()) << "the refused tween runs on its own";
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens)
{
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tween tc = FloatTo(c, 1.0f, 10.0f);
    Tween chained;
    FloatTo(a, 1.0f, 0.1f).OnComplete(
        [&]
        {
            // Kills a tween and creates others while the manager is still walking its list, so the
            // sweep must cope with both kinds of change.
            tc.Kill();
            chained = FloatTo(b, 1.0f, 0.1f).SetEase(Ease::Linear);
            for (int i = 0; i < 200; ++i) // grows the pools mid-sweep
                FloatTo(c, 1.0f, 0.01f);
        });
    // Two steps: the callback fires in the second one, so the chained tween has been created but
    // not yet advanced.
    Run(0.1f);
    EXPECT_FALSE(tc.IsActive());
    EXPECT_TRUE(chained.IsActive());
    EXPECT_EQ(b, 0.0f) << "a tween made during a sweep first moves in the next one";
    Run(0.05f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    Run(0.1f);
    EXPECT_EQ(_manager.ActiveCount(), 0);

    // A setter that kills its own tween half way: OnKill is the last thing that tween does.
    std::vector<std::string> order;
    float v = 0.0f;
    Tween self;
    // The setter captures self by reference because the handle is assigned after To returns.
    // Capturing by value would copy the empty handle, and the Kill inside would do nothing.
    self = Tweens::To([&] { return v; },
                      [&](float x)
                      {
                          v = x;
                          if (x > 0.5f)
                              self.Kill();
                      },
                      1.0f, 1.0f)
               .SetEase(Ease::Linear)
               .OnUpdate([&] { order.push_back("update"); })
               .OnKill([&] { order.push_back("kill"); });
    // 2 s in all, twice the duration, so a tween that survived its own Kill would reach 1. The
    // setter runs before OnUpdate, so an update logged after the kill would show up as the last
    // entry.
    for (int i = 0; i < 40; ++i)
        Run(0.05f);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), "kill");
    EXPECT_EQ(std::count(order.begin(), order.end(), "kill"), 1);
    EXPECT_LT(v, 0.6f);
}

TEST_F(TweenTest, TypedTweensFreeFloatAndDelayedCall)
{
    // A tween with no setter only keeps time.
    int waited = 0;
    _manager.Create(nullptr, nullptr, TweenValue(0.0f), 0.5f).OnComplete([&] { ++waited; });
    Run(0.6f);
    EXPECT_EQ(waited, 1);

    int coins = 0;
    Color colour = Color::white();
    Vector3 pos(0.0f);
    std::vector<float> seen;
    bool called = false;
    // Integers, colours and vectors go through the same call. After 0.25 s of 1 s the coins are
    // 25, the alpha has gone from 1 to 0.75, and pos.y is a quarter of 4.
    Tweens::To([&] { return coins; }, [&](int v) { coins = v; }, 100, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Color v) { colour = v; }, Color(0, 0, 0, 0), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return pos; }, [&](Vector3 v) { pos = v; }, Vector3(2, 4, 6), 1.0f).SetEase(Ease::Linear);
    // Has no getter: the start value is given, and the result goes to the callback.
    Tweens::Float(10.0f, 20.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Tweens::DelayedCall(0.3f, [&] { called = true; });
    Run(0.25f);
    EXPECT_EQ(coins, 25);
    EXPECT_NEAR(colour.a, 0.75f, 1e-4f);
    EXPECT_NEAR(pos.y, 1.0f, 1e-4f);
    EXPECT_FALSE(called);
    Run(0.1f);
    EXPECT_TRUE(called);
    Run(1.0f);
    EXPECT_EQ(coins, 100);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 20.0f);
}

TEST_F(TweenTest, PauseRestartAndKeptTweens)
{
    float v = 0.0f;
    int completes = 0;
    // SetAutoKill(false) keeps the completed tween in the manager, so its handle stays usable for
    // Restart until it is killed explicitly.
    Tween t = FloatTo(v, 1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Run(0.5f);
    t.Pause();
    Run(0.5f);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    t.Play();
    Run(0.6f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_TRUE(t.IsActive()) << "kept after completing";
    EXPECT_FALSE(t.IsPlaying());
    // With v back at 0, the 0.5 expected below holds whether Restart reuses the first start value
    // or reads v again.
    v = 0.0f;
    t.Restart();
    Run(0.5f);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    Run(0.6f);
    EXPECT_EQ(completes, 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

} // namespace

namespace
{

// Durations and steps come from content and scripts; none of them may overflow a count or flood callbacks.
TEST_F(TweenTest, AnEndlessTweenFarShorterThanAFrameCountsItsLoopsAndCapsItsStepCallbacks)
{
    float value = 0.0f;
    int steps = 0;
    Tween t = FloatTo(value, 1.0f, 1e-7f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
        ++steps;
    });
    // One frame of 0.02 s covers about 200,000 loops of 1e-7 s. OnStepComplete may run at most 64
    // times for them, so a tiny duration can't stall a frame.
    _manager.Update(0.02f, 0.02f);
    EXPECT_GT(steps, 0);
    EXPECT_LE(steps, 64) << "callbacks per advance are capped";
    // 0.02 s of 1e-7 s loops: far past what 32 bits of loops would count over a long session.
    for (int i = 0; i < 50; ++i)
        _manager.Update(10000.0f, 10000.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), std::numeric_limits<int>::max()) << "the public count saturates";
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
}

TEST(EaseTest, FlashStepsFromHugeOvershootsStayInRange)
{
    // 3e9 is already past the range of int, and infinity has no whole number of flashes, so a
    // plain conversion of the overshoot to int would be undefined.
    for (float overshoot : {1e30f, 3e9f, std::numeric_limits<float>::infinity()})
        for (float t : {0.0f, 0.37f, 1.0f})
        {
            const float v = EvaluateEase(Ease::Flash, t, overshoot);
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << overshoot << " at " << t << ": " << v;
        }
}

} // namespace



namespace
{

TEST_F(TweenTest, ObjectTargetsAreKeyedByHandleNotByAddress)
{
    Engine engine;
    GameObject* old = GameObject::Create("Old");
    float value = 0.0f;
    // The tween animates a local float and uses the object just as its key. Nothing advances
    // _manager in this test, so t stays active after its target is gone.
    Tween t = FloatTo(value, 1.0f, 1.0f).SetTarget(old);
    EXPECT_TRUE(Tweens::IsTweening(old));
    Object::DestroyImmediate(old);
    engine.RunFrame(0.0f); // the old object's memory goes back to the allocator
    // A new object, quite possibly at the freed address: never taken for the old target.
    GameObject* fresh = GameObject::Create("Fresh");
    EXPECT_FALSE(Tweens::IsTweening(fresh));
    EXPECT_EQ(Tweens::Kill(fresh), 0);
    // The untyped overload must not match on the bare address either, even if the new object took
    // over the old one's memory.
    EXPECT_FALSE(Tweens::IsTweening(static_cast<const void*>(fresh)));
    EXPECT_TRUE(t.IsActive());
    // Still found by its own object while that lives, by address or by object.
    float other = 0.0f;
    Tween u = FloatTo(other, 1.0f, 1.0f).SetTarget(fresh);
    EXPECT_TRUE(Tweens::IsTweening(static_cast<const void*>(fresh)));
    EXPECT_EQ(Tweens::Kill(fresh), 1);
    EXPECT_FALSE(u.IsActive());
}

} // namespace
