// Bodies: integration against analytic answers, compounds, merging, kinematic carry, sleep, bad input.
#include "PhysicsFixture.h"

#include <platform/core/Log.h>

#include <cmath>
#include <limits>

namespace physics_test
{

TEST_F(PhysicsTest, FreeFallMatchesTheAnalyticPositionAfterNSteps)
{
    GameObject* ball = Ball("Ball", Vector3(0.0f, 100.0f, 0.0f));
    auto* rb = ball->GetComponent<Rigidbody>();
    const int n = 50;
    Steps(n);
    // Semi-implicit Euler: v_k = -g k dt, y_n = y0 - g dt^2 n (n + 1) / 2.
    const float g = 9.81f;
    const float expectedY = 100.0f - g * kDt * kDt * float(n * (n + 1)) / 2.0f;
    EXPECT_NEAR(ball->transform().position().y, expectedY, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, -g * kDt * float(n), 1e-3f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-5f);
    EXPECT_EQ(world.stats().steps, n);
}

TEST_F(PhysicsTest, DragFollowsTheEngineForm)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* ball = Ball("Ball", Vector3(0.0f));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetDrag(2.0f);
    rb->SetAngularDrag(1.0f);
    rb->SetVelocity(Vector3(10.0f, 0.0f, 0.0f));
    rb->SetAngularVelocity(Vector3(0.0f, 0.0f, 4.0f));
    const int n = 25;
    Steps(n);
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * kDt), float(n)), 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().z, 4.0f * std::pow(1.0f / (1.0f + 1.0f * kDt), float(n)), 1e-3f);
}

TEST_F(PhysicsTest, CompoundLineHasTheMassAndCentreOfItsColliders)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* line = Make("Line", Vector3(5.0f, 2.0f, 0.0f));
    for (int i = 0; i < 20; ++i)
    {
        GameObject* point = Make("P" + std::to_string(i), Vector3(5.0f + 0.1f * float(i), 2.0f, 0.0f), &line->transform());
        point->AddComponent<SphereCollider>()->SetRadius(0.05f);
    }
    auto* rb = line->AddComponent<Rigidbody>();
    rb->SetMass(20.0f);
    EXPECT_NEAR(rb->centerOfMass().x, 0.95f, 1e-4f);
    EXPECT_NEAR(rb->centerOfMass().y, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 5.95f, 1e-4f);
    // A rod: far less inertia about its own axis than across it.
    const Vector3 inertia = rb->inertiaTensor();
    const float small = std::min({inertia.x, inertia.y, inertia.z});
    const float large = std::max({inertia.x, inertia.y, inertia.z});
    EXPECT_LT(small * 10.0f, large);
    // About the centre, 20 point masses of 1 kg spaced 0.1 apart: sum (x_i - 0.95)^2 = 6.65 (+ spheres' own).
    EXPECT_NEAR(large, 6.65f, 0.05f);
    for (Collider* c : line->GetComponentsInChildren<Collider>())
        EXPECT_EQ(c->attachedRigidbody(), rb);

    // Off-centre spin stays about the centre of mass: after half a turn the centre has not moved.
    rb->SetAngularDrag(0.0f);
    rb->SetAngularVelocity(Vector3(0.0f, 0.0f, 1.0f));
    Steps(157);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 5.95f, 1e-3f);
    EXPECT_NEAR(line->transform().position().x, 6.9f, 0.02f);
}

