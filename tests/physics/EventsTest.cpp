// Contact and trigger events: counts, the contact record, triggers re-enabled, partners destroyed.
#include "PhysicsFixture.h"

#include <cmath>

namespace physics_test
{

TEST_F(PhysicsTest, ContactEnterStayExitOnColliderAndBodyObjects)
{
    auto* groundRec = Ground()->AddComponent<Recorder>();
    // The ball's collider sits on a child: hooks reach the collider's object and the body's object.
    GameObject* ball = Make("Ball", Vector3(0.0f, 0.6f, 0.0f));
    auto* rb = ball->AddComponent<Rigidbody>();
    GameObject* shell = Make("Shell", Vector3(0.0f, 0.6f, 0.0f), &ball->transform());
    shell->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* bodyRec = ball->AddComponent<Recorder>();
    auto* shellRec = shell->AddComponent<Recorder>();

    Steps(30);
    for (Recorder* r : {groundRec, bodyRec, shellRec})
    {
        EXPECT_EQ(r->Count("CollisionEnter"), 1);
        EXPECT_GE(r->Count("CollisionStay"), 20);
        EXPECT_EQ(r->Count("CollisionExit"), 0);
    }
    EXPECT_EQ(bodyRec->First("CollisionEnter")->other, "Ground");
    EXPECT_EQ(groundRec->First("CollisionEnter")->other, "Ball"); // the other body's object
    // Normals point from the other side towards the receiver.
    EXPECT_GT(bodyRec->First("CollisionEnter")->normal.y, 0.9f);
    EXPECT_LT(groundRec->First("CollisionEnter")->normal.y, -0.9f);

    // Lift it away: one exit each, and nothing after.
    rb->SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    rb->SetVelocity(Vector3(0.0f));
    Steps(2);
    for (Recorder* r : {groundRec, bodyRec, shellRec})
        EXPECT_EQ(r->Count("CollisionExit"), 1);
    const std::size_t before = groundRec->log.size();
    Steps(3);
    EXPECT_EQ(groundRec->log.size(), before);
}

TEST_F(PhysicsTest, DroppedSphereReportsImpactSpeedAndImpulse)
{
    Ground();
    const float h = 2.0f, mass = 3.0f;
    GameObject* ball = Ball("Ball", Vector3(0.0f, 0.5f + h, 0.0f), 0.5f, mass);
    auto* rec = ball->AddComponent<Recorder>();
    Steps(60);
    const Recorder::Entry* enter = rec->First("CollisionEnter");
    ASSERT_NE(enter, nullptr);
    const float v = std::sqrt(2.0f * 9.81f * h);
    // Other (ground, at rest) minus this (falling): points up with the impact speed.
    EXPECT_NEAR(enter->relativeVelocity.y, v, 0.08f * v);
    EXPECT_NEAR(enter->relativeVelocity.x, 0.0f, 1e-3f);
    // No bounce: the ground takes the momentum m v; the impulse on the ball points up.
    EXPECT_NEAR(enter->impulse.y, mass * v, 0.15f * mass * v);
    EXPECT_GT(enter->contacts, 0u);
    // The smash rule's mean force over the step.
    const float force = glm::length(enter->impulse) / kDt;
    EXPECT_GT(force, 0.85f * mass * v / kDt);
}

TEST_F(PhysicsTest, TriggerCountsEnterStayExitAndSeesWhatIsInsideWhenReEnabled)
{
    GameObject* zone = Box("Zone", Vector3(0.0f, 5.0f, 0.0f), Vector3(4.0f, 2.0f, 4.0f), false);
    auto* zoneCollider = zone->GetComponent<BoxCollider>();
    zoneCollider->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    GameObject* ball = Ball("Ball", Vector3(0.0f, 7.0f, 0.0f), 0.25f);
    auto* ballRec = ball->AddComponent<Recorder>();
    Steps(80);
    EXPECT_EQ(zoneRec->Count("TriggerEnter"), 1);
    EXPECT_GE(zoneRec->Count("TriggerStay"), 2);
    EXPECT_EQ(zoneRec->Count("TriggerExit"), 1);
    EXPECT_EQ(ballRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(ballRec->Count("TriggerExit"), 1);
    EXPECT_EQ(zoneRec->Count("CollisionEnter"), 0);
    EXPECT_LT(ball->transform().position().y, 3.0f); // fell straight through

    // A body asleep inside a switched-off trigger is reported once the trigger comes back on.
    Ground(0.0f);
    GameObject* cup = Box("Cup", Vector3(10.0f, 0.5f, 0.0f), Vector3(2.0f), false);
    auto* cupCollider = cup->GetComponent<BoxCollider>();
    cupCollider->SetIsTrigger(true);
    cupCollider->SetEnabled(false);
    auto* cupRec = cup->AddComponent<Recorder>();
    GameObject* resting = Ball("Resting", Vector3(10.0f, 0.25f, 0.0f), 0.25f);
    Steps(200);
    ASSERT_TRUE(resting->GetComponent<Rigidbody>()->IsSleeping());
    cupCollider->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(cupRec->Count("TriggerEnter"), 1);
    EXPECT_TRUE(resting->GetComponent<Rigidbody>()->IsSleeping());
    // Disabling the trigger mid-contact reports the exit.
    cupCollider->SetEnabled(false);
    EXPECT_EQ(cupRec->Count("TriggerExit"), 1);
    Steps(2);
    EXPECT_EQ(cupRec->Count("TriggerExit"), 1);
}

TEST_F(PhysicsTest, TriggerOnABodyFollowsItAndIgnoresItsOwnBody)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* carrier = Ball("Carrier", Vector3(0.0f), 0.2f);
    GameObject* sensor = Make("Sensor", Vector3(0.0f), &carrier->transform());
    auto* sensorCollider = sensor->AddComponent<SphereCollider>();
    sensorCollider->SetRadius(1.0f);
    sensorCollider->SetIsTrigger(true);
    auto* sensorRec = sensor->AddComponent<Recorder>();
    Box("Wall", Vector3(3.5f, 0.0f, 0.0f), Vector3(0.5f, 4.0f, 4.0f), false);
    carrier->GetComponent<Rigidbody>()->SetVelocity(Vector3(2.0f, 0.0f, 0.0f));
    Steps(50); // 2 m: the sensor (radius 1) reaches the wall face at x = 3.25 after 2.25 m
    EXPECT_EQ(sensorRec->Count("TriggerEnter"), 0);
    Steps(10);
    ASSERT_EQ(sensorRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(sensorRec->First("TriggerEnter")->other, "Wall");
    EXPECT_EQ(sensorRec->Count("CollisionEnter"), 0);
    EXPECT_NEAR(carrier->transform().position().x, 2.4f, 1e-3f); // the trigger does not push
}

TEST_F(PhysicsTest, DestroyedColliderMidContactGivesAnExit)
{
    auto* groundRec = Ground()->AddComponent<Recorder>();
    GameObject* a = Ball("A", Vector3(0.0f, 0.5f, 0.0f));
    GameObject* b = Ball("B", Vector3(3.0f, 0.5f, 0.0f));
    Steps(5);
    EXPECT_EQ(groundRec->Count("CollisionEnter"), 2);
    Object::Destroy(a);
    Object::DestroyImmediate(b);
    Steps(3);
    EXPECT_EQ(groundRec->Count("CollisionExit"), 2);
    EXPECT_EQ(world.stats().contactPairs, 0u);
}

TEST_F(PhysicsTest, HandlersMayDestroyAndCreateBodiesMidDispatch)
{
    Ground();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 12; ++i)
    {
        GameObject* ball = Ball("Ball" + std::to_string(i), Vector3(float(i % 4) * 0.6f, 0.5f + float(i / 4) * 1.01f, 0.0f));
        auto* rec = ball->AddComponent<Recorder>();
        // Each ball destroys what it touches first and itself, and spawns a new ball.
        rec->onEvent = [this, ball](const std::string& aKind, GameObject* aOther) {
            if (aKind != "CollisionEnter")
                return;
            if (aOther && aOther->name() != "Ground")
                Object::DestroyImmediate(aOther);
            Object::DestroyImmediate(ball);
            Ball("Spawned", Vector3(20.0f, 5.0f, 0.0f));
        };
        balls.push_back(ball);
    }
    Steps(120);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 0u);
    EXPECT_GT(world.stats().bodies, 0u);
}

