// Our full fixed step (sync, one Bullet step, write-back, event diff, dispatch to empty hooks) beside raw
// Bullet stepping the same world built directly, and the heap allocations of our layer per steady step.
//
// Scene: a ground, 300 line-like compound bodies of 20 spheres each piled in crossing layers, and 200
// loose spheres dropped on them. Both worlds use the same shapes, masses, sleep thresholds and damping.
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>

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

// Builds one pile of lines and loose spheres twice, as game objects in OurScene and as bare Bullet
// bodies in RawScene, with LinePlaces and LoosePlace supplying the layout to both. Two benchmarks
// time each world alone through RunSteps, one step per iteration, and a third steps both in turn
// through the shared template. The constructors do the building and Step() advances one kDt, so
// either scene fits the same templates. RawScene must also shift each compound to its centre of
// mass.
constexpr int kLines = 300;
constexpr int kPointsPerLine = 20;
constexpr int kLoose = 200;
constexpr float kRadius = 0.05f;
// Twice the radius, so neighbouring spheres just touch and a line measures 19 * 0.1 + 0.1 = 2 from
// end to end.
constexpr float kSpacing = 0.1f;
constexpr float kDt = 0.02f;
// Shared by RunSteps and the paired benchmark, so all three time the same stretch: 4 simulated
// seconds after the first 1.2.
constexpr int kWarmSteps = 60;
constexpr int kMeasuredSteps = 200;
// Bullet multiplies the two frictions; our layer averages materials of 0.6: sqrt(0.6) each gives the same.
const float kRawFriction = std::sqrt(0.6f);

struct LinePlace
{
    // The centre of the line's first sphere, not its middle; the other spheres follow along +x or
    // +z.
    btVector3 position;
    bool alongZ;
};

// Index 200 is layer 1, k = 50: a = 5 * 0.15 - 1.1 = -0.35, b = 3 * 0.2 - 1 = -0.4, y = 0.18, and
// the line runs along z from (-0.35, 0.18, -0.4).
std::vector<LinePlace> LinePlaces()
{
    std::vector<LinePlace> out;
    // 15 x 10 footprint, two layers, each layer crossing the one below.
    for (int i = 0; i < kLines; ++i)
    {
        const int layer = i / 150;
        const int k = i % 150;
        const bool alongZ = layer % 2 == 1;
        const float a = float(k % 15) * 0.15f - 1.1f;
        const float b = float(k / 15) * 0.2f - 1.0f;
        // Spheres of radius 0.05 start 0.01 above the ground, and the upper layer starts 0.02
        // clear of the lower one.
        const float y = 0.06f + float(layer) * 0.12f;
        // In both layers a runs across the line and b along it, so the two swap axes when the
        // direction turns.
        out.push_back({alongZ ? btVector3(a, y, b) : btVector3(b, y, a), alongZ});
    }
    return out;
}

btVector3 LoosePlace(int aIndex)
{
    // A 10 x 10 grid in two layers: index 137 lands at (0.54, 0.85, -0.34). Spacings of 0.22 and
    // 0.25 keep balls of diameter 0.2 apart, and the lowest start at 0.5, above the lines' top at
    // 0.23.
    return btVector3(float(aIndex % 10) * 0.22f - 1.0f, 0.6f + float(aIndex / 100) * 0.25f,
                     float((aIndex / 10) % 10) * 0.22f - 1.0f);
}

// Empty contact hooks: the dispatch runs, the handlers cost nothing.
class EmptyHooks : public Component
{
public:
    void OnCollisionEnter(const Collision&) override {}
    void OnCollisionStay(const Collision&) override {}
    void OnCollisionExit(const Collision&) override {}
};

struct OurScene
{
    Engine engine;
    // Uses engine in its initialiser, so it must be declared after it.
    PhysicsWorld& world = InstallPhysics(engine);

