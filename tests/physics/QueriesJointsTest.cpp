// Queries, the layer matrix, joints and registration.
#include "PhysicsFixture.h"

#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>

#include <limits>

namespace physics_test
{

// Near faces lie 1.0 (Near), 1.5 (Trigger and OtherLayer) and 2.5 (Far) from the origin, while
// Inside contains it. The tie at 1.5 is expected in creation order.
TEST_F(PhysicsTest, OverlapSphereIsNearestFirstAndHonoursMaskAndTriggers)
{
    GameObject* far = Box("Far", Vector3(3.0f, 0.0f, 0.0f), Vector3(1.0f), false);
    GameObject* near = Box("Near", Vector3(0.0f, 1.5f, 0.0f), Vector3(1.0f), false);
    GameObject* inside = Ball("Inside", Vector3(0.2f, 0.0f, 0.0f), 0.3f);
    GameObject* trig = Box("Trigger", Vector3(-2.0f, 0.0f, 0.0f), Vector3(1.0f), false);
    trig->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* other = Box("OtherLayer", Vector3(0.0f, -2.0f, 0.0f), Vector3(1.0f), false);
    // A layer of its own lets the mask 1u << 9 pick out this one box.
    other->SetLayer(9);

    auto names = [](const std::vector<Collider*>& aList) {
        std::vector<std::string> out;
        for (Collider* c : aList)
            out.push_back(c->gameObject().name());
        return out;
    };
    // Built this frame, no step yet: the query still sees them.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.0f), 3.0f)),
              (std::vector<std::string>{"Inside", "Near", "Trigger", "OtherLayer", "Far"}));
    // Ignoring triggers drops only the trigger box; the order of the rest must not change.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.0f), 3.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Inside", "Near", "OtherLayer", "Far"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.0f), 3.0f, 1u << 9)), (std::vector<std::string>{"OtherLayer"}));
    // A layer changed between two queries of one frame: the second sees the new layer.
    other->SetLayer(10);
    // The old layer must stop matching too, otherwise the box would be found under both masks.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0.0f), 3.0f, 1u << 9).empty());
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.0f), 3.0f, 1u << 10)), (std::vector<std::string>{"OtherLayer"}));
    other->SetLayer(9);
    // This sphere spans y from 9 to 11, while the highest box ends at y = 2.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0.0f, 10.0f, 0.0f), 1.0f).empty());
    // Moved this frame: seen where it is now.
    near->transform().SetPosition(Vector3(0.0f, 50.0f, 0.0f));
    // Disabling the collider hides Far from queries although its object is still alive.
    far->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.0f), 3.0f)),
              (std::vector<std::string>{"Inside", "Trigger", "OtherLayer"}));
    // Inside is still the first hit and has its Rigidbody on the same object as its collider, so
    // that body is the one reported.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 3.0f)[0]->attachedRigidbody(), inside->GetComponent<Rigidbody>());
}

