// A ball level in full flow: an emitter that loops its pool, one release per fixed step, so about 300
// balls are always in flight (the counter balls_in_flight shows the count), bouncing off a field of stone pegs and spikes, beside a rotating prop and
// a car with its basket and stars (off the stream: a ball's first catch re-parents it under the car, which
// the platform pays with two short lists once per ball, so it is no part of a steady frame). "ours" is one engine frame (exactly one fixed step) of that
// level; the baseline is one physics step of the same world alone. Both benchmarks advance the world the
// same way, a frame then a bare step per iteration, and time only their own half, so the stream keeps
// flowing through the pegs in both (a world left to physics alone would drop every ball out of the field).
// Reported: the ratio (goal at most 1.5) and the heap allocations per steady frame (goal 0: the balls come
// from the emitter's pool, and a release only moves and shows a pooled ball).
#include "actors/ActorsComponents.h"
#include "actors/balls/BallCar.h"
#include "actors/balls/BallHazards.h"
#include "actors/balls/BallsGenerator.h"
#include "actors/balls/StarsController.h"
#include "actors/base/TransformData.h"
#include "actors/props/RotationController.h"

#include <bench/Allocations.h>
#include <bench/FastestRuns.h>
#include <benchmark/benchmark.h>

#include <framework/ZilPool.h>
#include <platform/anim/Animator.h>
#include <platform/audio/AudioComponents.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/Camera.h>
#include <platform/render/RenderComponents.h>
#include <platform/tween/TweenModule.h>

#include <filesystem>
#include <memory>

namespace
{
using namespace platform;

constexpr float kStep = 0.02f;
// The pool: the spikes pop a share of the stream, whose balls wait for their turn in the loop, so the
// pool is a little larger than the 300 balls kept in flight.
constexpr int kBalls = 345;

GameObject* Solid(const char* aName, const Vector3& aPosition, const Vector3& aScale, float aAngle = 0.0f)
{
    GameObject* go = GameObject::Create(aName);
    go->transform().SetPosition(aPosition);
    go->transform().SetLocalScale(aScale);
    go->transform().SetEulerAngles({0, 0, aAngle});
    go->AddComponent<BoxCollider>();
    return go;
}

struct BallWorld
{
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> library;
    BallsGenerator* emitter = nullptr;

