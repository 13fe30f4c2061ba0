// Jointed bodies: our fixed step beside raw Bullet over the same world of ragdolls and ropes.
//
// Scene: a ground, 20 ragdolls of 6 box limbs held by limb joints (torso, head, two arms, two legs)
// dropped from a little height, and 10 ropes of 30 hinged segments each, pinned at the top and released
// sideways so they swing. Both worlds use the same shapes, masses, frames, limits and sleep thresholds.
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include "OursOverRaw.h"

#include <bench/Allocations.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace platform;

// Builds one scene of ragdolls and ropes twice, through the platform's components in OurScene and
// directly in Bullet in RawScene, and hands both types to the shared measuring template. The
// placement functions and limit constants below feed both constructors, so a change to the layout
// reaches both worlds at once. Building happens in the constructors, and Step() then advances a
// scene by one kDt. RawScene owns its shapes, bodies and constraints itself, which is why it also
// has a strict order of teardown.
constexpr int kRagdolls = 20;
constexpr int kRopes = 10;
constexpr int kSegments = 30;
constexpr float kSegmentLength = 0.2f;
constexpr float kDt = 0.02f;
// At kDt = 0.02 the warm-up covers 0.6 simulated seconds and the measured window the next 4.
constexpr int kWarmSteps = 30;
constexpr int kMeasuredSteps = 200;
// Bullet multiplies the frictions of the two touching bodies, so each carries the root and a
// contact gets 0.6.
const float kRawFriction = std::sqrt(0.6f);

// One limb: its centre and half size relative to the ragdoll's origin, and the joint to its parent.
struct Limb
{
    btVector3 centre;
    btVector3 half;
    // An index into Limbs(). It must be smaller than the limb's own index, because both scenes
    // look the parent up among the bodies built so far.
    int parent; // -1: none
    btVector3 anchor; // the joint point, relative to the ragdoll's origin
};

// The table both scenes walk in order, torso first. Anchors lie at or near the limb's edge facing
// the torso: the head's box starts at 0.45 - 0.12 = 0.33, the torso ends at 0.3, and the anchor
// sits between them at 0.32.
const std::vector<Limb>& Limbs()
{
    static const std::vector<Limb> limbs = {
        {btVector3(0, 0, 0), btVector3(0.2f, 0.3f, 0.1f), -1, btVector3(0, 0, 0)},
        {btVector3(0, 0.45f, 0), btVector3(0.12f, 0.12f, 0.1f), 0, btVector3(0, 0.32f, 0)},
        {btVector3(-0.4f, 0.2f, 0), btVector3(0.18f, 0.06f, 0.06f), 0, btVector3(-0.22f, 0.2f, 0)},
        {btVector3(0.4f, 0.2f, 0), btVector3(0.18f, 0.06f, 0.06f), 0, btVector3(0.22f, 0.2f, 0)},
        {btVector3(-0.1f, -0.55f, 0), btVector3(0.07f, 0.22f, 0.07f), 0, btVector3(-0.1f, -0.32f, 0)},
        {btVector3(0.1f, -0.55f, 0), btVector3(0.07f, 0.22f, 0.07f), 0, btVector3(0.1f, -0.32f, 0)},
    };
    return limbs;
}

btVector3 RagdollPlace(int aIndex)
{
    // Five to a row, each row 0.4 higher and 0.6 further back: index 7 is column 2, row 1, so (0,
    // 1.9, 0.6). Arms reach 0.58 to each side, which leaves 0.04 between neighbours 1.2 apart.
    return btVector3(float(aIndex % 5) * 1.2f - 2.4f, 1.5f + float(aIndex / 5) * 0.4f, float(aIndex / 5) * 0.6f);
}

btVector3 RopeTop(int aIndex)
{
    // A rope is 30 * 0.2 = 6 long, so hanging straight down from 8 it ends 2 above the ground. The
    // ropes start at z = 3, beyond the last ragdoll row at 1.8.
    return btVector3(float(aIndex) * 0.5f - 2.5f, 8.0f, 3.0f);
}

// Segment k of a rope lies horizontally, its head kSegmentLength * k along +x from the top.
btVector3 SegmentCentre(int aRope, int aSegment)
{
    // The added half moves from the segment's head to its middle: segment 2 has its head at 0.4
    // and its centre at 0.5.
    return RopeTop(aRope) + btVector3((float(aSegment) + 0.5f) * kSegmentLength, 0, 0);
}

// In degrees; RawScene converts them to radians. Twist has separate low and high ends, while each
// swing is one magnitude applied to both sides.
constexpr float kTwistLow = -20.0f, kTwistHigh = 20.0f, kSwing1 = 60.0f, kSwing2 = 30.0f;

struct OurScene
{
    Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this initialiser
    // uses the engine.
    PhysicsWorld& world = InstallPhysics(engine);

