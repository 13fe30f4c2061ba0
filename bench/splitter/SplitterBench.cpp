// Breaking a pane must cost less than the physics step of the frame it happens in. Measured side by side:
// the split of a 4 x 2 x 0.1 pane into 12 convex pieces, and one physics step of shipped level scenes
// (their props, eggs and glass as the level file builds them, plus three drawn lines falling into it).
// Components the level's game layers add are not registered here and drop out; the bodies and colliders,
// which are what the step costs, are all there.
#include "actors/ActorsComponents.h"

#include <platform/anim/Animator.h>
#include <platform/audio/AudioComponents.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneLoader.h>
#include <platform/physics/Collider.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/RenderComponents.h>
#include <platform/sdk/ConvexSplit.h>
#include <platform/sdk/VideoPlayer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
using namespace platform;

constexpr float kDt = 0.02f;

void BM_SplitPaneInto12(benchmark::State& aState)
{
    const ConvexSolid pane = ConvexSolid::Box({-2.0f, -1.0f, -0.05f}, {2.0f, 1.0f, 0.05f});
    std::uint32_t seed = 1;
    for (auto _ : aState)
    {
        auto pieces = SplitConvex(pane, {0.4f, 0.3f, 0.0f}, 12, seed++ % 16);
        benchmark::DoNotOptimize(pieces);
    }
}
BENCHMARK(BM_SplitPaneInto12)->Unit(benchmark::kMicrosecond);

struct LevelWorld
{
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> library;
    PhysicsWorld* world = nullptr;

    explicit LevelWorld(const std::string& aLevel)
    {
        SetMinimumLogLevel(LogLevel::Error);
        RegisterPhysicsComponents(registry);
        RegisterRenderComponents(registry);
        RegisterAudioComponents(registry);
        RegisterAnimComponents(registry);
        RegisterSdkComponents(registry);
        RegisterActorsComponents(registry);
        ComponentRegistry::SetCurrent(&registry);
        const std::filesystem::path content = std::filesystem::path(GAME_SOURCE_DIR) / "content";
        library = std::make_unique<ContentLibrary>(content, registry);
        ContentLibrary::SetCurrent(library.get());
        world = &InstallPhysics(*engine);

        std::ifstream file(content / "scenes" / (aLevel + ".scene.json"));
        std::stringstream text;
        text << file.rdbuf();
        const auto document = ParseSceneDocument(text.str(), aLevel);
        if (document)
            BuildScene(*document, engine->CreateScene(aLevel), *library);
        engine->RunFrame(kDt);

        // Three drawn lines of 24 points each, as a player's strokes become bodies, dropped into the level.
        for (int line = 0; line < 3; ++line)
        {
            GameObject* root = GameObject::Create("Line");
            root->SetLayer(8);
            root->transform().SetPosition({float(line) * 2.0f - 2.0f, 2.0f + float(line), 0.0f});
            root->AddComponent<Rigidbody>()->SetMass(2.4f);
            for (int k = 0; k < 24; ++k)
            {
                GameObject* dot = GameObject::Create("Dot", &root->transform());
                dot->SetLayer(8);
                dot->transform().SetLocalPosition({float(k) * 0.12f - 1.4f, 0.0f, 0.0f});
                dot->transform().SetLocalScale(Vector3(0.25f));
                dot->AddComponent<SphereCollider>()->SetRadius(0.5f);
            }
        }
        // A few steps so every body is in the world; the measured steps are the lines' fall and landing,
        // the moment a line hits glass.
        for (int i = 0; i < 3; ++i)
            engine->RunFrame(kDt);
    }

    ~LevelWorld()
    {
        engine.reset();
        ContentLibrary::SetCurrent(nullptr);
        ComponentRegistry::SetCurrent(nullptr);
    }
};

// The mean step over the 60 steps (1.2 s) after the lines are dropped; the level is built again for
// every such run, outside the timing.
void LevelStep(benchmark::State& aState, const char* aLevel)
{
    constexpr int kRun = 60;
    auto level = std::make_unique<LevelWorld>(aLevel);
    int steps = 0;
    std::size_t contacts = 0;
    for (auto _ : aState)
    {
        if (steps == kRun)
        {
            aState.PauseTiming();
            level.reset();
            level = std::make_unique<LevelWorld>(aLevel);
            steps = 0;
            aState.ResumeTiming();
        }
        level->world->Step(kDt);
        contacts = std::max(contacts, level->world->stats().contactPairs);
        ++steps;
    }
    const PhysicsWorld::Stats stats = level->world->stats();
    aState.counters["bodies"] = static_cast<double>(stats.bodies);
    aState.counters["colliders"] = static_cast<double>(stats.colliders);
    aState.counters["max_contacts"] = static_cast<double>(contacts);
}
BENCHMARK_CAPTURE(LevelStep, L_10, "L_10")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelStep, Stages_3, "Stages_3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelStep, Props_3, "Props_3")->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
