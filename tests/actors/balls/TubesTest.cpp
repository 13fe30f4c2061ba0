// Bubble tubes: emission periods, the period handed from tube to tube (taken once per tube, reset with the
// level), the pools, the controllers, and the closed tube that opens when its keys are taken.
#include "../support/ActorsFixture.h"

#include "actors/balls/AirBall.h"
#include "actors/balls/BallItems.h"
#include "actors/base/IBallLevelFlow.h"
#include "actors/balls/Tubes.h"
#include "actors/base/TransformData.h"
#include "actors/targets/Targets.h"
#include "actors/targets/TubeRagdoll.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/ZilPool.h>
#include <platform/audio/Audio.h>
#include <platform/audio/AudioSource.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/MeshRenderer.h>
#include <platform/ui/Graphic.h>

#include <string>

#include <vector>

using namespace actors_test;

namespace
{

// Records the level's outcome calls as words in the order they arrive. Comparing the whole list
// with {"fail"} or {"win"} proves both that the call came and that it came only once. SetTurning
// leaves no trace, so it cannot disturb such a comparison.
class FakeFlow : public Behaviour, public IBallLevelFlow
{
public:
    std::vector<std::string> calls;
    void StopLevelForWin() override { calls.emplace_back("stop"); }
    void ActivateLevelWin() override { calls.emplace_back("win"); }
    void ActivateLevelFail() override { calls.emplace_back("fail"); }
    void SetTurning(bool) override {}
};

// Tubes that aren't constant share the static Tube::CurrentNewItemDelay, so within a test the
// order in which they are activated decides their periods. Tests that need a fixed period set
// ConstantBubbles.
class Tubes : public ActorsFixture
{
protected:
    void SetUp() override
    {
        ActorsFixture::SetUp();
        // Registers the type only if the name is still free, so the set-up works whether or not
        // the registry already holds it.
        if (_registry.Find("ZilPoolable") == nullptr)
            _registry.Register<ZilPoolable>("ZilPoolable");
        // The static outlives a single test. Without this line the period left by one test would
        // shift the values expected in the next, which are all worked out from 0.
        Tube::CurrentNewItemDelay = 0;
        flow = GameObject::Create("Flow")->AddComponent<FakeFlow>();
    }

    // A ball of the Bubble template held still at aPosition, of the given type and colour.
    BubbleItem& HeldBall(const Vector3& aPosition, BubbleType aType, const Color& aColour)
    {
        BubbleItem* ball = Spawn("templates/actors/balls/Bubble", aPosition)->GetComponent<BubbleItem>();
        ball->Initialize();
        ball->Type = aType;
        ball->Activate(nullptr, aColour);
        // A kinematic body is not moved by gravity or contacts, so the ball stays where it was
        // placed even when several overlap.
        ball->Body()->SetIsKinematic(true);
        return *ball;
    }

    FakeFlow* flow = nullptr;

    // A tube high above the floor with one spawn point, the Bubble template and one colour; not started.
    Tube& MakeTube(int aCount, int aDelay, bool aOnStart = false, bool aBig = false)
    {
        // aCount becomes the size of the normal pool. aDelay survives activation only on a tube
        // that is constant or starts the chain with aOnStart; otherwise the period handed on
        // replaces it, which is why many tests pass an arbitrary 7.
        GameObject* go = GameObject::Create("Tube");
        go->transform().SetPosition({0, 4, 0});
        GameObject* point = GameObject::Create("Spawn", &go->transform());
        point->AddComponent<TransformData>();
        auto* tube = go->AddComponent<Tube>();
        tube->ItemsList = {_library->LoadTemplate("templates/actors/balls/Bubble", _engine.get())};
        tube->MaterialList = {Color(0.2f, 0.6f, 1.0f, 1.0f)};
        tube->CountItems = aCount;
        tube->DelayNew = aDelay;
        tube->ActivateOnStart = aOnStart;
        tube->AllowBigBubble = aBig;
        // Equal ends leave no spread in the scale, so the sizes of two bubbles can be compared
        // directly. The zero impulse below likewise adds no push of its own.
        tube->RangeScale = {1.0f, 1.0f};
        tube->BubblesImpuls = {0, 0, 0};
        return *tube;
    }

    // Counts the bubbles that still exist and are switched on. A pooled bubble that is emitted
    // again while still showing does not raise the number.
    static int Shown(const std::vector<Ref<BaseBallItem>>& aPool)
    {
        int n = 0;
        for (const Ref<BaseBallItem>& ball : aPool)
            if (ball.Get() && ball->gameObject().activeSelf())
                ++n;
        return n;
    }

