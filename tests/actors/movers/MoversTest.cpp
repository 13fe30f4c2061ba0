// Movers and shakers: the tapped platform with its guard bounces, the swing's alternating start sides,
// the camera shake, the rising-ball zones and the body mover.
#include "../support/ActorsFixture.h"

#include "actors/base/MarkerIgnorPlatformTiggered.h"
#include "actors/base/Mover.h"
#include "actors/base/Triggers.h"
#include "actors/movers/BodyMover.h"
#include "actors/movers/MoveController.h"
#include "actors/movers/MoveRigidbody.h"
#include "actors/movers/MoveUpPerformer.h"
#include "actors/movers/ShakeTransform.h"
#include "actors/movers/SideToSideSwinging.h"

#include <cmath>

using namespace actors_test;

namespace
{

// The tests build small scenes in code, step them with Run and check where things stand after a
// known number of seconds. Movers drive kinematic bodies, while intruders are dynamic bodies
// without gravity that stay where SetPosition puts them until something pushes them. Most waits
// are chosen from the durations set in the scene, so changing a duration or a delay also moves the
// moment that a later check looks at. The drawn path and the pendulum are replaced by fakes that
// implement only the interfaces the move controller works through.
class Movers : public ActorsFixture
{
protected:
    // A platform moving from A (0,0) to B (4,0) with DurationMove 1, and a guard 1 unit past A.
    struct Platform
    {
        // These are plain pointers to components and objects that belong to the scene; the struct
        // owns none of them.
        MoveRigidbody* mover;
        TriggerEnterEvent* guard;
        GameObject* guardObject;
    };
    // The full leg is 4 units in 1 s, which gives the usual speed of 4 units per second that the
    // guard test calculates with. The guard stands at y = 5, off the line from A to B, so the
    // platform never trips it by itself and a test decides when it is hit by placing an intruder
    // there.
    Platform MakePlatform()
    {
        GameObject* root = GameObject::Create("Mover");
        GameObject* body = GameObject::Create("Body", &root->transform());
        body->AddComponent<BoxCollider>();
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        GameObject* a = GameObject::Create("A", &root->transform());
        GameObject* b = GameObject::Create("B", &root->transform());
        b->transform().SetPosition({4, 0, 0});
        GameObject* guard = GameObject::Create("Guard", &root->transform());
        guard->transform().SetPosition({0, 5, 0});
        guard->AddComponent<BoxCollider>()->SetIsTrigger(true);
        auto* trigger = guard->AddComponent<TriggerEnterEvent>();
        auto* mover = body->AddComponent<MoveRigidbody>();
        mover->Body = rb;
        mover->Targets = {&a->transform(), &b->transform()};
        mover->DurationMove = 1.0f;
        mover->StartDurationMove = 1.0f;
        mover->EdgesDelay = 0.1f;
        return {mover, trigger, guard};
    }
    // The sphere is scaled to 0.3 so that it fits well inside the unit box of the guard. Without
    // gravity it stays in the trigger until it is moved, which gives one entry per placement.
    GameObject& Intruder(const Vector3& aPosition)
    {
        GameObject* go = GameObject::Create("Intruder");
        go->transform().SetPosition(aPosition);
        go->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>()->SetUseGravity(false);
        return *go;
    }
};

TEST_F(Movers, AGuardTurnsThePlatformBackAtItsUsualSpeedAndRestsForTheDelay)
{
    Platform p = MakePlatform();
    Run(0.6f); // the guard is armed after its own 0.5 s
    p.mover->Init();
    p.mover->StartMove(false);
    // The first leg takes 1.0 s and the pause 0.1 s, so after 1.2 s the platform is about 0.1 s
    // into the leg to B.
    Run(1.2f); // first leg to A (already there) and the pause at A
    ASSERT_EQ(p.mover->TargetIndex(), 1);
    // Stop at 1 unit from A on the way to B, then hit the guard.
    Run(0.25f);
    // The position is read, not calculated, because the expected way back depends on where the
    // platform really is when the guard is hit.
    const float x = p.mover->Body->position().x;
    GameObject& intruder = Intruder({0, 5, 0});
    (void)intruder;
    Run(0.02f);
    EXPECT_EQ(p.mover->TargetIndex(), 0);
    // The way back is x units long at 4 units per second: from x = 1.4 it should take 1.4 / 4 =
    // 0.35 s, not the full second. The platform still advances a little between reading x and the
    // trigger, and the tolerance of 0.03 s covers that.
    EXPECT_NEAR(p.mover->CurrentMoveDuration(), (x + 0.0f) * 1.0f / 4.0f, 0.03f);
    EXPECT_FALSE(p.mover->GuardsArmed());

    // A second entry within TriggerDelay is ignored.
    intruder.GetComponent<Rigidbody>()->SetPosition({9, 9, 0});
    // The intruder has to be outside for some frames, or putting it back would not count as a new
    // entry.
    Run(0.1f);
    intruder.GetComponent<Rigidbody>()->SetPosition({0, 5, 0});
    Run(0.1f);
    EXPECT_EQ(p.mover->TargetIndex(), 0);
}

TEST_F(Movers, IgnoredBodiesPassTheGuard)
{
    Platform p = MakePlatform();
    p.mover->ListIgnorTagTriggered = {"Ball"};
    Run(0.6f);
    p.mover->Init();
    p.mover->StartMove(false);
    // This ends about 0.2 s into the leg to B, and the 0.1 s run below stays within that leg. An
    // index of 1 at the end therefore means that the guard did not turn the platform, not that it
    // came back by itself.
    Run(1.3f);
    ASSERT_EQ(p.mover->TargetIndex(), 1);
    GameObject& tagged = Intruder({0, 5, 0});
    // The tag and the marker are set before the next frame runs, so they are already in place when
    // the guard reports the entry.
    tagged.SetTag("Ball");
    GameObject& marked = Intruder({0, 5, 0.1f});
    marked.AddComponent<MarkerIgnorPlatformTiggered>();
    Run(0.1f);
    EXPECT_EQ(p.mover->TargetIndex(), 1);
    EXPECT_TRUE(p.mover->GuardsArmed());
}

TEST_F(Movers, TappingTwiceStartsOnceAndStopHaltsAtOnce)
{
    Platform p = MakePlatform();
    int wakeups = 0;
    bool withSound = false;
    p.mover->EventWakeuped().Subscribe([&](bool aSound) {
        ++wakeups;
        withSound = aSound;
    });
    p.mover->Init();
    p.mover->OnMouseDown();
    p.mover->OnMouseUp();
    EXPECT_EQ(wakeups, 0) << "taps are not allowed yet";
    p.mover->SetAllowWakeup(true);
    // The second tap arrives while the platform is already awake and must not raise the event
    // again.
    for (int i = 0; i < 2; ++i)
    {
        p.mover->OnTapDown();
        p.mover->OnMouseUp();
    }
    EXPECT_EQ(wakeups, 1);
    EXPECT_TRUE(withSound);
    // Past the 1.0 s first leg and the 0.1 s pause the platform is on its way to B, so Stop has a
    // real movement to halt; at A the check would pass even without it.
    Run(1.5f);
    const Vector3 before = p.mover->Body->position();
    p.mover->Stop();
    Run(0.5f);
    EXPECT_NEAR(glm::length(p.mover->Body->position() - before), 0.0f, 1e-4f);
}

TEST_F(Movers, SwingersStartTowardAlternateSides)
{
    // The side is kept in a static that outlives each scene, so it is set here to make the result
    // independent of the tests that ran before.
    SideToSideSwinging::StartCours = 1;
    std::vector<SideToSideSwinging*> swings;
    for (int i = 0; i < 3; ++i)
    {
        GameObject* go = GameObject::Create("Egg");
        auto* s = go->AddComponent<SideToSideSwinging>();
        s->Init(go->transform());
        s->StartAction();
        swings.push_back(s);
    }
    Run(1.0f);
    auto z = [](SideToSideSwinging* s) {
        // Euler angles come back as 0 to 360, so a lean of -5 degrees reads as 355 and is folded
        // back: 355 - 360 = -5.
        float a = s->transform().eulerAngles().z;
        return a > 180.0f ? a - 360.0f : a;
    };
    EXPECT_NEAR(z(swings[0]), 5.0f, 0.3f);
    EXPECT_NEAR(z(swings[1]), -5.0f, 0.3f);
    EXPECT_NEAR(z(swings[2]), 5.0f, 0.3f);
    // Three swingers flip the sign three times, 1 to -1 to 1 to -1, so the next one would start
    // toward the other side.
    EXPECT_EQ(SideToSideSwinging::StartCours, -1) << "carried over to the next level";
    swings[0]->StopAction();
    EXPECT_FALSE(swings[0]->GetHasStarted());
}

TEST_F(Movers, AShakeRunsFourShrinkingCyclesAndASecondCallIsDropped)
{
    GameObject* cam = GameObject::Create("Camera");
    cam->transform().SetPosition({0, 2, 0});
    auto* shake = cam->AddComponent<ShakeTransform>();
    shake->ShakeEase = Ease::Linear;
    _engine->RunFrame(kFrame);
    shake->Shake();
    // A cycle lasts 1.2 / 4 = 0.3 s, so 0.15 s is the lowest point of the first one.
    Run(0.15f);
    EXPECT_NEAR(cam->transform().position().y, 2.0f - 0.33f, 0.02f);
    // This call comes in the middle of the first cycle. If it restarted the shake, the dip
    // measured next would not be the second, smaller one.
    shake->Shake();
    Run(0.3f);
    // At 0.45 s the second cycle is at its lowest point, three quarters as deep as the first: 0.33
    // * 0.75 = 0.2475.
    EXPECT_NEAR(cam->transform().position().y, 2.0f - 0.2475f, 0.02f);
    Run(1.0f);
    EXPECT_FALSE(shake->IsShaking()) << "1.2 s in all, give or take a frame per half cycle";
    EXPECT_NEAR(cam->transform().position().y, 2.0f, 1e-3f);
}

TEST_F(Movers, RecurserHidesOnTheSecondEntryOnly)
{
    GameObject* zone = GameObject::Create("Zone");
    zone->transform().SetLocalScale({2, 2, 2});
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* recurser = zone->AddComponent<Recurser>();
    recurser->CountEnterHide = 2;
    recurser->BubbleImpuls = {0, 3, 0};
    GameObject* hidden = GameObject::Create("Hidden");
    recurser->HideOnEnter = {hidden};
    GameObject& ball = Intruder({5, 0, 0});
    auto* performer = ball.AddComponent<MoveUpPerformer>();
    performer->Initialize();
    for (int i = 0; i < 2; ++i)
    {
        // In the second round this also proves that the first entry alone did not hide the object.
        EXPECT_TRUE(hidden->activeSelf()) << i;
        ball.GetComponent<Rigidbody>()->SetPosition({0, 0, 0});
        Run(0.06f);
        // The ball leaves the zone, which reaches 1 unit from the origin, so that the next
        // placement is counted as another entry.
        ball.GetComponent<Rigidbody>()->SetPosition({5, 0, 0});
        Run(0.06f);
    }
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(recurser->IsHided());
    // The value is 3 after two entries, not 6: the impulse is not summed up.
    EXPECT_FLOAT_EQ(performer->impuls.y, 3.0f);
}

TEST_F(Movers, BodyMoverFollowsThePointsAndCallsBack)
{
    GameObject* go = GameObject::Create("Axis");
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* mover = go->AddComponent<BodyMover>();
    mover->Body = body;
    mover->DurationMove = 0.2f;
    mover->MovePoints = {{1, 0, 0}, {1, 1, 0}};
    int done = 0;
    mover->OnOver([&] { ++done; }).Move();
    // Even at 0.2 s for each of the two points the path takes 0.4 s, so the callback has had time
    // to come once, and a repeated one would show in the count.
    Run(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(glm::length(body->position() - Vector3(1, 1, 0)), 0.0f, 1e-3f);
    // The index is back at the first point once the path is finished.
    EXPECT_EQ(mover->PointIndex(), 0);
}

class FakePath : public Behaviour, public IDrawnPath
{
public:
    // Every call is recorded in order, so the test can check both the values and their sequence.
    std::vector<bool> allows;
    void SetAllowlDraw(bool aAllow) override { allows.push_back(aAllow); }
    std::vector<Vector3> PathPoints() const override { return {{1, 0, 0}, {2, 1, 0}}; }
};

class FakePendulum : public Behaviour, public IPendulumAxis
{
public:
    Ref<GameObject> cabel;
    Ref<Transform> axis;
    GameObject* Cabel() const override { return cabel.Get(); }
    Transform* Axis() const override { return axis.Get(); }
    // The component is looked up on each call, so the test may add it after the pendulum itself.
    PositionWithoutChildren* Placer() const override { return GetComponent<PositionWithoutChildren>(); }
};

TEST_F(Movers, MoveControllerCarriesTheAxisAlongTheDrawnPathAndReplacesThePendulum)
{
    auto* path = GameObject::Create("Path")->AddComponent<FakePath>();
    GameObject* pendulumObject = GameObject::Create("Pendulum");
    auto* pendulum = pendulumObject->AddComponent<FakePendulum>();
    pendulumObject->AddComponent<PositionWithoutChildren>();
    GameObject* cabel = GameObject::Create("Cabel", &pendulumObject->transform());
    GameObject* weight = GameObject::Create("Weight", &pendulumObject->transform());
    weight->transform().SetPosition({0, -2, 0});
    pendulum->cabel = cabel;
    GameObject* controllerObject = GameObject::Create("MoveController");
    // The controller is given neither the path nor the pendulum nor the body mover; it has to find
    // them in the scene.
    auto* controller = controllerObject->AddComponent<MoveController>();
    controller->DurationMove = 0.2f;
    GameObject* axis = GameObject::Create("Axis", &controllerObject->transform());
    auto* body = axis->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    axis->AddComponent<BodyMover>()->Body = body;
    pendulum->axis = &axis->transform();

    controller->Activate();
    // No frame has run since Activate, so the cable must be hidden within the call itself.
    EXPECT_FALSE(cabel->activeSelf());
    Run(0.6f);
    EXPECT_NEAR(glm::length(body->position() - Vector3(2, 1, 0)), 0.0f, 1e-3f);
    // Drawing is locked once when the ride begins and allowed again once it is over.
    EXPECT_EQ(path->allows, (std::vector<bool>{false, true}));
    EXPECT_NEAR(glm::length(pendulumObject->transform().position() - Vector3(2, 1, 0)), 0.0f, 1e-3f);
    // The pendulum rises by 1, which would normally carry its child from y = -2 to y = -1. The
    // child stays at -2 and still has the same parent afterwards.
    EXPECT_NEAR(weight->transform().position().y, -2.0f, 1e-4f) << "children keep their world place";
    EXPECT_EQ(weight->transform().parent(), &pendulumObject->transform());
}

} // namespace
