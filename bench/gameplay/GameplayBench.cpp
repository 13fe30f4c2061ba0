// A level frame beside the physics step of the same world, and the launch of a stroke beside building
// the same compound in Bullet directly.
//
// Level frame: the first level's scene with every game system on it (edges, settle test sampling, egg
// controllers and their voices, drawing, tap-to-wake), 20 launched lines of 40 points piled on a shelf
// and 10 eggs on the ground below, after 6 s to settle. "ours" is one engine frame (exactly one fixed
// step) plus the renderer's CPU build of that frame (culling, collecting, batching; the software
// rasteriser's time is left out, a phone has a GPU for that); the baseline is one step of the same
// physics world alone. Goal: ratio at most 1.5, no heap allocation in a steady frame (allocations inside
// the software rasteriser are counted apart, as driver_allocs_frame).
//
// Launch: a stroke of 200 points placed by the drawing controller is launched (colliders on, mass,
// detection mode) and the next physics step builds its compound; the baseline builds the same compound
// (the same 201 spheres, one shape each, the same mass split, centre of mass and inertia, the children's
// tree), its body, adds it and steps once, in raw Bullet. On each
// side a step of the same world without the new line is taken off, so the ratio compares the launches,
// not the level's world with an empty one. Goal: ratio at most 1.5.
#include "tests/gameplay/support/BootPartners.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/draw/DrawPoint.h"
#include "gameplay/level/TestFailController.h"
#include "shell/registry/ManagerControllers.h"

#include <bench/Allocations.h>
#include <bench/FastestRuns.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <platform/data/Instantiate.h>
#include <platform/data/Resources.h>
#include <platform/physics/Collider.h>
#include <platform/render/Graphics.h>

#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <vector>

namespace
{
using namespace platform;

// Heap bytes in use (glibc; elsewhere the figure reads 0).
double HeapInUse()
{
#if defined(__GLIBC__)
    return static_cast<double>(mallinfo2().uordblks);
#else
    return 0.0;
#endif
}
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;

GameObject* AddBox(const Vector3& aAt, const Vector3& aSize)
{
    GameObject* go = GameObject::Create("Bench Box");
    go->transform().SetPosition(aAt);
    go->AddComponent<BoxCollider>()->SetSize(aSize);
    return go;
}

// Draws one stroke of aPoints points (the start point included) along a zigzag from aFrom.
void DrawStroke(DrawController& aDraw, const Vector2& aFrom, int aPoints, float aWidth)
{
    aDraw.FirstMouseButtonDown({aFrom.x, aFrom.y, 0});
    Vector2 at = aFrom;
    float dir = 1.0f;
    while (static_cast<int>(aDraw.CurDrawPointsList().size()) + 1 < aPoints)
    {
        at.x += dir * 0.05f;
        if (at.x > aFrom.x + aWidth || at.x < aFrom.x)
        {
            dir = -dir;
            at.y += 0.3f;
        }
        aDraw.DrawTowards({at.x, at.y, 0});
    }
}

struct LevelWorld
{
    std::unique_ptr<gameplay_test::BootPartners> boot = std::make_unique<gameplay_test::BootPartners>(true);
    DrawController* draw = nullptr;