    OurScene()
    {
        GameObject* ground = engine.CreateGameObject("Ground");
        ground->transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(40.0f, 1.0f, 40.0f));
        int n = 0;
        for (const LinePlace& place : LinePlaces())
        {
            GameObject* line = engine.CreateGameObject("Line" + std::to_string(n++));
            line->transform().SetPosition(Vector3(place.position.x(), place.position.y(), place.position.z()));
            for (int p = 0; p < kPointsPerLine; ++p)
            {
                // The points carry only colliders; the single Rigidbody sits on the parent line,
                // matching the one compound body in RawScene.
                GameObject* point = engine.CreateGameObject("P", nullptr, &line->transform());
                const float d = float(p) * kSpacing;
                point->transform().SetLocalPosition(place.alongZ ? Vector3(0.0f, 0.0f, d) : Vector3(d, 0.0f, 0.0f));
                point->AddComponent<SphereCollider>()->SetRadius(kRadius);
            }
            auto* rb = line->AddComponent<Rigidbody>();
            // Equals the twenty unit masses from which RawScene computes its inertia.
            rb->SetMass(20.0f);
            // Contacts are dispatched to these hooks inside our timed step. The raw world has no
            // such work, so its cost shows in the ratio.
            line->AddComponent<EmptyHooks>();
        }
        for (int i = 0; i < kLoose; ++i)
        {
            GameObject* ball = engine.CreateGameObject("Ball");
            const btVector3 p = LoosePlace(i);
            ball->transform().SetPosition(Vector3(p.x(), p.y(), p.z()));
            ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
            // No mass is set, so the component's default has to match the 1.0 that RawScene gives
            // its loose spheres.
            ball->AddComponent<Rigidbody>();
            ball->AddComponent<EmptyHooks>();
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
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Holds the compounds and also their child spheres, because a btCompoundShape does not own its
    // children.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    RawScene()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        auto groundShape = std::make_unique<btBoxShape>(btVector3(20.0f, 0.5f, 20.0f));
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(groundShape.get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground->setFriction(kRawFriction);
        world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        shapes.push_back(std::move(groundShape));
        objects.push_back(std::move(ground));
        for (const LinePlace& place : LinePlaces())
        {
            auto compound = std::make_unique<btCompoundShape>(true, kPointsPerLine);
            for (int p = 0; p < kPointsPerLine; ++p)
            {
                auto sphere = std::make_unique<btSphereShape>(kRadius);
                const float d = float(p) * kSpacing;
                compound->addChildShape(
                    btTransform(btQuaternion::getIdentity(), place.alongZ ? btVector3(0, 0, d) : btVector3(d, 0, 0)),
                    sphere.get());
                shapes.push_back(std::move(sphere));
            }
            btScalar masses[kPointsPerLine];
            for (btScalar& m : masses)
                m = 1.0f;
            btTransform principal;
            btVector3 inertia;
            // Finds the centre of mass, the principal axes and the inertia about them, but leaves
            // the children where they are. The middle of a line is 1.9 / 2 = 0.95 from its first
            // sphere.
            compound->calculatePrincipalAxisTransform(masses, principal, inertia);
            // Bullet takes a body's origin as its centre of mass, so the children are rewritten
            // relative to the principal frame.
            const btTransform inv = principal.inverse();
            for (int p = 0; p < kPointsPerLine; ++p)
                compound->updateChildTransform(p, inv * compound->getChildTransform(p), false);
            // The updates above pass false to skip the bounds, which are rebuilt here once instead
            // of twenty times.
            compound->recalculateLocalAabb();
            // Multiplying by principal undoes the inverse applied to the children, so each sphere
            // is back at its intended place in the world.
            AddBody(compound.get(), 20.0f, inertia, btTransform(btQuaternion::getIdentity(), place.position) * principal);
            shapes.push_back(std::move(compound));
        }
        for (int i = 0; i < kLoose; ++i)
        {
            auto sphere = std::make_unique<btSphereShape>(0.1f);
            btVector3 inertia;
            sphere->calculateLocalInertia(1.0f, inertia);
            AddBody(sphere.get(), 1.0f, inertia, btTransform(btQuaternion::getIdentity(), LoosePlace(i)));
            shapes.push_back(std::move(sphere));
        }
    }

    // Takes the inertia ready made, since a compound's comes from its principal axes and a
    // sphere's from its shape. The body only points to the shape, which the caller must keep in
    // shapes.
    void AddBody(btCollisionShape* aShape, float aMass, const btVector3& aInertia, const btTransform& aPose)
    {
        btRigidBody::btRigidBodyConstructionInfo info(aMass, nullptr, aShape, aInertia);
        info.m_startWorldTransform = aPose;
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(0.01f, 0.02f);
        // Our layer's default angular drag 0.05 in Bullet's form: (1 - d)^dt = 1 / (1 + 0.05 dt).
        body->setDamping(0, 1.0f - std::pow(1.0f / (1.0f + 0.05f * kDt), 1.0f / kDt));
        body->setFriction(kRawFriction);
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    }
    ~RawScene()
    {
        // Runs before the members are destroyed, so the world lets go of each body while it still
        // exists.
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    // Zero substeps gives one step of exactly kDt, the same advance as in OurScene.
    void Step() { world.stepSimulation(kDt, 0, kDt); }
};

// The timed step is its own function, so a callgrind profile reads the measured steps of each world
// (inclusive instructions) apart from the scene building and the warm-up.
template <class Scene>
[[gnu::noinline]] void MeasuredStep(Scene& aScene)
{
    aScene.Step();
}

// The framework picks the iteration count, which may far exceed the measured window. Counting
// steps and starting over with a fresh warmed scene keeps each timed step between the 61st and the
// 260th of its scene.
template <class Scene>
void RunSteps(benchmark::State& aState)
{
    auto scene = std::make_unique<Scene>();
    for (int i = 0; i < kWarmSteps; ++i)
        scene->Step();
    int steps = 0;
    for (auto _ : aState)
    {
        MeasuredStep(*scene);
        // Without this restart a long run would mostly time a settled pile, whose bodies can fall
        // asleep and cost little.
        if (++steps == kMeasuredSteps)
        {
            aState.PauseTiming();
            // The new scene is complete before the old one is freed, so two exist for a moment;
            // both the building and the freeing happen with the clock paused.
            scene = std::make_unique<Scene>();
            for (int i = 0; i < kWarmSteps; ++i)
                scene->Step();
            steps = 0;
            aState.ResumeTiming();
        }
    }
}

void BM_OurFixedStep(benchmark::State& aState)
{
    RunSteps<OurScene>(aState);
}
BENCHMARK(BM_OurFixedStep)->Unit(benchmark::kMillisecond);

void BM_RawBulletStep(benchmark::State& aState)
{
    RunSteps<RawScene>(aState);
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMillisecond);

// Both worlds over the same measured window, in one run: the ratio and our allocations per step.
void BM_OursOverRaw(benchmark::State& aState)
{
    bench::MeasureOursOverRaw<OurScene, RawScene>(aState, kWarmSteps, kMeasuredSteps);
}
// Fixed at three because each iteration builds both scenes and warms them before its 200 measured
// pairs, 600 pairs in all.
BENCHMARK(BM_OursOverRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