    OurScene()
    {
        GameObject* ground = engine.CreateGameObject("Ground");
        ground->transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
        // A full size, where RawScene passes half extents. One unit thick and centred at -0.5, the
        // ground has its top at y = 0.
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(40.0f, 1.0f, 40.0f));
        for (int r = 0; r < kRagdolls; ++r)
        {
            // Filled in the order of Limbs(), so a limb's parent index is also its index here.
            std::vector<Rigidbody*> bodies;
            for (const Limb& limb : Limbs())
            {
                GameObject* go = engine.CreateGameObject("Limb");
                const btVector3 c = RagdollPlace(r) + limb.centre;
                go->transform().SetPosition(Vector3(c.x(), c.y(), c.z()));
                // The table holds half sizes, hence the doubling: the torso's 0.2, 0.3, 0.1
                // becomes 0.4, 0.6, 0.2.
                go->AddComponent<BoxCollider>()->SetSize(Vector3(limb.half.x(), limb.half.y(), limb.half.z()) * 2.0f);
                auto* rb = go->AddComponent<Rigidbody>();
                rb->SetMass(1.0f);
                bodies.push_back(rb);
                if (limb.parent < 0)
                    continue;
                auto* joint = go->AddComponent<CharacterJoint>();
                // The anchor is moved from the ragdoll's origin to the limb's own centre; a
                // subtraction is enough because no limb starts rotated. For the head, 0.32 - 0.45
                // = -0.13.
                const btVector3 local = limb.anchor - limb.centre;
                joint->anchor = Vector3(local.x(), local.y(), local.z());
                joint->axis = Vector3(1.0f, 0.0f, 0.0f);
                joint->swingAxis = Vector3(0.0f, 0.0f, 1.0f);
                joint->lowTwistLimit = kTwistLow;
                joint->highTwistLimit = kTwistHigh;
                joint->swing1Limit = kSwing1;
                joint->swing2Limit = kSwing2;
                joint->SetConnectedBody(bodies[static_cast<std::size_t>(limb.parent)]);
            }
        }
        for (int r = 0; r < kRopes; ++r)
        {
            Rigidbody* previous = nullptr;
            for (int s = 0; s < kSegments; ++s)
            {
                GameObject* go = engine.CreateGameObject("Segment");
                const btVector3 c = SegmentCentre(r, s);
                go->transform().SetPosition(Vector3(c.x(), c.y(), c.z()));
                go->AddComponent<BoxCollider>()->SetSize(Vector3(kSegmentLength, 0.05f, 0.05f));
                auto* rb = go->AddComponent<Rigidbody>();
                rb->SetMass(0.2f);
                auto* hinge = go->AddComponent<HingeJoint>();
                // The head end of the segment, which is also the tail of the one before: segment 3
                // has its head at 0.6, and segment 2 ends at 0.5 + 0.1.
                hinge->anchor = Vector3(-0.5f * kSegmentLength, 0.0f, 0.0f);
                hinge->axis = Vector3(0.0f, 0.0f, 1.0f);
                // Null for the first segment, which pins the rope's top; RawScene uses a one-body
                // hinge there.
                hinge->SetConnectedBody(previous);
                previous = rb;
            }
        }
    }
    void Step() { world.Step(kDt); }
};