    LevelWorld()
    {
        boot->StartLevel("L_1", 0, "");
        boot->Frames(2);
        draw = ManagerControllers::GetController<DrawController>();
        // Keep the level open: the settle test samples every step but never finds it quiet.
        if (auto* settle = ManagerControllers::GetController<TestFailController>())
        {
            settle->SpeedSensitivity = -1.0f;
            settle->LevelOverTimeLimit = 1.0e9f;
        }
        AddBox({0, -3.0f, 0}, {12, 0.4f, 2});
        AddBox({-5.8f, 2.0f, 0}, {0.4f, 10, 2});
        AddBox({5.8f, 2.0f, 0}, {0.4f, 10, 2});
        const TemplateRef egg = ContentLibrary::Current()->LoadTemplate("templates/actors/eggs/Egg");
        for (int i = 0; i < 9; ++i) // the level's own egg is the tenth
            if (GameObject* e = Instantiate(egg))
                e->transform().SetPosition({-4.5f + static_cast<float>(i) * (i < 4 ? 1.0f : 1.1f) + (i < 4 ? 0 : 0.6f), -5.5f, 0});
        draw->DrawCount = 20;
        for (int line = 0; line < 20; ++line)
        {
            DrawStroke(*draw, {-4.5f + static_cast<float>(line % 3), -2.2f + static_cast<float>(line) * 0.55f}, 40, 3.0f);
            draw->DrawLineLaunch();
            boot->Frames(6);
        }
        boot->Frames(300);
    }
};

// The software rasteriser compiles shader variants with LLVM inside our draw calls, now and then in a
// steady frame; a phone's GPU driver is not that code, so its allocations are reported apart. Each world
// opens its own GL context, and the driver may come back at another address.
void LeaveOutTheSoftwareRasteriser()
{
    bench::LeaveOutLibraries({"libLLVM", "swrast_dri", "libgallium"});
}

void BM_LevelFrameOverPhysicsStep(benchmark::State& aState)
{
    double ours = 0, physics = 0;
    long long allocations = 0, frameAllocations = 0, frames = 0, steadyAllocations = 0, steadyFrames = 0;
    long long driverAllocations = 0;
    for (auto _ : aState)
    {
        aState.PauseTiming();
        auto world = std::make_unique<LevelWorld>();
        PhysicsWorld& bodies = PhysicsWorld::Of(world->boot->engine());
        LeaveOutTheSoftwareRasteriser();
        aState.ResumeTiming();
        for (int i = 0; i < 200; ++i)
        {
            const long long before = bench::Allocations();
            const long long driverBefore = bench::LeftOutAllocations();
            const auto t0 = Clock::now();
            world->boot->engine().RunFrame(kStep);
            const auto t1 = Clock::now();
            frameAllocations += bench::Allocations() - before;
            Graphics::RenderFrame();
            allocations += bench::Allocations() - before;
            driverAllocations += bench::LeftOutAllocations() - driverBefore;
            if (i > 0) // the first frame of a fresh world sets up its renderers' state
            {
                steadyAllocations += bench::Allocations() - before;
                ++steadyFrames;
            }
            const double build = Graphics::LastFrameStats().buildSeconds;
            const auto t2 = Clock::now();
            bodies.Step(kStep);
            const auto t3 = Clock::now();
            ours += std::chrono::duration<double>(t1 - t0).count() + build;
            physics += std::chrono::duration<double>(t3 - t2).count();
            ++frames;
        }
        aState.PauseTiming();
        world.reset();
        aState.ResumeTiming();
    }
    aState.counters["ratio"] = physics > 0 ? ours / physics : 0.0;
    aState.counters["frame_ms"] = frames ? 1000.0 * ours / double(frames) : 0.0;
    aState.counters["physics_ms"] = frames ? 1000.0 * physics / double(frames) : 0.0;
    aState.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    aState.counters["allocs_steady_frame"] = steadyFrames ? double(steadyAllocations) / double(steadyFrames) : 0.0;
    aState.counters["allocs_engine_frame"] = frames ? double(frameAllocations) / double(frames) : 0.0;
    aState.counters["driver_allocs_frame"] = frames ? double(driverAllocations) / double(frames) : 0.0;
}
BENCHMARK(BM_LevelFrameOverPhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same compound in raw Bullet: a sphere of the pen's radius at every point and the face sphere on the
// last one, uniform density, children moved into the centre-of-mass frame and their tree built once they
// sit there, the body's axes held as the line's are (in the drawing plane), swept as a fast line is.
struct RawWorld
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(10, 0.5f, 2)};
    btCollisionObject ground;