TEST_F(PhysicsTest, StrokeMergedIntoAnEarlierLineBecomesPartOfItsBody)
{
    Physics::SetGravity(Vector3(0.0f));
    // The earlier line: a body with two colliders.
    GameObject* lineA = Make("LineA", Vector3(0.0f));
    for (int i = 0; i < 2; ++i)
        Make("A" + std::to_string(i), Vector3(float(i), 0.0f, 0.0f), &lineA->transform())
            ->AddComponent<SphereCollider>()
            ->SetRadius(0.1f);
    auto* bodyA = lineA->AddComponent<Rigidbody>();
    bodyA->SetMass(2.0f);
    // The new stroke: a kinematic start point with its own body and colliders switched off.
    GameObject* start = Make("Start", Vector3(2.0f, 0.0f, 0.0f));
    auto* bodyB = start->AddComponent<Rigidbody>();
    bodyB->SetIsKinematic(true);
    for (int i = 0; i < 2; ++i)
    {
        auto* c = Make("B" + std::to_string(i), Vector3(2.0f + float(i), 0.0f, 0.0f), &start->transform())
                      ->AddComponent<SphereCollider>();
        c->SetRadius(0.1f);
        c->SetEnabled(false);
    }
    Steps(1);
    EXPECT_NEAR(bodyA->centerOfMass().x, 0.5f, 1e-4f);

    // Merge: re-parent keeping the world pose, freeze the old line, drop the stroke's body now.
    start->transform().SetParent(&lineA->transform(), true);
    bodyA->SetIsKinematic(true);
    Object::DestroyImmediate(bodyB);
    for (Collider* c : start->GetComponentsInChildren<Collider>(true))
        c->SetEnabled(true);
    for (Collider* c : lineA->GetComponentsInChildren<Collider>())
        EXPECT_EQ(c->attachedRigidbody(), bodyA);
    EXPECT_NEAR(bodyA->centerOfMass().x, 1.5f, 1e-4f);

    // Launch: dynamic again; the joined body moves as one.
    bodyA->SetIsKinematic(false);
    bodyA->SetMass(4.0f);
    bodyA->SetVelocity(Vector3(0.0f, 1.0f, 0.0f));
    Steps(10);
    EXPECT_NEAR(lineA->transform().position().y, 0.2f, 1e-3f);
    EXPECT_NEAR(start->transform().position().y, 0.2f, 1e-3f);
    EXPECT_NEAR(start->transform().position().x, 2.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.rigidbody, bodyA);
    EXPECT_NEAR(hit.point.y, 0.3f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicPlatformCarriesABox)
{
    GameObject* platform = Box("Platform", Vector3(0.0f), Vector3(4.0f, 0.2f, 2.0f), true);
    platform->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* crate = Box("Crate", Vector3(0.0f, 0.35f, 0.0f), Vector3(0.5f), true);
    Steps(20); // settle
    const float speed = 1.0f;
    for (int i = 0; i < 50; ++i)
    {
        platform->transform().SetPosition(platform->transform().position() + Vector3(speed * kDt, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(crate->transform().position().x, 1.0f, 0.15f);
    EXPECT_NEAR(crate->transform().position().y, 0.35f, 0.03f);
    EXPECT_GT(crate->GetComponent<Rigidbody>()->velocity().x, 0.7f);

    // A teleport through the body is a jump, not a move: it does not fling what it leaves behind.
    auto* platformBody = platform->GetComponent<Rigidbody>();
    platformBody->SetPosition(platformBody->position() + Vector3(0.0f, 0.2f, 0.0f)); // 10 m/s as a move
    Steps(1);
    EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().y, 3.0f);
}

TEST_F(PhysicsTest, BodiesParentedUnderAMovingKinematicBodyRideWithIt)
{
    // Balls caught in a basket ride on the moving car they were parented to: the hierarchy carries them,
    // so the car's push must not move them a second time. Moved by transform, as a tween moves it.
    struct Case
    {
        Vector3 step;      // car move per step
        float spinDegrees; // car turn per step, about y
    };
    int n = 0;
    for (const Case c : {Case{Vector3(0.05f, 0.0f, 0.0f), 0.0f}, Case{Vector3(0.0f), 1.5f}})
    {
        const Vector3 origin(20.0f * float(n++), 0.0f, 0.0f);
        Box("Ground" + std::to_string(n), origin - Vector3(0.0f, 0.5f, 0.0f), Vector3(30.0f, 1.0f, 30.0f), false);
        GameObject* car = Box("Car", origin + Vector3(0.0f, 0.1f, 0.0f), Vector3(4.0f, 0.2f, 4.0f), true);
        car->GetComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* ball = Ball("Ball", origin + Vector3(1.0f, 0.45f, 0.0f), 0.25f);
        Steps(30); // settle on the car
        ball->transform().SetParent(&car->transform(), true);
        const Vector3 local = ball->transform().localPosition();
        for (int i = 0; i < 60; ++i)
        {
            car->transform().SetPositionAndRotation(car->transform().position() + c.step,
                                                    glm::angleAxis(glm::radians(c.spinDegrees), Vector3(0.0f, 1.0f, 0.0f)) *
                                                        car->transform().rotation());
            Steps(1);
        }
        EXPECT_LT(glm::length(ball->transform().localPosition() - local), 0.02f) << n;
        EXPECT_LT(glm::length(ball->GetComponent<Rigidbody>()->velocity()), 0.1f) << n;
    }
}

TEST_F(PhysicsTest, BodyDestroyedMidFrameStopsAtOnceAndHandsItsCollidersUp)
{
    // A gear catches a ball: the ball becomes its child and loses its body with Destroy (removed at the
    // end of the frame). Later steps of the same frame must neither drop the ball nor leave it out.
    GameObject* gear = Box("Gear", Vector3(0.0f, 5.0f, 0.0f), Vector3(1.0f), true);
    gear->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* ball = Ball("Ball", Vector3(0.0f, 5.0f, 2.0f), 0.25f);
    Steps(1);
    ball->transform().SetParent(&gear->transform(), true);
    Object::Destroy(ball->GetComponent<Rigidbody>());
    const float caughtAt = ball->transform().position().y;
    EXPECT_EQ(ball->GetComponent<Collider>()->attachedRigidbody(), gear->GetComponent<Rigidbody>());
    EXPECT_NEAR(gear->GetComponent<Rigidbody>()->centerOfMass().z, 2.0f * 0.0654f / (1.0f + 0.0654f), 1e-3f);
    for (int i = 0; i < 5; ++i)
        world.Step(kDt); // fixed steps of one long frame, before its end-of-frame destroys
    EXPECT_NEAR(ball->transform().position().y, caughtAt, 1e-5f);
    engine.RunFrame(kDt);
    EXPECT_EQ(ball->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(ball->GetComponent<Collider>()->attachedRigidbody(), gear->GetComponent<Rigidbody>());

    // A jointed object destroyed the same way leaves quietly, and what hung on it falls.
    LogCapture capture(LogLevel::Error);
    GameObject* hook = Box("Hook", Vector3(5.0f, 5.0f, 0.0f), Vector3(0.2f), true);
    hook->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* weight = Ball("Weight", Vector3(5.0f, 4.0f, 0.0f), 0.2f);
    weight->AddComponent<HingeJoint>()->SetConnectedBody(hook->GetComponent<Rigidbody>());
    auto* own = hook->AddComponent<HingeJoint>();
    own->axis = Vector3(0.0f, 0.0f, 1.0f);
    Steps(5);
    EXPECT_NEAR(weight->transform().position().y, 4.0f, 0.01f);
    Object::Destroy(hook);
    for (int i = 0; i < 5; ++i)
        world.Step(kDt);
    engine.RunFrame(kDt);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_NEAR(weight->transform().position().y, 4.0f, 0.01f); // pinned where it was: the world holds it
}

TEST_F(PhysicsTest, SlowBodyReadsItsSpeedAndStaysAwakeWhileARestingOneSleepsAtZero)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* slow = Ball("Slow", Vector3(0.0f));
    auto* rb = slow->GetComponent<Rigidbody>();
    rb->SetVelocity(Vector3(0.05f, 0.0f, 0.0f));
    Steps(250); // 5 s, longer than any sleep delay
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(glm::length(rb->velocity()), 0.05f, 1e-4f);
    EXPECT_LT(glm::length(rb->velocity()), 0.1f);

    // A body at rest falls asleep in time and then reads zero.
    Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    Ground();
    GameObject* rest = Ball("Rest", Vector3(5.0f, 0.5f, 0.0f));
    auto* restBody = rest->GetComponent<Rigidbody>();
    Steps(250);
    EXPECT_TRUE(restBody->IsSleeping());
    EXPECT_EQ(glm::length(restBody->velocity()), 0.0f);
    restBody->AddForce(Vector3(0.0f, 100.0f, 0.0f), ForceMode::Impulse);
    EXPECT_FALSE(restBody->IsSleeping());
    Steps(1);
    EXPECT_GT(restBody->velocity().y, 50.0f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented)
{
    Physics::SetGravity(Vector3(0.0f));
    struct Case
    {
        ForceMode mode;
        float expected; // x velocity after one step, 2 kg body, input 10
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        GameObject* ball = Ball("Ball" + std::to_string(i), Vector3(10.0f * float(i), 0.0f, 0.0f), 0.5f, 2.0f);
        ++i;
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->AddForce(Vector3(10.0f, 0.0f, 0.0f), c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << int(c.mode);
        // Continuous forces last one step only.
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << int(c.mode);
    }
}

TEST_F(PhysicsTest, FrozenAxesAndKinematicBodiesIgnoreForces)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* ball = Ball("Ball", Vector3(0.0f));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForce(Vector3(1.0f, 1.0f, 0.0f), ForceMode::VelocityChange);
    rb->AddTorque(Vector3(0.0f, 0.0f, 5.0f), ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(ball->transform().position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-6f);

    GameObject* still = Ball("Still", Vector3(5.0f, 0.0f, 0.0f));
    auto* kinematic = still->GetComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    kinematic->AddForce(Vector3(100.0f, 0.0f, 0.0f), ForceMode::Impulse);
    Steps(5);
    EXPECT_NEAR(still->transform().position().x, 5.0f, 1e-6f);

    // Switched to dynamic and pushed in the same frame (a mine throwing what it freed), then frozen again.
    kinematic->SetIsKinematic(false);
    kinematic->AddForce(Vector3(0.0f, 0.0f, 10.0f), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(kinematic->velocity().z, 10.0f, 1e-4f);
    kinematic->SetIsKinematic(true);
    const Vector3 frozenAt = still->transform().position();
    Steps(5);
    EXPECT_NEAR(glm::length(still->transform().position() - frozenAt), 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, ExplosionPushesAwayWithLinearFalloffAndUpwardModifier)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* near = Ball("Near", Vector3(1.0f, 0.0f, 0.0f), 0.1f);
    GameObject* mid = Ball("Mid", Vector3(0.0f, 0.0f, -2.0f), 0.1f);
    GameObject* far = Ball("Far", Vector3(4.0f, 0.0f, 0.0f), 0.1f);
    GameObject* lifted = Ball("Lifted", Vector3(-1.0f, 0.0f, 0.0f), 0.1f);
    for (GameObject* go : {near, mid, far})
        go->GetComponent<Rigidbody>()->AddExplosionForce(30.0f, Vector3(0.0f), 3.0f, 0.0f, ForceMode::Impulse);
    lifted->GetComponent<Rigidbody>()->AddExplosionForce(30.0f, Vector3(0.0f), 3.0f, 1.0f, ForceMode::Impulse);
    Steps(1);
    const Vector3 vNear = near->GetComponent<Rigidbody>()->velocity();
    const Vector3 vMid = mid->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(vNear.x, 30.0f * (1.0f - 1.0f / 3.0f), 1e-3f);
    EXPECT_NEAR(vNear.y, 0.0f, 1e-5f);
    EXPECT_NEAR(vMid.z, -30.0f * (1.0f - 2.0f / 3.0f), 1e-3f);
    EXPECT_EQ(glm::length(far->GetComponent<Rigidbody>()->velocity()), 0.0f);
    // From one metre below the centre: away and upwards at 45 degrees.
    const Vector3 vLifted = lifted->GetComponent<Rigidbody>()->velocity();
    EXPECT_LT(vLifted.x, 0.0f);
    EXPECT_NEAR(vLifted.y, -vLifted.x, 1e-3f);
    EXPECT_NEAR(glm::length(vLifted), 20.0f, 1e-3f);
}

TEST_F(PhysicsTest, MaterialsSetBounceAndFrictionPerCollider)
{
    // Bounce: dropped from 2 m on a floor of bounciness 0; the larger combine mode of the two decides.
    struct Bounce
    {
        float bounciness;
        PhysicMaterialCombine combine;
        float apexAbove; // expected apex over the floor after the first bounce, as a share of the drop
    };
    const Bounce bounces[] = {
        {0.0f, PhysicMaterialCombine::Average, 0.0f},
        {0.8f, PhysicMaterialCombine::Maximum, 0.64f},  // e = 0.8: height e^2
        {0.8f, PhysicMaterialCombine::Average, 0.16f},  // e = 0.4
        {0.8f, PhysicMaterialCombine::Multiply, 0.0f},  // e = 0
    };
    Ground();
    int i = 0;
    for (const Bounce& b : bounces)
    {
        GameObject* ball = Ball("Ball" + std::to_string(i), Vector3(3.0f * float(i), 2.5f, 0.0f));
        ++i;
        auto* collider = ball->GetComponent<SphereCollider>();
        collider->material.bounciness = b.bounciness;
        collider->material.bounceCombine = b.combine;
        collider->MarkShapeDirty();
        Steps(40); // down and bounced
        float apex = 0.0f;
        for (int k = 0; k < 60; ++k)
        {
            Steps(1);
            apex = std::max(apex, ball->transform().position().y - 0.5f);
        }
        EXPECT_NEAR(apex, 2.0f * b.apexAbove, 0.12f) << i;
    }

    // Friction: blocks on a slippery 30 degree slope; each block's own material decides (Maximum).
    GameObject* slope = Box("Slope", Vector3(0.0f, -20.0f, 0.0f), Vector3(20.0f, 1.0f, 4.0f), false);
    slope->transform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vector3(0.0f, 0.0f, 1.0f)));
    slope->GetComponent<BoxCollider>()->material.dynamicFriction = 0.0f;
    slope->GetComponent<BoxCollider>()->MarkShapeDirty();
    const Vector3 up = slope->transform().rotation() * Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 along = slope->transform().rotation() * Vector3(1.0f, 0.0f, 0.0f);
    struct Slide
    {
        float friction;
        bool slides;
    };
    int k = 0;
    for (const Slide f : {Slide{0.0f, true}, Slide{1.0f, false}})
    {
        const Vector3 start = slope->transform().position() + up * 0.75f + along * (4.0f * float(k++) - 2.0f);
        GameObject* block = Box("Block", start, Vector3(0.5f), true);
        block->transform().SetRotation(slope->transform().rotation());
        auto* collider = block->GetComponent<BoxCollider>();
        collider->material.dynamicFriction = f.friction;
        collider->material.frictionCombine = PhysicMaterialCombine::Maximum;
        collider->MarkShapeDirty();
        Steps(50);
        const float moved = glm::length(block->transform().position() - start);
        if (f.slides)
            EXPECT_GT(moved, 2.0f); // g sin 30 over 1 s: about 2.45 m
        else
            EXPECT_LT(moved, 0.05f);
    }
}

TEST_F(PhysicsTest, InvalidInputIsRefusedWithAnErrorAndTheBodyStaysValid)
{
    LogCapture capture(LogLevel::Error);
    Physics::SetGravity(Vector3(0.0f));
    GameObject* ball = Ball("Ball", Vector3(1.0f, 2.0f, 3.0f));
    auto* rb = ball->GetComponent<Rigidbody>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    rb->AddForce(Vector3(nan, 0.0f, 0.0f));
    rb->AddForceAtPosition(Vector3(1.0f), Vector3(inf));
    rb->AddTorque(Vector3(0.0f, inf, 0.0f));
    rb->SetVelocity(Vector3(inf, 0.0f, 0.0f));
    rb->SetPosition(Vector3(nan));
    rb->SetMass(-1.0f);
    rb->SetMass(0.0f);
    rb->AddExplosionForce(nan, Vector3(0.0f), 1.0f);
    EXPECT_GE(capture.Count(LogLevel::Error), 8u);
    EXPECT_TRUE(capture.Contains("Ball"));
    Steps(3);
    EXPECT_EQ(rb->mass(), 1.0f);
    EXPECT_NEAR(glm::length(ball->transform().position() - Vector3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-6f);
    EXPECT_EQ(glm::length(rb->velocity()), 0.0f);

    // A bad pose written straight to the transforms: bodies and scenery keep their last pose.
    GameObject* wall = Box("Wall", Vector3(-5.0f, 0.0f, 0.0f), Vector3(1.0f), false);
    GameObject* lift = Box("Lift", Vector3(-10.0f, 0.0f, 0.0f), Vector3(1.0f), true);
    lift->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(1);
    ball->transform().SetPosition(Vector3(nan, 0.0f, 0.0f));
    wall->transform().SetPosition(Vector3(0.0f, inf, 0.0f));
    lift->transform().SetRotation(Quaternion(nan, 0.0f, 0.0f, 0.0f));
    Steps(2);
    EXPECT_TRUE(capture.Contains("not finite; the body keeps its last pose"));
    EXPECT_TRUE(capture.Contains("not finite; the collider keeps its last pose"));
    EXPECT_NEAR(glm::length(ball->transform().position() - Vector3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(lift->transform().position() - Vector3(-10.0f, 0.0f, 0.0f)), 0.0f, 1e-6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-5.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vector3(1.0f, 5.0f, 3.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.rigidbody, rb);

    // Degenerate shapes take part in nothing.
    GameObject* bad = Make("Bad", Vector3(10.0f, 0.0f, 0.0f));
    bad->AddComponent<SphereCollider>()->SetRadius(-1.0f);
    auto* hull = Make("Flat", Vector3(20.0f, 0.0f, 0.0f))->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    hull->SetMesh({Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)}, {});
    Steps(1);
    EXPECT_TRUE(capture.Contains("SphereCollider radius"));
    EXPECT_TRUE(capture.Contains("convex hull"));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(10.0f, 0.0f, 0.0f), 2.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(20.0f, 0.0f, 0.0f), 2.0f).empty());
}

} // namespace physics_test

namespace physics_test
{
namespace
{
// A drawn line is one body of small spheres in a row (0.25 across, as the pen points are). Falling at 10
// units/s it moves 0.2 per step: less than a sphere plus a thin board, but enough to carry a sphere's
// centre past the board's middle, where a plain contact pushes it out on the far side; Bullet's own sweep
// covers convex bodies only. The board must hold it, whatever its thickness, and the line must come to
// rest on it rather than be stopped short above it.
TEST_F(PhysicsTest, AFastLineNeverPassesThroughAThinStaticBoard)
{
    for (const float thickness : {0.3f, 0.1f, 0.05f, 0.02f, 0.005f})
        for (const float tilt : {0.0f, 15.0f})
            for (const float speed : {10.0f, 25.0f})
            {
                SCOPED_TRACE("thickness " + std::to_string(thickness) + ", tilt " + std::to_string(tilt) +
                             ", speed " + std::to_string(speed));
                GameObject* board = Box("Board", Vector3(0.0f), Vector3(6.0f, thickness, 2.0f), false);
                GameObject* line = Make("Line", Vector3(0.0f, 1.0f, 0.0f));
                line->transform().SetRotation(platform::Euler(0.0f, 0.0f, tilt));
                for (int i = 0; i < 11; ++i)
                {
                    GameObject* point = Make("Point", Vector3(0.0f), &line->transform());
                    point->transform().SetLocalPosition(Vector3(-1.0f + 0.2f * static_cast<float>(i), 0.0f, 0.0f));
                    point->AddComponent<SphereCollider>()->SetRadius(0.125f);
                }
                auto* body = line->AddComponent<Rigidbody>();
                body->SetMass(11.0f);
                body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationY);
                body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
                body->SetVelocity(Vector3(0.0f, -speed, 0.0f));
                Steps(60);
                const Vector3 at = body->worldCenterOfMass();
                EXPECT_GT(at.y, 0.0f) << "the line fell through the board";
                if (std::fabs(at.x) < 2.5f) // still over the board (a tilted line slides)
                {
                    EXPECT_LT(at.y, 0.5f * thickness + 0.4f) << "the line hangs above the board";
                }
                Object::DestroyImmediate(line);
                Object::DestroyImmediate(board);
            }
}

} // namespace
} // namespace physics_test

namespace physics_test
{
namespace
{
// A shell fragment: a light flat box (0.05 kg, 0.18 x 0.14 x 0.07) on the ground, on the picture's plane,
// with a drawn line lying across it. Its inertia is about 2e-4, so a torque of 500 over one step would
// spin it at some 45000 rad/s; Bullet only limits the turn to a quarter of a circle per step, and a box
// turning that far inside a contact is thrown out of it, kicking the line away. With its spin capped in
// the step it turns at most cap * dt and barely moves, however the spin is given.
TEST_F(PhysicsTest, AFragmentThatCapsItsSpinInTheStepCannotBeFlungByIt)
{
    constexpr RigidbodyConstraints kPlane =
        RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY;
    constexpr float kCap = 7.0f;
    enum class Spin { Torque, TorqueImpulse, Velocity };
    for (const Spin spin : {Spin::Torque, Spin::TorqueImpulse, Spin::Velocity})
    {
        SCOPED_TRACE("spin given as " + std::to_string(int(spin)));
        GameObject* ground = Ground();
        GameObject* piece = Box("Piece", Vector3(0.0f, 0.07f, 0.0f), Vector3(0.18f, 0.14f, 0.07f), true, 0.05f);
        auto* rb = piece->GetComponent<Rigidbody>();
        rb->SetAngularDrag(0.5f);
        rb->SetConstraints(kPlane);
        rb->SetMaxAngularVelocity(kCap);
        rb->SetCapSpinInStep(true);
        GameObject* line = Box("Line", Vector3(0.0f, 0.19f, 0.0f), Vector3(3.0f, 0.1f, 0.25f), true, 1.0f);
        auto* lineBody = line->GetComponent<Rigidbody>();
        lineBody->SetConstraints(kPlane);
        Steps(5); // settled into contact
        const Vector3 start = piece->transform().position();
        const Quaternion startTurn = piece->transform().rotation();
        const Vector3 lineStart = lineBody->worldCenterOfMass();
        switch (spin)
        {
        case Spin::Torque: rb->AddTorque(Vector3(500.0f, 500.0f, 500.0f), ForceMode::Force); break;
        case Spin::TorqueImpulse: rb->AddTorque(Vector3(0.0f, 0.0f, 10.0f), ForceMode::Impulse); break;
        case Spin::Velocity: rb->SetAngularVelocity(Vector3(0.0f, 0.0f, 500.0f)); break;
        }
        Steps(1);
        const Quaternion q = piece->transform().rotation() * glm::inverse(startTurn);
        const float turned = 2.0f * std::acos(std::min(1.0f, std::fabs(q.w)));
        EXPECT_LE(turned, kCap * kDt * 1.01f);
        EXPECT_LT(glm::length(piece->transform().position() - start), 0.05f);
        Steps(50);
        EXPECT_LT(glm::length(lineBody->worldCenterOfMass() - lineStart), 0.3f) << "the line was kicked away";
        EXPECT_GT(piece->transform().position().y, 0.0f) << "the piece went into the ground";
        Object::DestroyImmediate(line);
        Object::DestroyImmediate(piece);
        Object::DestroyImmediate(ground);
    }
}

// Only bodies that ask for it are held inside the step: any other body keeps the spin the solver gives it
// for the step's move (a jointed limb, a fan's box), and is capped after the step as before.
TEST_F(PhysicsTest, ABodyThatDoesNotCapItsSpinInTheStepTurnsWithTheSolversSpin)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* ball = Ball("Ball", Vector3(0.0f));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetMaxAngularVelocity(5.0f);
    rb->AddTorque(Vector3(0.0f, 0.0f, 2.0f), ForceMode::Impulse); // inertia 0.1: 20 rad/s
    Steps(1);
    const Quaternion q = ball->transform().rotation();
    EXPECT_NEAR(2.0f * std::acos(std::min(1.0f, std::fabs(q.w))), 20.0f * kDt, 1e-3f);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 5.0f, 1e-3f);
}

} // namespace
} // namespace physics_test