    // Emissions per step over the first steps after switching on (each pool large enough not to wrap).
    std::vector<int> EmittedPerStep(Tube& aTube, int aSteps)
    {
        // Emissions are read as the growth of the shown count, so a reused bubble would count as
        // nothing and a hidden one as minus one. The fastest case, 4 bubbles a step for 6 steps,
        // needs 24 of the 40 in the pool.
        std::vector<int> out;
        int before = Shown(aTube.Pool());
        for (int i = 0; i < aSteps; ++i)
        {
            _engine->RunFrame(kFrame);
            const int now = Shown(aTube.Pool());
            out.push_back(now - before);
            before = now;
        }
        return out;
    }
};

TEST_F(Tubes, ThePeriodSetsHowOftenAndHowManyBubblesLeave)
{
    struct Case
    {
        int delay;
        std::vector<int> perStep;
    };
    // A positive period is the number of steps between bubbles, so 2 gives every second step. From
    // 0 down, 1 minus the period leave in each step: 0 gives 1, -2 gives 3 and -3 gives 4.
    const Case cases[] = {
        {2, {0, 1, 0, 1, 0, 1}},
        {1, {1, 1, 1, 1, 1, 1}},
        {0, {1, 1, 1, 1, 1, 1}},
        {-2, {3, 3, 3, 3, 3, 3}},
        {-3, {4, 4, 4, 4, 4, 4}},
    };
    for (const Case& c : cases)
    {
        Tube& tube = MakeTube(40, c.delay);
        // Keeps the tube out of the shared period. Otherwise Activate would replace the delay of
        // the case with the one handed on.
        tube.ConstantBubbles = true;
        tube.Initialize();
        _engine->RunFrame(kFrame);
        tube.Activate();
        EXPECT_EQ(EmittedPerStep(tube, 6), c.perStep) << "period " << c.delay;
        tube.HideAllBubbles();
        tube.Deactivate();
        // The frame after Destroy lets the removal take effect before the next case puts its tube
        // in the same place.
        Object::Destroy(&tube.gameObject());
        _engine->RunFrame(kFrame);
    }
}

TEST_F(Tubes, EachNewTubeRunsFasterThanTheOneBefore)
{
    Tube& first = MakeTube(5, 2, true);
    Tube& second = MakeTube(5, 7);
    Tube& third = MakeTube(5, 7);
    Tube& constant = MakeTube(5, 4);
    constant.ConstantBubbles = true;
    // The list order is the order of the chain. The first tube starts on its own 2, the second
    // takes 2 - 2 = 0 in place of its 7, and the third takes 0 - 2 = -2. The shared value ends as
    // the last period taken, untouched by the constant tube.
    for (Tube* t : {&first, &second, &third, &constant})
    {
        t->Initialize();
        t->Activate();
    }
    EXPECT_EQ(first.DelayNew, 2);
    EXPECT_EQ(second.DelayNew, 0);
    EXPECT_EQ(third.DelayNew, -2);
    EXPECT_EQ(constant.DelayNew, 4) << "a constant tube neither takes nor hands on";
    EXPECT_EQ(Tube::CurrentNewItemDelay, -2);
}

// Visibility drivers switch a tube on each time it comes into view; that must not speed it (or the next
// tubes) up again, and the next level starts from the default period.
TEST_F(Tubes, ATubeSwitchedOnAgainKeepsItsPeriodAndTheLevelsEndResetsIt)
{
    Tube& first = MakeTube(5, 2, true);
    Tube& second = MakeTube(5, 7);
    first.Initialize();
    first.Activate();
    second.Initialize();
    // If each Activate took a new period, second would sink by 2 on every pass and the shared
    // value with it. Both tubes are toggled, as the one that started the chain must not restart it
    // either.
    for (int i = 0; i < 5; ++i)
    {
        second.Activate();
        second.Deactivate();
        first.Deactivate();
        first.Activate();
    }
    EXPECT_EQ(first.DelayNew, 2);
    EXPECT_EQ(second.DelayNew, 0);
    EXPECT_EQ(Tube::CurrentNewItemDelay, 0);

    // A third tube still gets exactly one step down, 0 - 2 = -2. It also leaves the shared value
    // at -2, so the 0 expected after the tubes are destroyed can only come from a reset.
    Tube& third = MakeTube(5, 7);
    third.Initialize();
    third.Activate();
    EXPECT_EQ(third.DelayNew, -2);

    for (Tube* t : {&first, &second, &third})
        Object::Destroy(&t->gameObject());
    _engine->RunFrame(kFrame);
    EXPECT_EQ(Tube::CurrentNewItemDelay, 0) << "the period of the last level is gone with its tubes";
    Tube& next = MakeTube(5, 7);
    next.Initialize();
    next.Activate();
    // Counted from the default, 0 - 2 = -2. Had the last level's -2 stayed, this tube would get
    // -4.
    EXPECT_EQ(next.DelayNew, -2);
}

TEST_F(Tubes, PoolsAreMadeOnceReusedInTurnAndTheSecondBubbleIsBig)
{
    Tube& tube = MakeTube(4, 1, false, true);
    tube.ConstantBubbles = true;
    tube.Initialize();
    _engine->RunFrame(kFrame);
    // These sizes are asserted because front() is called on both pools below, which is undefined
    // on an empty vector. The normal pool follows CountItems, while the big one has 10 bubbles
    // here.
    ASSERT_EQ(tube.Pool().size(), 4u);
    ASSERT_EQ(tube.BigPool().size(), 10u);
    EXPECT_EQ(Shown(tube.Pool()) + Shown(tube.BigPool()), 0) << "the pools are made hidden";
    tube.Activate();
    _engine->RunFrame(kFrame);
    EXPECT_EQ(Shown(tube.Pool()), 1);
    _engine->RunFrame(kFrame);
    EXPECT_EQ(Shown(tube.BigPool()), 1) << "the second bubble is big";
    BaseBallItem* big = tube.BigPool().front().Get();
    const float normal = tube.Pool().front()->transform().localScale().x;
    // A big bubble is at least 1.8 times the normal size; the factor 0.999 only absorbs float
    // rounding.
    EXPECT_GE(big->transform().localScale().x, 1.8f * 0.999f * normal);
    // Four normal bubbles out, then the fifth normal emission takes the first one again.
    for (int i = 0; i < 3; ++i)
        _engine->RunFrame(kFrame);
    // With one bubble a step, step 1 gave a normal one, step 2 the big one, and steps 3 to 5 three
    // more normal ones, so all 4 are now out.
    EXPECT_EQ(Shown(tube.Pool()), 4);
    BaseBallItem* first = tube.Pool().front().Get();
    Run(0.2f);
    EXPECT_EQ(Shown(tube.Pool()), 4) << "no bubble is made during play";
    EXPECT_EQ(tube.Pool().size(), 4u);
    EXPECT_TRUE(first->gameObject().activeSelf());
}

TEST_F(Tubes, TheControllerSwitchesOffEveryTubeItListed)
{
    Tube& a = MakeTube(10, 1);
    Tube& b = MakeTube(10, 1);
    Tube& idle = MakeTube(10, 1);
    a.Initialize();
    a.Activate();
    b.Initialize();
    b.Activate();
    idle.Initialize();
    // The controller is handed no tubes and has to find them itself, so they are all made before
    // it.
    auto* controller = GameObject::Create("Tubes")->AddComponent<TubeController>();
    controller->Activate();
    controller->Deactivate();
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    // The count is compared with itself rather than with zero, since switching off need not hide
    // bubbles already out. The idle tube is included to show that the controller does not start it
    // either.
    const int shown = Shown(a.Pool()) + Shown(b.Pool()) + Shown(idle.Pool());
    Run(0.1f);
    EXPECT_EQ(Shown(a.Pool()) + Shown(b.Pool()) + Shown(idle.Pool()), shown) << "no tube emits any more";
}

TEST_F(Tubes, TheEnemyControllerHidesTheBubblesOfItsActiveEnemyTubesOnly)
{
    Tube& enemy = MakeTube(10, 1);
    Tube& resting = MakeTube(10, 1);
    Tube& friendly = MakeTube(10, 1);
    enemy.Type = BubbleType::Enemy;
    resting.Type = BubbleType::Enemy;
    float x = -3.0f;
    for (Tube* t : {&enemy, &resting, &friendly})
    {
        // x is raised before use, so the tubes stand at 0, 3 and 6 and their bubbles keep apart.
        t->transform().SetPosition({x += 3.0f, 4, 0});
        // Each tube keeps its own period of 1, so all three have the same number of bubbles out.
        // In the shared chain every tube would run faster than the one before, and the comparisons
        // with out would fail.
        t->ConstantBubbles = true;
        t->Initialize();
        t->Activate();
    }
    auto* controller = GameObject::Create("Enemies")->AddComponent<EnemyTubeController>();
    controller->Activate();
    for (int i = 0; i < 3; ++i)
        _engine->RunFrame(kFrame);
    resting.Deactivate();
    const int out = Shown(friendly.Pool());
    // Without bubbles out, the check that hiding leaves none would pass even if HideBubbles did
    // nothing.
    ASSERT_GT(out, 0);
    ASSERT_EQ(Shown(enemy.Pool()), out);
    ASSERT_EQ(Shown(resting.Pool()), out);

    controller->HideBubbles();
    EXPECT_EQ(Shown(enemy.Pool()), 0);
    EXPECT_TRUE(enemy.IsActive()) << "hiding the bubbles leaves the tube running";
    EXPECT_EQ(Shown(resting.Pool()), out) << "a listed tube that is switched off keeps its bubbles";
    EXPECT_EQ(Shown(friendly.Pool()), out) << "friendly tubes are not the enemy controller's";

    controller->Deactivate();
    EXPECT_FALSE(enemy.IsActive());
    EXPECT_TRUE(friendly.IsActive());
}

TEST_F(Tubes, TheClosedTubeOpensWithItsLastKey)
{
    GameObject* group = GameObject::Create("Group");
    std::vector<GoldKey*> keys;
    // The keys are siblings of the tube shape under one group and exist before the frame runs, by
    // the end of which the ragdoll has counted them.
    for (int i = 0; i < 3; ++i)
        keys.push_back(GameObject::Create("Key", &group->transform())->AddComponent<GoldKey>());
    GameObject* shape = GameObject::Create("TubeShape", &group->transform());
    auto* mesh = shape->AddComponent<MeshRenderer>();
    auto* ragdoll = shape->AddComponent<TubeRagdoll>();
    ragdoll->ListMeshes = {Ref<MeshRenderer>(mesh)};
    ragdoll->MatOpen = Color(0, 1, 0, 1);
    ragdoll->MatClose = Color(1, 0, 0, 1);
    _engine->RunFrame(kFrame);
    EXPECT_EQ(ragdoll->KeysCount(), 3);
    EXPECT_FALSE(ragdoll->IsOpen());
    // Raising the event by hand stands in for a key being taken, so no ball or collision is
    // needed.
    keys[0]->EventGetKey.Raise(keys[0]);
    keys[1]->EventGetKey.Raise(keys[1]);
    EXPECT_FALSE(ragdoll->IsOpen()) << "two of three keys leave it closed";
    EXPECT_EQ(mesh->color, Color(1, 0, 0, 1));
    keys[2]->EventGetKey.Raise(keys[2]);
    EXPECT_TRUE(ragdoll->IsOpen());
    EXPECT_EQ(mesh->color, Color(0, 1, 0, 1));

    auto* lone = GameObject::Create("Lone")->AddComponent<TubeRagdoll>();
    _engine->RunFrame(kFrame);
    EXPECT_TRUE(lone->IsOpen()) << "without keys the tube is open";
}

// ---------------------------------------------------------------- cup

TEST_F(Tubes, ACupTurnsIntoATubeAtTwentyFiveFriendlyBubblesAndFailsWithAnEnemy)
{
    struct Case
    {
        int friends;
        int enemies;
        bool converts;
        bool fails;
    };
    // The last case also holds 25 bubbles in total, 24 + 1, which shows that an enemy brings the
    // fail and that it does not count towards the conversion.
    const Case cases[] = {{24, 0, false, false}, {25, 0, true, false}, {24, 1, false, true}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        // The recorder is shared by the cases, so a fail left from an earlier one would spoil the
        // comparison.
        flow->calls.clear();
        GameObject* go = GameObject::Create("Cup");
        go->transform().SetPosition({x, 0, 0});
        auto* trigger = go->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize({2, 2, 2});
        auto* colour = go->AddComponent<MeshRenderer>();
        colour->color = Color(1, 1, 0, 1);
        Tube& inner = MakeTube(5, 7);
        inner.transform().SetParent(&go->transform(), false);
        // Emptied so that the colours checked at the end can only be those the cup handed over.
        inner.MaterialList.clear();
        inner.SurfaceList = {Ref<MeshRenderer>(inner.gameObject().AddComponent<MeshRenderer>())};
        auto* cup = go->AddComponent<Cup>();
        cup->Trigger = trigger;
        cup->MeshMaterial = colour;
        cup->MoreBubbles = 1;
        const Color blue(0, 0, 1, 1);
        const Color red(1, 0, 0, 1);
        // Even numbers are red, so red is met first and comes before blue in the expected list.
        // The offsets run from 0 to 0.18, well inside a trigger that reaches 1 to each side.
        for (int i = 0; i < c.friends; ++i)
            HeldBall({x + 0.02f * static_cast<float>(i % 10), 0, 0}, BubbleType::Friend, i % 2 ? blue : red);
        for (int i = 0; i < c.enemies; ++i)
            HeldBall({x, 0.3f, 0}, BubbleType::Enemy, blue);
        Run(1.4f);
        EXPECT_EQ(cup->Count(), c.friends + c.enemies) << c.friends << "+" << c.enemies;
        EXPECT_EQ(cup->IsConverted(), c.converts) << c.friends << "+" << c.enemies;
        EXPECT_EQ(flow->calls == std::vector<std::string>{"fail"}, c.fails) << c.friends << "+" << c.enemies;
        if (c.converts)
        {
            EXPECT_TRUE(inner.IsActive());
            // No tube has taken a period yet, so the next one is 0 - 2 = -2, and MoreBubbles = 1
            // lowers it to -3.
            EXPECT_EQ(inner.DelayNew, -3) << "the next period, lowered by MoreBubbles";
            EXPECT_EQ(inner.MaterialList, (std::vector<Color>{Color(1, 1, 0, 1), red, blue}))
                << "the cup's colour and the colours it counted, once each";
        }
        // Balls of earlier cases are left in place, so the next cup stands far enough away not to
        // count them.
        x += 10.0f;
    }
}

// Bubbles bouncing in a cup ring its glass on the first hit and then at most once every four steps; a
// body that is no bubble, or a cup switched off, rings nothing.
TEST_F(Tubes, TheCupsHitSoundRingsAtMostOnceEveryFourSteps)
{
    platform::Audio::Initialize(platform::AudioBackend::Silent);
    platform::Audio::Install(*_engine);
    const auto clip = platform::AudioClip::FromSamples("glass", std::vector<std::int16_t>(44100 * 2 * 2, 100));
    GameObject* go = GameObject::Create("Cup");
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* cup = go->AddComponent<Cup>();
    std::vector<AudioSource*> sources;
    for (const char* name : {"Glass", "Vibration"})
    {
        auto* source = GameObject::Create(name, &go->transform())->AddComponent<AudioSource>();
        // A source that started by itself would be playing at time 0 and be mistaken for a hit.
        source->playOnAwake = false;
        source->SetClip(clip);
        sources.push_back(source);
    }
    cup->GlassSound = sources[0];
    cup->VibrationSound = sources[1];
    _engine->RunFrame(kFrame);
    ASSERT_TRUE(cup->IsActive());

    BubbleItem& ball = HeldBall({5, 0, 0}, BubbleType::Friend, Color::white());
    GameObject* stone = GameObject::Create("Stone");
    // Calls the collision handler directly and tells a new ring from an old one by the play
    // position: a clip still sounding from an earlier step has moved on from 0. Both sources must
    // agree.
    const auto hit = [&](GameObject* aOther) {
        Collision contact;
        contact.gameObject = aOther;
        cup->OnCollisionEnter(contact);
        // A fresh Play restarts both clips.
        const bool glass = sources[0]->isPlaying() && sources[0]->time() < 1e-6f;
        EXPECT_EQ(glass, sources[1]->isPlaying() && sources[1]->time() < 1e-6f);
        return glass;
    };
    std::vector<int> rang;
    for (int step = 1; step <= 14; ++step)
    {
        _engine->RunFrame(kFrame);
        // The stone has to go first. After a ball has rung in this step the clips still stand at
        // 0, and the stone would seem to have rung them.
        EXPECT_FALSE(hit(stone)) << "step " << step;
        if (hit(&ball.gameObject()))
            rang.push_back(step);
    }
    // The counter starts two steps in, so the first re-arm comes after one step, then every four.
    EXPECT_EQ(rang, (std::vector<int>{1, 2, 6, 10, 14}));

    cup->Deactivate();
    // Eight steps cover two full re-arm periods of four, so a counter still running would show
    // itself.
    for (int step = 0; step < 8; ++step)
    {
        _engine->RunFrame(kFrame);
        EXPECT_FALSE(hit(&ball.gameObject())) << "a cup switched off rings nothing";
    }
    platform::Audio::Shutdown();
}

// ---------------------------------------------------------------- air balls

class AirBalls : public Tubes
{
protected:
    void SetUp() override
    {
        Tubes::SetUp();
        GameObject* go = GameObject::Create("AirBall");
        air = go->AddComponent<AirBall>();
        GameObject* balloon = GameObject::Create("Balloon", &go->transform());
        air->Balloon = &balloon->transform();
        air->CountText = GameObject::Create("Count", &go->transform())->AddComponent<Text>();
        air->CountNeed = 3;
        controller = GameObject::Create("Rule")->AddComponent<AirBallController>();
        // The air ball and the rule get one frame to start up before the rule is activated; by
        // then the text shows the 3 set above.
        _engine->RunFrame(kFrame);
        controller->Activate();
    }