    RawWorld()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -6.5f, 0)));
        world.addCollisionObject(&ground);
    }
    ~RawWorld() { world.removeCollisionObject(&ground); }

    void Step() { world.stepSimulation(kStep, 0, kStep); }

    // Builds, adds and steps the line's body; returns it so that the caller takes it out untimed.
    std::unique_ptr<btRigidBody> Launch(const std::vector<btVector3>& aPoints, float aRadius, float aMass,
                                        std::vector<std::unique_ptr<btSphereShape>>& aShapes,
                                        std::unique_ptr<btCompoundShape>& aCompound)
    {
        const int n = static_cast<int>(aPoints.size()) + 1;
        const btVector3 origin = aPoints.front();
        aShapes.reserve(static_cast<std::size_t>(n));
        aCompound = std::make_unique<btCompoundShape>(false, n);
        for (int i = 0; i < n; ++i)
        {
            const btVector3& at = i + 1 < n ? aPoints[static_cast<std::size_t>(i)] : aPoints.back();
            aShapes.push_back(std::make_unique<btSphereShape>(aRadius));
            aCompound->addChildShape(btTransform(btQuaternion::getIdentity(), at - origin), aShapes.back().get());
        }
        btAlignedObjectArray<btScalar> masses;
        masses.resize(n);
        for (int i = 0; i < n; ++i)
            masses[i] = aMass / static_cast<float>(n);
        btTransform principal;
        btVector3 inertia;
        aCompound->calculatePrincipalAxisTransform(&masses[0], principal, inertia);
        const btTransform inv = principal.inverse();
        for (int i = 0; i < n; ++i)
            aCompound->updateChildTransform(i, inv * aCompound->getChildTransform(i), false);
        aCompound->recalculateLocalAabb();
        aCompound->createAabbTreeFromChildren();
        btRigidBody::btRigidBodyConstructionInfo info(aMass, nullptr, aCompound.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), origin) * principal;
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearFactor(btVector3(1, 1, 0));
        body->setAngularFactor(btVector3(0, 0, 1));
        body->setCcdMotionThreshold(aRadius);
        body->setCcdSweptSphereRadius(0.8f * aRadius);
        world.addRigidBody(body.get());
        world.stepSimulation(kStep, 0, kStep);
        return body;
    }
};

// Each measured region is its own function, so a callgrind profile of this benchmark reads the four
// costs directly (inclusive instructions of each).
[[gnu::noinline]] void OurLaunch(DrawController& aDraw, PhysicsWorld& aBodies, double& aLaunchOnly)
{
    const auto t0 = Clock::now();
    aDraw.DrawLineLaunch();
    aLaunchOnly += std::chrono::duration<double>(Clock::now() - t0).count();
    aBodies.Step(kStep);
}

[[gnu::noinline]] void OurPlainStep(PhysicsWorld& aBodies)
{
    aBodies.Step(kStep);
}

[[gnu::noinline]] void RawPlainStep(RawWorld& aWorld)
{
    aWorld.Step();
}

[[gnu::noinline]] std::unique_ptr<btRigidBody> RawLaunch(RawWorld& aWorld, const std::vector<btVector3>& aPoints,
                                                         std::vector<std::unique_ptr<btSphereShape>>& aShapes,
                                                         std::unique_ptr<btCompoundShape>& aCompound)
{
    // The pen's sphere (radius 0.5 at the point's scale 0.25) and the line's mass of 30.
    return aWorld.Launch(aPoints, 0.125f, 30.0f, aShapes, aCompound);
}