struct RawScene
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Keeps pointers to the four members above, so they must be declared before it and outlive it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::vector<btJointFeedback> feedback;

    RawScene()
    {
        // Constraints keep pointers into this vector, so it must never reallocate. The reserve of
        // 20 * 6 + 10 * 30 = 420 covers the 400 used, as each torso has no joint.
        feedback.reserve(kRagdolls * 6 + kRopes * kSegments);
        world.setGravity(btVector3(0, -9.81f, 0));
        auto groundShape = std::make_unique<btBoxShape>(btVector3(20.0f, 0.5f, 20.0f));
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(groundShape.get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground->setFriction(kRawFriction);
        // A plain btCollisionObject is static from the start; the mask lets it meet everything
        // except other static objects.
        world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        shapes.push_back(std::move(groundShape));
        objects.push_back(std::move(ground));
        // The constructor takes rows, so the axes read downwards. The third is -y because x cross
        // z is -y, which keeps the basis a proper rotation.
        const btMatrix3x3 basis(1, 0, 0, 0, 0, -1, 0, 1, 0); // columns: x, z, -y (axis, swing axis, third)
        for (int r = 0; r < kRagdolls; ++r)
        {
            std::vector<btRigidBody*> bodies;
            for (const Limb& limb : Limbs())
            {
                auto box = std::make_unique<btBoxShape>(limb.half);
                btRigidBody* body = AddBody(box.get(), 1.0f, RagdollPlace(r) + limb.centre);
                shapes.push_back(std::move(box));
                bodies.push_back(body);
                if (limb.parent < 0)
                    continue;
                btRigidBody* parent = bodies[static_cast<std::size_t>(limb.parent)];
                const btVector3 anchor = RagdollPlace(r) + limb.anchor;
                // Hides the member world for the rest of this loop body; AddConstraint still
                // reaches the member.
                const btTransform world(basis, anchor);
                // The same world frame is expressed in each body's space, so the two frames
                // coincide at the start and the joint begins without error.
                auto c = std::make_unique<btGeneric6DofSpring2Constraint>(
                    *body, *parent, body->getWorldTransform().inverse() * world,
                    parent->getWorldTransform().inverse() * world, RO_YXZ);
                // Equal lower and upper limits lock an axis, so the three zeros hold the limbs
                // together at the anchor.
                c->setLinearLowerLimit(btVector3(0, 0, 0));
                c->setLinearUpperLimit(btVector3(0, 0, 0));
                const float d = SIMD_PI / 180.0f;
                // The order follows the basis columns: twist about x, swing 1 about z, swing 2
                // about -y. In radians the bounds are about 0.349, 1.047 and 0.524.
                c->setAngularLowerLimit(btVector3(kTwistLow * d, -kSwing1 * d, -kSwing2 * d));
                c->setAngularUpperLimit(btVector3(kTwistHigh * d, kSwing1 * d, kSwing2 * d));
                AddConstraint(std::move(c));
            }
        }
        for (int r = 0; r < kRopes; ++r)
        {
            btRigidBody* previous = nullptr;
            for (int s = 0; s < kSegments; ++s)
            {
                auto box = std::make_unique<btBoxShape>(btVector3(0.5f * kSegmentLength, 0.025f, 0.025f));
                btRigidBody* body = AddBody(box.get(), 0.2f, SegmentCentre(r, s));
                shapes.push_back(std::move(box));
                const btVector3 pivot(-0.5f * kSegmentLength, 0, 0);
                const btVector3 axis(0, 0, 1);
                std::unique_ptr<btHingeConstraint> h;
                if (previous)
                    h = std::make_unique<btHingeConstraint>(*body, *previous, pivot, btVector3(0.5f * kSegmentLength, 0, 0),
                                                            axis, axis);
                else
                {
                    h = std::make_unique<btHingeConstraint>(*body, pivot, axis);
                    // With one body the other side of the hinge is the fixed world, so its pivot
                    // is in world coordinates: (-2.5, 8, 3) for rope 0.
                    h->getBFrame().setOrigin(body->getWorldTransform() * pivot);
                }
                // A lower limit above the upper one leaves the hinge free to turn.
                h->setLimit(1.0f, -1.0f);
                AddConstraint(std::move(h));
                previous = body;
            }
        }
    }

    // The shape stays the caller's and must outlive the body. The returned pointer is borrowed,
    // since objects keeps the body.
    btRigidBody* AddBody(btCollisionShape* aShape, float aMass, const btVector3& aCentre)
    {
        btVector3 inertia;
        aShape->calculateLocalInertia(aMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(aMass, nullptr, aShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), aCentre);
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(0.01f, 0.02f);
        // Bullet scales spin by (1 - d)^dt each step. Solving for a factor of 1 / (1 + 0.05 *
        // 0.02) gives d of about 0.0488.
        body->setDamping(0, 1.0f - std::pow(1.0f / (1.0f + 0.05f * kDt), 1.0f / kDt));
        body->setFriction(kRawFriction);
        world.addRigidBody(body.get());
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        return raw;
    }

    void AddConstraint(std::unique_ptr<btTypedConstraint> aConstraint)
    {
        // As our layer does: feedback read back for breaking, no Bullet breaking, linked bodies apart.
        feedback.emplace_back();
        // Stays valid only while the constructor's reserve is large enough; a scene with more
        // joints needs a larger one.
        aConstraint->setJointFeedback(&feedback.back());
        aConstraint->enableFeedback(true);
        world.addConstraint(aConstraint.get(), true);
        constraints.push_back(std::move(aConstraint));
    }

    ~RawScene()
    {
        // Constraints go first because they refer to the bodies. Both must leave the world here,
        // as the vectors are destroyed before it.
        for (auto& c : constraints)
            world.removeConstraint(c.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    // Zero substeps makes Bullet advance by exactly the time given, once, without accumulating or
    // interpolating.
    void Step() { world.stepSimulation(kDt, 0, kDt); }
};

// Both worlds over the same measured window, in one run: the ratio and our allocations per step.
void BM_JointsOursOverRaw(benchmark::State& aState)
{
    bench::MeasureOursOverRaw<OurScene, RawScene>(aState, kWarmSteps, kMeasuredSteps);
}
// The time printed per iteration covers 200 steps of both worlds together; the figures for each
// are in the counters.
BENCHMARK(BM_JointsOursOverRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