    // Makes a new ball for each call and passes it straight to the trigger handler. The ball is
    // held at x = 20, away from the air ball, so physics does not report it a second time.
    void Feed()
    {
        BubbleItem& ball = HeldBall({20, 0, 0}, BubbleType::Friend, Color::white());
        ball.transform().SetLocalScale(Vector3(1.0f));
        air->OnTriggerEnter(*ball.GetComponent<Collider>());
    }

    AirBall* air = nullptr;
    AirBallController* controller = nullptr;
};

TEST_F(AirBalls, TheBalloonCountsDownGrowsAndWinsAtZeroOnly)
{
    EXPECT_EQ(air->CountText->text, "3");
    // Balls still needed are shown as a plain number, and those beyond the need with a plus sign:
    // 3 needed and 5 fed ends at "+2".
    const std::vector<std::string> texts = {"2", "1", "0", "+1", "+2"};
    const Vector3 start = air->Balloon->localScale();
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        Feed();
        EXPECT_EQ(air->CountText->text, texts[i]);
        // The third ball (i = 2) wins. The fourth and fifth must not add a second "win", or the
        // lists would differ.
        EXPECT_EQ(flow->calls == std::vector<std::string>{"win"}, i >= 2) << "ball " << i + 1;
    }
    EXPECT_EQ(air->CountText->color, Color(0, 1, 0, 1));
    // Five balls widen the balloon by 0.05 and lift it by half of that, 0.025, while its z scale
    // stays as it was.
    EXPECT_NEAR(air->Balloon->localScale().x - start.x, 0.05f, 1e-5f);
    EXPECT_NEAR(air->Balloon->localScale().z, start.z, 1e-6f);
    EXPECT_NEAR(air->Balloon->position().y, 0.025f, 1e-5f);
    // 130 steps exceed the 120 quiet ones that would otherwise fail the level.
    for (int i = 0; i < 130; ++i)
        _engine->RunFrame(kFrame);
    EXPECT_EQ(flow->calls, std::vector<std::string>{"win"}) << "the win stops the fail count";
}

