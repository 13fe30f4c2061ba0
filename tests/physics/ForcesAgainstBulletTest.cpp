// The forces a blast and a fragment use (at a point, torque in world and body axes, explosion) against a
// bare Bullet world stepped once with the same body: the same velocities, up to float rounding.
#include "PhysicsFixture.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace physics_test
{
namespace
{

// One box body in a world of its own, without gravity or damping, as our layer sets Bullet up.
struct BareBullet
{
    // Each member is built from the ones declared above it, so this order must stay: the
    // dispatcher needs the config, and the world needs all four before it. Destruction runs
    // backwards, so the body goes before its shape and the world.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape shape;
    std::unique_ptr<btRigidBody> body;

    BareBullet(const Vector3& aHalf, float aMass, const Vector3& aPosition, const Quaternion& aRotation)
        : shape(btVector3(aHalf.x, aHalf.y, aHalf.z))
    {
        world.setGravity(btVector3(0, 0, 0));
        btVector3 inertia(0, 0, 0);
        // Fills in the diagonal inertia for a solid box. Half extents (0.5, 1, 0.25) at mass 2
        // give about (0.71, 0.21, 0.83), so each axis answers a torque differently.
        shape.calculateLocalInertia(aMass, inertia);
        btTransform pose(btQuaternion(aRotation.x, aRotation.y, aRotation.z, aRotation.w),
                         btVector3(aPosition.x, aPosition.y, aPosition.z));
        // With no motion state, Bullet takes the starting pose from the construction info, and the
        // pose is later read from the body itself.
        btRigidBody::btRigidBodyConstructionInfo info(aMass, nullptr, &shape, inertia);
        info.m_startWorldTransform = pose; // so the world inertia starts turned with the body
        body = std::make_unique<btRigidBody>(info);
        // Keeps the body from falling asleep, which would stop it from integrating forces.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
    }
    // The body is freed before the world, whose destructor still walks its list of objects, so it
    // has to leave that list first.
    ~BareBullet() { world.removeRigidBody(body.get()); }

    // Zero substeps makes Bullet advance exactly once by kDt, with no time carried over. Applied
    // forces are cleared after the step, so each case pushes for one step only.
    void Step() { world.stepSimulation(kDt, 0); }
    Vector3 Velocity() const
    {
        const btVector3& v = body->getLinearVelocity();
        return Vector3(v.x(), v.y(), v.z());
    }
    Vector3 AngularVelocity() const
    {
        const btVector3& v = body->getAngularVelocity();
        return Vector3(v.x(), v.y(), v.z());
    }
};

btVector3 Bt(const Vector3& aV)
{
    return btVector3(aV.x, aV.y, aV.z);
}

} // namespace

TEST_F(PhysicsTest, ForceAtAPointTorquesAndExplosionMatchBareBullet)
{
    Physics::SetGravity(Vector3(0.0f));
    const Vector3 half(0.5f, 1.0f, 0.25f);
    const float mass = 2.0f;
    const Vector3 at(1.0f, 2.0f, 0.0f);
    // Turned about two axes, so that a torque in world axes and the same torque in body axes give
    // different results.
    const Quaternion turn = Quaternion(glm::radians(Vector3(20.0f, 0.0f, 30.0f)));

    GameObject* box = Make("Box", at);
    box->transform().SetRotation(turn);
    box->AddComponent<BoxCollider>()->SetSize(half * 2.0f);
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetAngularDrag(0.0f);
    BareBullet bare(half, mass, at, turn);

    struct Case
    {
        const char* what;
        std::function<void(Rigidbody&)> ours;
        std::function<void(btRigidBody&)> bullet;
    };
    const Vector3 force(3.0f, -1.0f, 0.5f);
    // A fixed world point off the centre, so the push also turns the box. Bullet wants an offset
    // from the centre of mass instead, which the cases work out from the current position because
    // the box drifts between them.
    const Vector3 point = at + Vector3(0.3f, 0.8f, -0.1f);
    const Vector3 torque(0.2f, -0.1f, 0.4f);
    const Case cases[] = {
        {"force at a point",
         [&](Rigidbody& aRb) { aRb.AddForceAtPosition(force, point, ForceMode::Force); },
         [&](btRigidBody& aB) { aB.applyForce(Bt(force), Bt(point) - aB.getCenterOfMassPosition()); }},
        {"impulse at a point",
         [&](Rigidbody& aRb) { aRb.AddForceAtPosition(force * 0.1f, point, ForceMode::Impulse); },
         [&](btRigidBody& aB) { aB.applyImpulse(Bt(force * 0.1f), Bt(point) - aB.getCenterOfMassPosition()); }},
        {"world torque", [&](Rigidbody& aRb) { aRb.AddTorque(torque, ForceMode::Force); },
         [&](btRigidBody& aB) { aB.applyTorque(Bt(torque)); }},
        {"torque in the body's axes", [&](Rigidbody& aRb) { aRb.AddRelativeTorque(torque, ForceMode::Force); },
         [&](btRigidBody& aB) { aB.applyTorque(aB.getWorldTransform().getBasis() * Bt(torque)); }},
        {"explosion with an upward modifier",
         [&](Rigidbody& aRb) { aRb.AddExplosionForce(20.0f, at + Vector3(-1.0f, 0.0f, 0.0f), 4.0f, 1.0f); },
         [&](btRigidBody& aB) {
             // From 1 m below the centre, scaled by 1 - distance / radius (distance to the real centre).
             const btVector3 centre = Bt(at + Vector3(-1.0f, 0.0f, 0.0f));
             // Direction comes from the lowered centre, strength from the real one. With the box
             // still at its start, the direction is (0.71, 0.71, 0), the distance 1 and the force
             // 20 * (1 - 1/4) = 15.
             const btVector3 dir = (aB.getCenterOfMassPosition() - (centre - btVector3(0, 1, 0))).normalized();
             const float distance = (aB.getCenterOfMassPosition() - centre).length();
             aB.applyCentralForce(dir * (20.0f * (1.0f - distance / 4.0f)));
         }},
    };
    // Neither body is reset, so velocity and pose carry over and a mismatch in one case can show
    // up in those after it.
    for (const Case& c : cases)
    {
        c.ours(*rb);
        c.bullet(*bare.body);
        Steps(1);
        bare.Step();
        EXPECT_NEAR(glm::length(rb->velocity() - bare.Velocity()), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(glm::length(rb->angularVelocity() - bare.AngularVelocity()), 0.0f, 1e-4f) << c.what;
        // Two bodies at rest would agree as well, so the reference must be moving for the match to
        // mean something.
        EXPECT_GT(glm::length(bare.Velocity()) + glm::length(bare.AngularVelocity()), 0.0f) << c.what;
    }
}

} // namespace physics_test