    BallWorld()
    {
        RegisterPhysicsComponents(registry);
        RegisterRenderComponents(registry);
        RegisterAudioComponents(registry);
        RegisterAnimComponents(registry);
        RegisterActorsComponents(registry);
        registry.Register<ZilPoolable>("ZilPoolable");
        ComponentRegistry::SetCurrent(&registry);
        library = std::make_unique<ContentLibrary>(std::filesystem::path(GAME_SOURCE_DIR) / "content", registry);
        ContentLibrary::SetCurrent(library.get());
        InstallPhysics(*engine);
        AddTweenModule(*engine);
        AddAnimatorModule(*engine);

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographic = true;

        // Pegs the stream bounces off on its way down.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col)
                Solid("Peg", {-4.0f + 2.0f * static_cast<float>(col) + (row % 2 ? 1.0f : 0.0f),
                              3.0f - 2.0f * static_cast<float>(row), 0.0f},
                      {0.6f, 0.25f, 1.2f}, row % 2 ? 30.0f : -30.0f);

        // A turnable plank, the car with its basket and stars, spikes off to the side.
        GameObject* rotation = GameObject::Create("Rotation");
        rotation->AddComponent<RotationController>();
        GameObject* pull = GameObject::Create("Pull", &rotation->transform());
        pull->AddComponent<Rigidbody>()->SetIsKinematic(true);
        pull->AddComponent<SpringJoint>();
        GameObject* axis = GameObject::Create("Axis");
        axis->transform().SetPosition({-7, -4, 0});
        axis->AddComponent<RotationAxis>();
        GameObject* plank = Solid("Plank", {-7, -4, 0}, {3, 0.3f, 1.2f});
        plank->transform().SetParent(&axis->transform(), true);
        plank->AddComponent<Rigidbody>()->SetMass(2.0f);
        plank->AddComponent<HingeJoint>()->SetAxis({0, 0, 1});
        plank->AddComponent<RotationItem>();

        GameObject* car = GameObject::Create("Car");
        car->transform().SetPosition({12, -5, 0});
        car->AddComponent<Rigidbody>()->SetIsKinematic(true);
        car->AddComponent<BallCar>();
        car->AddComponent<StarsController>()->Active = true;
        GameObject* floor = Solid("Floor", {12, -5, 0}, {2.6f, 0.25f, 1.2f});
        floor->transform().SetParent(&car->transform(), true);
        floor->AddComponent<BasketMarker>();
        GameObject* spikes = Solid("Spikes", {3, -6, 0}, {3, 0.5f, 1.2f});
        spikes->AddComponent<Spikes>();

        // The emitter: 30 spawn points over the field, the Bubble template, a looping pool.
        GameObject* source = GameObject::Create("Emitter");
        source->transform().SetPosition({0, 6, 0});
        for (int i = 0; i < 30; ++i)
        {
            GameObject* point = GameObject::Create("Spawn", &source->transform());
            point->transform().SetLocalPosition(
                {-4.5f + 0.9f * static_cast<float>(i % 10), 0.6f * static_cast<float>(i / 10), 0.0f});
            point->AddComponent<TransformData>();
        }
        emitter = source->AddComponent<BallsGenerator>();
        emitter->ItemsList = {library->LoadTemplate("templates/actors/balls/Bubble", engine.get())};
        emitter->MaterialList = {Color(1, 0.35f, 0.37f, 1), Color(0.18f, 0.77f, 0.71f, 1), Color(0.23f, 0.53f, 1, 1)};
        emitter->CountItems = kBalls;
        emitter->DelayNew = 1;
        emitter->Loop = true;
        emitter->RangeScale = {0.9f, 1.1f};

        engine->RunFrame(kStep);
        emitter->Activate();
        // Every ball out and the loop reusing them: 300 in flight from here on.
        for (int i = 0; i < kBalls + 100; ++i)
            engine->RunFrame(kStep);
    }

    ~BallWorld()
    {
        engine.reset();
        ZilPool::Clear();
        ContentLibrary::SetCurrent(nullptr);
        ComponentRegistry::SetCurrent(nullptr);
    }

    int InFlight() const
    {
        int n = 0;
        for (const Ref<BaseBallItem>& ball : emitter->Pool())
            if (ball.Get() && ball->gameObject().activeInHierarchy())
                ++n;
        return n;
    }
};

void BM_BallLevelFrame(benchmark::State& aState)
{
    BallWorld world;
    PhysicsWorld& physics = PhysicsWorld::Of(*world.engine);
    long long allocations = 0, frames = 0;
    for (auto _ : aState)
    {
        const long long before = bench::Allocations();
        world.engine->RunFrame(kStep);
        allocations += bench::Allocations() - before;
        ++frames;
        aState.PauseTiming();
        physics.Step(kStep);
        aState.ResumeTiming();
    }
    aState.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    aState.counters["balls_in_flight"] = world.InFlight();
}
BENCHMARK(BM_BallLevelFrame)->Iterations(1500);

void BM_BallLevelPhysicsStep(benchmark::State& aState)
{
    BallWorld world;
    PhysicsWorld& physics = PhysicsWorld::Of(*world.engine);
    for (auto _ : aState)
    {
        aState.PauseTiming();
        world.engine->RunFrame(kStep);
        aState.ResumeTiming();
        physics.Step(kStep);
    }
}
BENCHMARK(BM_BallLevelPhysicsStep)->Iterations(1500);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::FastestRuns reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("300 balls in flight frame / physics step", "BM_BallLevelFrame", "BM_BallLevelPhysicsStep",
                        "at most 1.5");
    benchmark::Shutdown();
    return 0;
}