TEST_F(AirBalls, AfterTheFirstBallTheTubesStopAndAQuietGapOf120StepsFails)
{
    Tube& tube = MakeTube(40, 1);
    tube.Initialize();
    tube.Activate();
    GameObject* stage = GameObject::Create("Stage");
    auto* tubes = GameObject::Create("Tubes", &stage->transform())->AddComponent<TubeController>();
    stage->AddComponent<ManagerControllers>();
    tubes->Activate();
    ASSERT_TRUE(tube.IsActive());
    // The fixture's frame already ran with a need of 3, so Start is called again to take in the
    // new one. With 3, the third ball below would win and end the test early.
    air->CountNeed = 50;
    air->Start();
    Feed();
    _engine->RunFrame(kFrame);
    _engine->RunFrame(kFrame);
    EXPECT_FALSE(tube.IsActive()) << "the tubes are switched off after the pause";
    // A ball every 100 steps keeps the level going.
    Feed();
    for (int i = 0; i < 100; ++i)
        _engine->RunFrame(kFrame);
    Feed();
    // The last ball must restart the count: 219 steps have passed since the ball before it, yet
    // only the 119 since this one matter.
    for (int i = 0; i < 119; ++i)
        _engine->RunFrame(kFrame);
    EXPECT_TRUE(flow->calls.empty()) << "119 quiet steps";
    _engine->RunFrame(kFrame);
    EXPECT_EQ(flow->calls, std::vector<std::string>{"fail"}) << "the 120th quiet step fails";
    for (int i = 0; i < 200; ++i)
        _engine->RunFrame(kFrame);
    Feed();
    EXPECT_EQ(flow->calls.size(), 1u) << "after the end the rule no longer listens";
}

} // namespace