// The boxes have a half size of 0.5, so from z = -10 their front faces are 11.5 (T), 14.5 (A) and
// 19.5 (B) away. T is a trigger, which makes the nearest hit depend on the trigger setting.
TEST_F(PhysicsTest, RaycastsHitNearestAndAllInOrder)
{
    Box("A", Vector3(0.0f, 0.0f, 5.0f), Vector3(1.0f), false);
    Box("B", Vector3(0.0f, 0.0f, 10.0f), Vector3(1.0f), false);
    GameObject* t = Box("T", Vector3(0.0f, 0.0f, 2.0f), Vector3(1.0f), false);
    t->GetComponent<BoxCollider>()->SetIsTrigger(true);
    RaycastHit hit;
    const Ray ray(Vector3(0.0f, 0.0f, -10.0f), Vector3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "A");
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A was built without a body, so the hit carries a collider but a null rigidbody.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // With the default arguments triggers count, so T now hides A.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "T");
    // A range of 12 reaches T at 11.5 but not A at 14.5, so ignoring triggers leaves nothing to
    // hit.
    EXPECT_FALSE(Physics::Raycast(ray.origin, ray.direction, 12.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    // A zero direction must come back as a miss.
    EXPECT_FALSE(Physics::Raycast(ray.origin, Vector3(0.0f), hit));

    const auto all = Physics::RaycastAll(ray, 100.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "T");
    EXPECT_EQ(all[1].collider->gameObject().name(), "A");
    EXPECT_EQ(all[2].collider->gameObject().name(), "B");

    // The path runs at x = 0.8 and the box side is at x = 0.5. The gap of 0.3 is smaller than the
    // sphere's radius of 0.5, so the sphere touches.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.8f, 0.0f, -10.0f), 0.5f, Vector3(0.0f, 0.0f, 1.0f), hit, 100.0f,
                                    Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "A"); // a ray there would pass beside the box
    EXPECT_FALSE(Physics::Raycast(Vector3(0.8f, 0.0f, -10.0f), Vector3(0.0f, 0.0f, 1.0f), 100.0f));
}

// Both balls start on layer 8, which ignores the ground's layer 9. Solid moves to layer 10 while
// falling and must land, while Ghost stays on layer 8 and must fall through.
TEST_F(PhysicsTest, LayerMatrixFiltersContactsAndRunTimeLayerChanges)
{
    GameObject* ground = Ground();
    ground->SetLayer(9);
    GameObject* ghost = Ball("Ghost", Vector3(0.0f, 2.0f, 0.0f));
    ghost->SetLayer(8);
    GameObject* solid = Ball("Solid", Vector3(3.0f, 2.0f, 0.0f));
    solid->SetLayer(8);
    LayerMask::SetLayerName(8, "Lines");
    EXPECT_EQ(LayerMask::NameToLayer("Lines"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    // An unknown name gives -1, which must not be used as a shift count when building a mask by
    // hand.
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    {
        LogCapture capture(LogLevel::Warning);
        // Layers 8 and 0 give 256 + 1 = 257. The unknown name adds no bit and is reported as a
        // warning, hence the capture around this call.
        EXPECT_EQ(LayerMask::GetMask({"Lines", "Default", "Nowhere"}), (1u << 8) | 1u);
        EXPECT_TRUE(capture.Contains("Nowhere"));
    }
    LayerMask::SetLayerName(8, "");
    Physics::IgnoreLayerCollision(8, 9);
    // The pair was set as (8, 9) and is read as (9, 8), so the matrix has to be symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    auto* rec = ghost->AddComponent<Recorder>();
    // Five steps are 0.1 s, in which the balls drop only about 0.06. Solid is still well above the
    // floor when its layer changes.
    Steps(5);
    // The run-time change takes effect on the next step.
    solid->SetLayer(10);
    Steps(60);
    // After 65 steps, or 1.3 s, free fall covers about 8 units. A ball held by the floor would be
    // at y = 0.5, so anything below -2 has passed through it.
    EXPECT_LT(ghost->transform().position().y, -2.0f);
    EXPECT_EQ(rec->Count("CollisionEnter"), 0);
    // A ball at rest has its centre one radius, 0.5, above the floor's top at y = 0.
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
    // Queries ignore the matrix.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f, -0.5f, 0.0f), 0.1f, 1u << 9).size(), 1u);
    // Matrix restored at run time: the ghost's fall stops on a floor below.
    Physics::IgnoreLayerCollision(8, 9, false);
    // Ghost is already far below the first floor, so the restored pair can only matter at this
    // one. Resting on a top of -30 puts its centre at -29.5.
    GameObject* low = Ground(-30.0f);
    low->SetLayer(9);
    Steps(150);
    EXPECT_NEAR(ghost->transform().position().y, -29.5f, 0.05f);
}

// Collects the value passed with each break, so a test can check both that a break was reported
// and how often. It is added to the object that holds the joint.
class BreakListener : public Component, public IJointBreakListener
{
public:
    std::vector<float> forces;
    void OnJointBreak(float aBreakForce) override { forces.push_back(aBreakForce); }
};

TEST_F(PhysicsTest, JointsBreakAtTheirForceOrTorqueAndNotBelow)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        bool beam; // false: a 1 kg weight hanging from a hinge (about 9.81 N, no torque);
                   // true: a 2 m, 1 kg beam held level by a fixed joint at one end (9.81 N and 9.81 N*m)
        float breakForce;
        float breakTorque;
        bool breaks;
    };
    // The weight hangs straight below its pivot, so gravity has no lever arm and even a torque
    // limit of 1 must hold. The beam's centre is 1 m from its joint, which gives 9.81 N x 1 m =
    // 9.81 N*m.
    const Case cases[] = {
        {false, 5.0f, kInf, true},  {false, 20.0f, kInf, false}, {false, kInf, 1.0f, false},
        {true, kInf, 5.0f, true},   {true, kInf, 20.0f, false},  {true, 5.0f, kInf, true},
        {true, 20.0f, kInf, false},
    };
    for (const Case& c : cases)
    {
        GameObject* held = c.beam ? Box("Beam", Vector3(0.0f), Vector3(2.0f, 0.1f, 0.1f), true)
                                  : Ball("Weight", Vector3(0.0f), 0.2f);
        Joint* joint = nullptr;
        if (c.beam)
        {
            joint = held->AddComponent<FixedJoint>();
            // The beam is 2 long, so x = -1 is its left end and the whole beam hangs out to one
            // side of the joint.
            joint->anchor = Vector3(-1.0f, 0.0f, 0.0f);
        }
        else
        {
            joint = held->AddComponent<HingeJoint>();
            joint->anchor = Vector3(0.0f, 1.0f, 0.0f);
            joint->axis = Vector3(0.0f, 0.0f, 1.0f);
        }
        joint->SetBreakForce(c.breakForce);
        joint->SetBreakTorque(c.breakTorque);
        auto* listener = held->AddComponent<BreakListener>();
        // One second is enough for a freed body to fall nearly 4.9 units, well past the -2 checked
        // below.
        Steps(50);
        // Attached to each check, because all cases share the same assertions and a failure would
        // not show which row it came from.
        const std::string what = std::string(c.beam ? "beam " : "weight ") + std::to_string(c.breakForce) + " " +
                                 std::to_string(c.breakTorque);
        if (c.breaks)
        {
            // Must be an ASSERT, since the next line reads element 0.
            ASSERT_EQ(listener->forces.size(), 1u) << what;
            // The listener gets the configured force limit, not the measured load. In the case
            // broken by torque that limit is infinity, and infinity compares equal to itself.
            EXPECT_EQ(listener->forces[0], c.breakForce) << what;
            // A broken joint is removed from its object, not just switched off.
            EXPECT_EQ(held->GetComponent<Joint>(), nullptr) << what;
            EXPECT_LT(held->transform().position().y, -2.0f) << what; // fell free
        }
        else
        {
            EXPECT_TRUE(listener->forces.empty()) << what;
            EXPECT_NE(held->GetComponent<Joint>(), nullptr) << what;
            EXPECT_NEAR(held->transform().position().y, 0.0f, 0.02f) << what;
        }
        // Every case builds its body at the origin, so this one has to be gone before the next is
        // created.
        Object::DestroyImmediate(held);
    }
}

TEST_F(PhysicsTest, HingeSwingsAboutItsAnchorAndTakesANewConnectedBody)
{
    // A pendulum started sideways swings through the bottom, staying on its circle.
    GameObject* bob = Ball("Bob", Vector3(1.0f, 1.0f, 0.0f), 0.1f);
    auto* hinge = bob->AddComponent<HingeJoint>();
    hinge->anchor = Vector3(-1.0f, 0.0f, 0.0f); // the pivot at world (0, 1, 0)
    hinge->axis = Vector3(0.0f, 0.0f, 1.0f);
    // Starts above any height the bob can reach, so the first sample replaces it.
    float lowest = 10.0f;
    // Forty steps are 0.8 s. Falling from level to the bottom of a 1 m circle takes about 0.6 s,
    // so the loop covers the lowest point.
    for (int i = 0; i < 40; ++i)
    {
        Steps(1);
        const Vector3 p = bob->transform().position();
        // Checked after every step, so a joint that stretches for a moment in mid-swing fails as
        // well.
        EXPECT_NEAR(glm::length(p - Vector3(0.0f, 1.0f, 0.0f)), 1.0f, 0.02f);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, 0.05f);

    // Connected to a kinematic carrier instead: it follows the carrier.
    GameObject* carrier = Box("Carrier", Vector3(0.0f, 1.0f, 0.0f), Vector3(0.1f), true);
    // A kinematic body is moved only by the test. A dynamic one would fall and be dragged about by
    // the bob.
    carrier->GetComponent<Rigidbody>()->SetIsKinematic(true);
    hinge->SetConnectedBody(carrier->GetComponent<Rigidbody>());
    // One step with the new connection comes first, so the reference distance is measured while
    // the carrier holds the bob.
    Steps(1);
    const float distance = glm::length(bob->transform().position() - Vector3(0.0f, 1.0f, 0.0f));
    for (int i = 0; i < 50; ++i)
    {
        // Fifty moves of 0.02 raise the carrier from y = 1 to y = 2. A bob about 1 m away is then
        // at y = 1 or higher, which the old pivot would not guarantee.
        carrier->transform().SetPosition(carrier->transform().position() + Vector3(0.0f, 0.02f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(glm::length(bob->transform().position() - carrier->transform().position()), distance, 0.05f);
    EXPECT_GT(bob->transform().position().y, 0.5f);
}

// Angles count from the pose in which the hinge was built. The bob starts on the +x side, so
// falling turns it negatively about +z, towards the -30 limit.
TEST_F(PhysicsTest, HingeLimitsStopTheSwingAndTheMotorTurnsAtItsSpeed)
{
    // Built level, the pendulum falls until its lower limit of -30 degrees holds it.
    GameObject* bob = Ball("Bob", Vector3(1.0f, 1.0f, 0.0f), 0.1f);
    auto* hinge = bob->AddComponent<HingeJoint>();
    hinge->anchor = Vector3(-1.0f, 0.0f, 0.0f);
    hinge->axis = Vector3(0.0f, 0.0f, 1.0f);
    hinge->SetLimits(JointLimits{-30.0f, 30.0f, 0.0f});
    hinge->SetUseLimits(true);
    float lowest = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        // Keeps the furthest swing, so a limit that gives way and then recovers is noticed even if
        // the final angle is right.
        lowest = std::min(lowest, hinge->angle());
    }
    EXPECT_GT(lowest, -31.5f);
    EXPECT_NEAR(hinge->angle(), -30.0f, 1.0f);
    // The arm is 1 long, so at 30 degrees the bob is sin(30) = 0.5 under the pivot, at y = 0.5.
    EXPECT_NEAR(bob->transform().position().y, 1.0f - std::sin(glm::radians(30.0f)), 0.02f);

    // A wheel on a motor reaches the motor's speed and keeps it.
    Physics::SetGravity(Vector3(0.0f));
    GameObject* wheel = Ball("Wheel", Vector3(5.0f, 0.0f, 0.0f), 0.5f);
    auto* axle = wheel->AddComponent<HingeJoint>();
    axle->axis = Vector3(0.0f, 0.0f, 1.0f);
    // The first value is the speed, in degrees per second like velocity(). The Rigidbody reports
    // radians, so 90 is checked there as about 1.571.
    axle->SetMotor(JointMotor{90.0f, 100.0f, false});
    axle->SetUseMotor(true);
    Steps(50);
    EXPECT_NEAR(axle->velocity(), 90.0f, 1.0f);
    EXPECT_NEAR(wheel->GetComponent<Rigidbody>()->angularVelocity().z, glm::radians(90.0f), 0.02f);
    // The motor must only spin the wheel; its centre may not creep away from the hinge.
    EXPECT_NEAR(glm::length(wheel->transform().position() - Vector3(5.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, HingeSpringPullsBackAndFixedJointHolds)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* door = Box("Door", Vector3(0.5f, 0.0f, 0.0f), Vector3(1.0f, 0.1f, 0.1f), true);
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->anchor = Vector3(-0.5f, 0.0f, 0.0f);
    hinge->axis = Vector3(0.0f, 0.0f, 1.0f);
    hinge->useSpring = true;
    hinge->spring.spring = 5.0f;
    hinge->spring.damper = 1.0f;
    // Swinging about the hinge: spin plus the matching speed of the centre.
    door->GetComponent<Rigidbody>()->SetAngularVelocity(Vector3(0.0f, 0.0f, 3.0f));
    // The centre is 0.5 from the hinge, so 3 rad/s needs 3 x 0.5 = 1.5 units per second. Any other
    // value would make the joint correct the motion with a jolt.
    door->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 1.5f, 0.0f));
    Steps(5);
    // In 0.1 s an unbraked door would turn 0.3 rad, about 17 degrees. Passing 10 proves that it
    // really left its rest pose before the return is checked.
    EXPECT_GT(std::fabs(hinge->angle()), 10.0f);
    Steps(400);
    EXPECT_NEAR(hinge->angle(), 0.0f, 3.0f);

    GameObject* a = Box("A", Vector3(5.0f, 0.0f, 0.0f), Vector3(0.5f), true);
    GameObject* b = Box("B", Vector3(6.0f, 0.0f, 0.0f), Vector3(0.5f), true);
    // The boxes start with a gap of 0.5 between their faces, so B cannot push A by contact and
    // only the joint can carry A along.
    a->AddComponent<FixedJoint>()->SetConnectedBody(b->GetComponent<Rigidbody>());
    b->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 2.0f, 0.0f));
    Steps(50);
    EXPECT_NEAR(glm::length(a->transform().position() - b->transform().position()), 1.0f, 0.02f);
    EXPECT_GT(a->transform().position().y, 0.5f);
}

TEST_F(PhysicsTest, SpringJointPullsTowardsItsAnchorPoint)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject* puller = Box("Puller", Vector3(0.0f), Vector3(0.1f), true);
    // Holds the puller at the origin, so the spring moves only the prop.
    puller->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* prop = Ball("Prop", Vector3(3.0f, 0.0f, 0.0f), 0.2f);
    // Drag and the spring's damper together take the energy out of the swing; without them the
    // prop would keep oscillating past x = 0.
    prop->GetComponent<Rigidbody>()->SetDrag(1.0f);
    auto* spring = puller->AddComponent<SpringJoint>();
    spring->spring = 20.0f;
    spring->damper = 2.0f;
    // Keeps the connected anchor at its own value instead of fitting it to the starting pose, so
    // the 3 m gap stretches the spring.
    spring->autoConfigureConnectedAnchor = false;
    spring->SetConnectedBody(prop->GetComponent<Rigidbody>());
    Steps(300);
    EXPECT_NEAR(prop->transform().position().x, 0.0f, 0.1f);
}