namespace physics_test
{

// Bullet's pair order, manifolds and broadphase tree remember bodies long gone, and a pile's outcome
// follows that order: a world emptied (a level unloaded) must play the next scene as a fresh one would.
TEST_F(PhysicsTest, AnEmptiedWorldPlaysTheNextSceneAsAFreshWorldDoes)
{
    const auto pile = [this] {
        std::vector<GameObject*> objects{Ground()};
        for (int i = 0; i < 8; ++i)
            objects.push_back(Box("Box " + std::to_string(i),
                                  Vector3(0.13f * float(i % 3), 0.6f + 1.05f * float(i), 0.0f), Vector3(1.0f), true));
        for (int i = 0; i < 6; ++i)
            objects.push_back(
                Ball("Ball " + std::to_string(i), Vector3(-1.2f + 0.45f * float(i), 11.0f + 0.7f * float(i), 0.0f), 0.3f));
        return objects;
    };
    const auto play = [this](const std::vector<GameObject*>& aObjects) {
        Steps(160);
        std::vector<Vector3> at;
        for (GameObject* go : aObjects)
            at.push_back(go->transform().position());
        return at;
    };

    const std::vector<GameObject*> first = pile();
    const std::vector<Vector3> fresh = play(first);
    for (GameObject* go : first)
        Object::Destroy(go);
    Steps(1);
    ASSERT_EQ(world.stats().bodies, 0u);

    // Another scene in between: more bodies, other pairs, then gone again.
    std::vector<GameObject*> between{Ground(-3.0f)};
    for (int i = 0; i < 20; ++i)
        between.push_back(Ball("Other " + std::to_string(i),
                               Vector3(0.31f * float(i % 5), 1.0f + 0.8f * float(i), 0.2f * float(i % 3)), 0.4f));
    Steps(90);
    for (GameObject* go : between)
        Object::Destroy(go);
    Steps(1);

    const std::vector<Vector3> again = play(pile());
    ASSERT_EQ(again.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i)
    {
        EXPECT_EQ(again[i].x, fresh[i].x) << "object " << i;
        EXPECT_EQ(again[i].y, fresh[i].y) << "object " << i;
    }
}

// A ball meets a box at the box's surface wherever it touches: on the top face, on a slope, and when it
// starts with its centre sunk inside the box (pushed out through the nearest face).
TEST_F(PhysicsTest, ABallRestsOnABoxSurfaceWhereverItMeetsIt)
{
    struct Case
    {
        const char* name;
        float tilt;     // the box's turn about z, degrees
        Vector3 start;  // the ball's centre; the box is 4 x 1 x 4 at the origin
        bool rollsDown; // on a slope the ball must roll towards -x
    };
    for (const Case c : {Case{"dropped on top", 0.0f, Vector3(0.3f, 2.0f, 0.0f), false},
                         Case{"sunk into the top", 0.0f, Vector3(0.0f, 0.35f, 0.0f), false},
                         Case{"on a slope", 20.0f, Vector3(0.5f, 1.5f, 0.0f), true}})
    {
        SCOPED_TRACE(c.name);
        GameObject* box = Box("Box", Vector3(0.0f), Vector3(4.0f, 1.0f, 4.0f), false);
        box->transform().SetRotation(glm::angleAxis(glm::radians(c.tilt), Vector3(0.0f, 0.0f, 1.0f)));
        GameObject* ball = Ball("Ball", c.start, 0.5f);
        Steps(c.rollsDown ? 30 : 120);
        const Vector3 up = box->transform().rotation() * Vector3(0.0f, 1.0f, 0.0f);
        const float aboveSurface = glm::dot(ball->transform().position(), up) - 0.5f;
        EXPECT_NEAR(aboveSurface, 0.5f, 0.03f);
        if (c.rollsDown)
            EXPECT_LT(ball->transform().position().x, c.start.x - 0.1f);
        else
            EXPECT_NEAR(ball->transform().position().x, c.start.x, 0.05f);
        Object::DestroyImmediate(ball);
        Object::DestroyImmediate(box);
    }
}

} // namespace physics_test