// A pool makes its balls and switches them off before any step; a release gives one a size and switches
// it on. It must land and report as a ball made at that size does, and again after a second round.
TEST_F(PhysicsTest, PooledBallReleasedAtAnotherSizeLandsAndReportsAsAFreshOne)
{
    auto* groundRec = Ground()->AddComponent<Recorder>();
    GameObject* pooled = Ball("Pooled", Vector3(-3.0f, 20.0f, 0.0f));
    auto* pooledRec = pooled->AddComponent<Recorder>();
    pooled->SetActive(false);
    Steps(1);

    struct Round
    {
        float scale;
        float x;
    };
    int round = 0;
    for (const Round r : {Round{1.3f, -3.0f}, Round{0.8f, 3.0f}})
    {
        SCOPED_TRACE(round);
        const std::string freshName = "Fresh" + std::to_string(round++);
        GameObject* fresh = Ball(freshName, Vector3(r.x + 6.0f, 2.0f, 0.0f));
        fresh->transform().SetLocalScale(Vector3(r.scale));
        auto* freshRec = fresh->AddComponent<Recorder>();
        pooled->transform().SetLocalScale(Vector3(r.scale));
        pooled->transform().SetPosition(Vector3(r.x, 2.0f, 0.0f));
        const int pooledEnters = pooledRec->Count("CollisionEnter");
        pooled->SetActive(true);
        Steps(60);

        // The sphere took its new size: both rest on the ground at their radius, side by side.
        EXPECT_NEAR(pooled->transform().position().y, 0.5f * r.scale, 0.02f);
        EXPECT_NEAR(pooled->transform().position().y, fresh->transform().position().y, 1e-3f);
        EXPECT_EQ(pooledRec->Count("CollisionEnter"), pooledEnters + 1);
        EXPECT_EQ(freshRec->Count("CollisionEnter"), 1);
        ASSERT_NE(freshRec->First("CollisionEnter"), nullptr);
        const Recorder::Entry& freshHit = *freshRec->First("CollisionEnter");
        const Recorder::Entry* pooledHit = nullptr;
        for (const Recorder::Entry& e : pooledRec->log)
            if (e.kind == "CollisionEnter")
                pooledHit = &e;
        ASSERT_NE(pooledHit, nullptr);
        EXPECT_EQ(pooledHit->other, "Ground");
        EXPECT_NEAR(pooledHit->impulse.y, freshHit.impulse.y, 0.02f * std::abs(freshHit.impulse.y));

        // Back to the pool: the ground hears it leave.
        pooled->SetActive(false);
        Steps(1);
        int pooledExits = 0;
        for (const Recorder::Entry& e : groundRec->log)
            pooledExits += e.kind == "CollisionExit" && e.other == "Pooled" ? 1 : 0;
        EXPECT_EQ(pooledExits, pooledEnters + 1);
        Object::DestroyImmediate(fresh);
    }
    EXPECT_EQ(groundRec->Count("CollisionEnter"), 4); // both balls, both rounds
}