TEST_F(PhysicsTest, JointWithoutABodyLogsAndDoesNothing)
{
    // Opened before the component is added, so the error is caught whether it comes on creation or
    // in a step.
    LogCapture capture(LogLevel::Error);
    Make("Lonely", Vector3(0.0f))->AddComponent<HingeJoint>();
    Steps(2);
    EXPECT_TRUE(capture.Contains("needs a Rigidbody"));
    // Two steps but one error: the complaint must not repeat every step.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST_F(PhysicsTest, RegistryKnowsEveryPhysicsType)
{
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "HingeJoint", "FixedJoint", "SpringJoint", "CharacterJoint"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
    // A material is not a component, so it is looked up among the presets.
    EXPECT_NE(registry.FindPreset("PhysicMaterial"), nullptr);
    std::vector<std::string> fields;
    for (const FieldInfo& f : registry.Fields("Rigidbody"))
        fields.push_back(f.name);
    // The field order is part of what is checked, with mass first.
    EXPECT_EQ(fields.front(), "mass");
}

TEST_F(PhysicsTest, MeshCollidersHullFallsAndConcaveFloorHolds)
{
    // A concave floor from two triangles, a convex tetrahedron-ish hull dropped on it.
    auto* floor = Make("Floor", Vector3(0.0f))->AddComponent<MeshCollider>();
    // Both triangles are wound so that their normals point up, towards the falling rock: (0, 2, 1)
    // and (0, 3, 2) each give +y.
    floor->SetMesh({Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(5, 0, 5), Vector3(-5, 0, 5)}, {0, 2, 1, 0, 3, 2});
    GameObject* rock = Make("Rock", Vector3(0.0f, 2.0f, 0.0f));
    auto* hull = rock->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    // These are the eight corners of a unit cube, given without indices because the hull is built
    // from the points alone. The rock therefore rests with its centre at y = 0.5.
    hull->SetMesh({Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, -0.5f, -0.5f), Vector3(0.5f, -0.5f, 0.5f),
                   Vector3(-0.5f, -0.5f, 0.5f), Vector3(-0.5f, 0.5f, -0.5f), Vector3(0.5f, 0.5f, -0.5f),
                   Vector3(0.5f, 0.5f, 0.5f), Vector3(-0.5f, 0.5f, 0.5f)},
                  {});
    rock->AddComponent<Rigidbody>();
    Steps(100);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ConvexHullsFromManyContentVerticesAreDedupedQuicklyOrRefused)
{
    // A cube's corners given thousands of times over (content may repeat vertices freely).
    const Vector3 corners[] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f},
                               {-0.5f, 0.5f, -0.5f},  {0.5f, 0.5f, -0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    std::vector<Vector3> repeated;
    // Makes 4000 vertices of which only 8 are distinct, so the count that matters is the one after
    // duplicates are removed.
    for (int i = 0; i < 500; ++i)
        repeated.insert(repeated.end(), std::begin(corners), std::end(corners));
    auto* cube = Make("Cube", Vector3(0.0f))->AddComponent<MeshCollider>();
    cube->SetConvex(true);
    cube->SetMesh(repeated, {});
    // More distinct vertices than a hull takes: refused with one error, not hulled pair by pair.
    std::vector<Vector3> cloud;
    // The three sine and cosine terms keep every point within 1 of the object on each axis while
    // spreading out 200000 of them.
    for (int i = 0; i < 200000; ++i)
        cloud.emplace_back(std::sin(0.37f * i), std::cos(0.11f * i), std::sin(0.05f * i + 1.0f));
    auto* huge = Make("Huge", Vector3(20.0f, 0.0f, 0.0f))->AddComponent<MeshCollider>();
    huge->SetConvex(true);
    huge->SetMesh(cloud, {});
    // Opened after both SetMesh calls, so the refusal has to be logged later, when the hull is
    // needed.
    LogCapture capture(LogLevel::Error);
    Steps(1);
    // The cube's faces are 0.5 away, so a radius of 0.2 touches none of them. The hit shows that
    // the hull is solid.
    EXPECT_FALSE(Physics::OverlapSphere(Vector3(0.0f), 0.2f).empty()) << "the repeated cube is one hull";
    EXPECT_TRUE(capture.Contains("a convex hull takes at most"));
    // A cloud point lies at most about 1.73 from its centre, so a sphere of radius 2 would meet
    // any hull built from it. Finding nothing means that no partial shape was left behind.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(20.0f, 0.0f, 0.0f), 2.0f).empty());
}

} // namespace physics_test
