// Ten idle target eggs (swinging, every face blinking, the idle voices) on a ground, with their
// controllers and the camera shaker, after 6 s to settle. "ours" is one engine frame (exactly one fixed
// step) of that level; the baseline is one physics step of the same world alone. Reported: the ratio
// (the actors should add little beside the physics) and the heap allocations per frame. The blink, look,
// wink, voice and upright loops count down in Update and allocate nothing; what remains is the swing's
// one tween per swing (about 0.26 per frame for ten eggs), kept because the levels are tuned with it.
#include "actors/ActorsComponents.h"
#include "actors/eggs/Egg.h"
#include "actors/eggs/EggController.h"
#include "actors/eggs/EggGoodController.h"
#include "actors/movers/ShakeTransform.h"

#include <bench/Allocations.h>
#include <bench/FastestRuns.h>
#include <benchmark/benchmark.h>

#include <platform/anim/Animator.h>
#include <platform/audio/AudioComponents.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/Instantiate.h>
#include <platform/physics/Collider.h>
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

struct EggWorld
{
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> library;

    EggWorld()
    {
        RegisterPhysicsComponents(registry);
        RegisterRenderComponents(registry);
        RegisterAudioComponents(registry);
        RegisterAnimComponents(registry);
        RegisterActorsComponents(registry);
        ComponentRegistry::SetCurrent(&registry);
        library = std::make_unique<ContentLibrary>(std::filesystem::path(GAME_SOURCE_DIR) / "content", registry);
        ContentLibrary::SetCurrent(library.get());
        InstallPhysics(*engine);
        AddTweenModule(*engine);
        AddAnimatorModule(*engine);

        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->transform().SetLocalScale({40, 1, 4});
        ground->AddComponent<BoxCollider>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 3, -14});
        cam->AddComponent<Camera>();
        cam->AddComponent<ShakeTransform>();

        const TemplateRef egg = library->LoadTemplate("templates/actors/eggs/Egg", engine.get());
        for (int i = 0; i < 10; ++i)
        {
            Instantiate(egg, Vector3(-9.0f + 2.0f * static_cast<float>(i), 0.5f, 0.0f),
                        Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        }
        GameObject* controllers = GameObject::Create("Controllers");
        auto* eggs = controllers->AddComponent<EggController>();
        auto* goods = controllers->AddComponent<EggGoodController>();
        engine->RunFrame(kStep);
        eggs->Activate();
        goods->Activate();
        for (int i = 0; i < 300; ++i)
            engine->RunFrame(kStep);
    }

    ~EggWorld()
    {
        engine.reset();
        ContentLibrary::SetCurrent(nullptr);
        ComponentRegistry::SetCurrent(nullptr);
    }
};

void BM_EggLevelFrame(benchmark::State& aState)
{
    EggWorld world;
    long long allocations = 0, frames = 0;
    for (auto _ : aState)
    {
        const long long before = bench::Allocations();
        world.engine->RunFrame(kStep);
        allocations += bench::Allocations() - before;
        ++frames;
    }
    aState.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}
BENCHMARK(BM_EggLevelFrame)->Iterations(1500);

void BM_EggLevelPhysicsStep(benchmark::State& aState)
{
    EggWorld world;
    PhysicsWorld& physics = PhysicsWorld::Of(*world.engine);
    for (auto _ : aState)
        physics.Step(kStep);
}
BENCHMARK(BM_EggLevelPhysicsStep)->Iterations(1500);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::FastestRuns reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("ten idle eggs frame / physics step", "BM_EggLevelFrame", "BM_EggLevelPhysicsStep");
    benchmark::Shutdown();
    return 0;
}