// A ball in play given another size (a pool reusing it from the pile, or resizing it where it lies) takes
// the new size at once: it rests at its new radius, with the mass it had, where it was put.
TEST_F(PhysicsTest, ABallResizedInPlayTakesItsNewSize)
{
    Ground();
    GameObject* ball = Ball("Ball", Vector3(0.0f, 0.5f, 0.0f));
    Steps(30);
    struct Case
    {
        float scale;
        bool moved;
    };
    for (const Case c : {Case{2.0f, false}, Case{0.6f, false}, Case{1.4f, true}, Case{0.8f, true}})
    {
        SCOPED_TRACE(testing::Message() << c.scale << (c.moved ? " moved" : " in place"));
        const float x = c.moved ? ball->transform().position().x + 4.0f : ball->transform().position().x;
        ball->transform().SetLocalScale(Vector3(c.scale));
        if (c.moved)
        {
            ball->transform().SetPosition(Vector3(x, 3.0f, 0.0f));
            ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f));
            ball->GetComponent<Rigidbody>()->SetAngularVelocity(Vector3(0.0f));
        }
        Steps(90);
        EXPECT_NEAR(ball->transform().position().y, 0.5f * c.scale, 0.02f);
        EXPECT_NEAR(ball->transform().position().x, x, 0.05f);
        EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody>()->mass(), 1.0f);
    }
}

} // namespace physics_test