template <class F>
double Seconds(F&& aWork)
{
    const auto t0 = Clock::now();
    aWork();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_LaunchOverRawCompound(benchmark::State& aState)
{
    double ours = 0, raw = 0, plain = 0, rawPlain = 0, launchOnly = 0;
    long long launches = 0;
    gameplay_test::BootPartners boot;
    boot.StartLevel("L_1", 0, "");
    boot.Frames(2);
    auto* draw = ManagerControllers::GetController<DrawController>();
    PhysicsWorld& bodies = PhysicsWorld::Of(boot.engine());
    RawWorld bare;
    std::vector<btVector3> points;
    std::vector<std::unique_ptr<btSphereShape>> rawShapes;
    std::unique_ptr<btCompoundShape> rawCompound;
    for (auto _ : aState)
    {
        aState.PauseTiming();
        draw->DrawCount = 2;
        DrawStroke(*draw, {-3.0f, 2.0f}, 200, 6.0f);
        points.clear();
        // The start point first: it holds the line's body, and the bridge point hangs under it.
        GameObject* line = &draw->CurDrawPointsList().front()->transform().parent()->gameObject();
        const Vector3 start = line->transform().position();
        points.emplace_back(start.x, start.y, start.z);
        for (const auto& p : draw->CurDrawPointsList())
        {
            const Vector3 at = p->transform().position();
            points.emplace_back(at.x, at.y, at.z);
        }
        // One step of each world without the new line: what both pay anyway is taken off below.
        plain += Seconds([&] { OurPlainStep(bodies); });
        rawPlain += Seconds([&] { RawPlainStep(bare); });
        aState.ResumeTiming();
        ours += Seconds([&] { OurLaunch(*draw, bodies, launchOnly); });
        std::unique_ptr<btRigidBody> body;
        raw += Seconds([&] { body = RawLaunch(bare, points, rawShapes, rawCompound); });
        ++launches;
        aState.PauseTiming();
        // Taking the line away is not part of a launch: on both sides it is done and its memory freed
        // here (our world frees a removed collider's record two steps later).
        bare.world.removeRigidBody(body.get());
        body.reset();
        rawCompound.reset();
        rawShapes.clear();
        Object::DestroyImmediate(line);
        bodies.Step(kStep);
        bodies.Step(kStep);
        aState.ResumeTiming();
    }
    // The launch's own cost on each side: launch and step less a step without the new line.
    const double oursLaunch = ours - plain;
    const double rawLaunch = raw - rawPlain;
    aState.counters["ratio"] = rawLaunch > 0 ? oursLaunch / rawLaunch : 0.0;
    aState.counters["ours_ms"] = launches ? 1000.0 * oursLaunch / double(launches) : 0.0;
    aState.counters["raw_ms"] = launches ? 1000.0 * rawLaunch / double(launches) : 0.0;
    // The launch step alone, before the physics step builds the compound.
    aState.counters["launch_ms"] = launches ? 1000.0 * launchOnly / double(launches) : 0.0;
    aState.counters["points"] = double(points.size());
}
BENCHMARK(BM_LaunchOverRawCompound)->Unit(benchmark::kMillisecond)->Iterations(30);

// A long stroke with no paid ink to end it: the points past the level's pool, what each costs in heap, and
// the release (the launch and the frame that builds the body, then the frame after). Goal: a point costs
// a small fraction of the 12 KB it once did, and the release grows linearly with the points.
void BM_LongStrokeRelease(benchmark::State& aState)
{
    const int points = static_cast<int>(aState.range(0));
    double launchFrame = 0, nextFrame = 0, bytes = 0;
    long long runs = 0;
    for (auto _ : aState)
    {
        aState.PauseTiming();
        auto boot = std::make_unique<gameplay_test::BootPartners>();
        boot->StartLevel("L_1", 0, "");
        boot->Frames(2);
        auto* draw = ManagerControllers::GetController<DrawController>();
        draw->DrawCount = 2;
        const double heapBefore = HeapInUse();
        // Back and forth over one patch of the screen, as a player scribbling without lifting the finger.
        draw->FirstMouseButtonDown({-3.0f, 0.0f, 0});
        Vector2 at{-3.0f, 0.0f};
        float dx = 0.05f, dy = 0.3f;
        while (static_cast<int>(draw->CurDrawPointsList().size()) + 1 < points)
        {
            at.x += dx;
            if (at.x > 3.0f || at.x < -3.0f)
            {
                dx = -dx;
                at.y += dy;
                if (at.y > 4.0f || at.y < 0.0f)
                    dy = -dy;
            }
            draw->DrawTowards({at.x, at.y, 0});
        }
        bytes += HeapInUse() - heapBefore;
        aState.ResumeTiming();
        const auto t0 = Clock::now();
        draw->DrawLineLaunch();
        boot->engine().RunFrame(kStep);
        const auto t1 = Clock::now();
        boot->engine().RunFrame(kStep);
        const auto t2 = Clock::now();
        launchFrame += std::chrono::duration<double>(t1 - t0).count();
        nextFrame += std::chrono::duration<double>(t2 - t1).count();
        ++runs;
        aState.PauseTiming();
        boot.reset();
        aState.ResumeTiming();
    }
    aState.counters["bytes_per_point"] = runs ? bytes / double(runs) / double(points) : 0.0;
    aState.counters["release_ms"] = runs ? 1000.0 * launchFrame / double(runs) : 0.0;
    aState.counters["next_frame_ms"] = runs ? 1000.0 * nextFrame / double(runs) : 0.0;
    aState.counters["release_us_per_point"] = runs ? 1.0e6 * launchFrame / double(runs) / double(points) : 0.0;
}
BENCHMARK(BM_LongStrokeRelease)->Arg(3000)->Arg(17000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