namespace physics_test
{

class Clicks : public Component
{
public:
    std::vector<std::string> log;
    std::function<void(const std::string&)> onEvent;
    void OnMouseDown() override { Note("Down"); }
    void OnMouseDrag() override { Note("Drag"); }
    void OnMouseUp() override { Note("Up"); }

private:
    void Note(const std::string& aKind)
    {
        log.push_back(aKind);
        if (onEvent)
            onEvent(aKind);
    }
};

// Taps through a camera at z = -10 looking along +z, one frame per pointer state.
class PointerTest : public PhysicsTest
{
protected:
    void Frame(bool aPressed, bool aHeld, bool aReleased, const Vector2& aAt)
    {
        PointerRay pointer;
        pointer.pressed = aPressed;
        pointer.held = aHeld;
        pointer.released = aReleased;
        pointer.ray = Ray(Vector3(aAt.x, aAt.y, -10.0f), Vector3(0.0f, 0.0f, 1.0f));
        world.SetPointerSource([pointer](PointerRay& aOut) {
            aOut = pointer;
            return true;
        });
        Steps(1);
    }
    void Tap(const Vector2& aDown, const Vector2& aUp, int aHeldFrames = 1)
    {
        Frame(true, true, false, aDown);
        for (int i = 0; i < aHeldFrames; ++i)
            Frame(false, true, false, aDown);
        Frame(false, false, true, aUp);
    }
};

TEST_F(PointerTest, PressAndReleaseReachTheColliderAndItsBody)
{
    Physics::SetGravity(Vector3(0.0f));
    // A body whose collider sits on a child, in front of a static wall.
    GameObject* prop = Make("Prop", Vector3(0.0f));
    prop->AddComponent<Rigidbody>();
    GameObject* shape = Make("Shape", Vector3(0.0f), &prop->transform());
    shape->AddComponent<BoxCollider>();
    auto* onBody = prop->AddComponent<Clicks>();
    auto* onShape = shape->AddComponent<Clicks>();
    GameObject* wall = Box("Wall", Vector3(0.0f, 0.0f, 5.0f), Vector3(10.0f, 10.0f, 1.0f), false);
    auto* onWall = wall->AddComponent<Clicks>();

    // Released off the prop, over the wall: the release still goes to what was pressed.
    Tap(Vector2(0.2f, 0.0f), Vector2(3.0f, 0.0f), 2);
    const std::vector<std::string> expected{"Down", "Drag", "Drag", "Up"};
    EXPECT_EQ(onBody->log, expected);
    EXPECT_EQ(onShape->log, expected);
    EXPECT_TRUE(onWall->log.empty());
    EXPECT_EQ(world.pressedCollider(), nullptr);

    // Beside the prop the wall is hit; pressed on nothing, released on the prop: nothing.
    Tap(Vector2(3.0f, 0.0f), Vector2(3.0f, 0.0f));
    EXPECT_EQ(onWall->log, (std::vector<std::string>{"Down", "Drag", "Up"}));
    Tap(Vector2(30.0f, 0.0f), Vector2(0.0f, 0.0f));
    EXPECT_EQ(onBody->log.size(), 4u);

    // The ignore-raycast layer is not pressable; the wall behind it is.
    shape->SetLayer(2);
    onWall->log.clear();
    Tap(Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    EXPECT_EQ(onBody->log.size(), 4u);
    EXPECT_EQ(onWall->log.size(), 3u);
}

TEST_F(PointerTest, HandlerDestroyingThePressedObjectEndsThePress)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* item = Box("Item", Vector3(0.0f), Vector3(1.0f), true);
    item->GetComponent<Rigidbody>()->SetIsKinematic(true);
    auto* clicks = item->AddComponent<Clicks>();
    clicks->onEvent = [item](const std::string& aKind) {
        if (aKind == "Down")
            Object::DestroyImmediate(item);
    };
    Tap(Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    EXPECT_EQ(engine.FindObjectsOfType<Clicks>().size(), 0u);
    EXPECT_EQ(world.pressedCollider(), nullptr);
}

} // namespace physics_test
