// A level's worth of meshes drawn headless: 1,000 small meshes of 5 kinds, one camera.
// Reported per frame: draw calls (goal: at most 20), the renderer's own CPU time for culling, collecting
// and batching ("build_ms", what is ours of a frame), and heap allocations in steady state (goal: 0);
// beside a baseline in the same run that draws the same meshes one draw call each. The wall time of a
// frame is mostly Mesa's software rasteriser here and says little about a phone's GPU.
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"

#include <bench/Allocations.h>
#include <benchmark/benchmark.h>

#include <memory>

using namespace platform;

namespace
{

constexpr PrimitiveType kKinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                    PrimitiveType::Cylinder, PrimitiveType::Egg};

struct Level
{
    std::unique_ptr<Engine> engine;

    explicit Level(int aMeshes)
    {
        GraphicsOptions options;
        options.headless = true;
        options.width = 270;
        options.height = 480;
        Graphics::Initialize(options);
        engine = std::make_unique<Engine>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -40});
        cam->AddComponent<Camera>();
        for (int i = 0; i < aMeshes; ++i)
        {
            GameObject* go = GameObject::Create("Prop");
            go->transform().SetPosition({(static_cast<float>(i % 40) - 20.0f) * 0.5f,
                                         (static_cast<float>(i / 40) - 12.0f) * 0.5f, 0.0f});
            go->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
            auto* renderer = go->AddComponent<MeshRenderer>();
            renderer->SetPrimitive(kKinds[i % 5]);
            renderer->color = Color(0.3f + 0.0005f * static_cast<float>(i), 0.6f, 0.4f, 1.0f);
        }
    }
    ~Level()
    {
        engine.reset();
        Graphics::Shutdown();
    }
};

// Renders frames; two warm-up frames first so that GPU objects and scratch lists exist.
void RunFrames(benchmark::State& aState)
{
    Graphics::RenderFrame();
    Graphics::RenderFrame();
    double build = 0.0;
    long allocations = 0;
    long frames = 0;
    for (auto _ : aState)
    {
        const long long before = bench::Allocations();
        Graphics::RenderFrame();
        allocations += bench::Allocations() - before;
        build += Graphics::LastFrameStats().buildSeconds;
        ++frames;
    }
    const FrameStats& stats = Graphics::LastFrameStats();
    aState.counters["draw_calls_per_frame"] = stats.drawCalls;
    aState.counters["visible"] = stats.visibleRenderers;
    aState.counters["triangles"] = static_cast<double>(stats.triangles);
    aState.counters["build_ms"] = frames > 0 ? build / static_cast<double>(frames) * 1e3 : 0.0;
    aState.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_ThousandMeshesBatched(benchmark::State& aState)
{
    Level level(1000);
    if (!Graphics::HasDevice())
    {
        aState.SkipWithError("no headless GL ES context");
        return;
    }
    RunFrames(aState);
}
BENCHMARK(BM_ThousandMeshesBatched)->Unit(benchmark::kMillisecond);

// Baseline: the same meshes, each with its own texture so that no two can share a draw call.
void BM_ThousandMeshesUnbatched(benchmark::State& aState)
{
    Level level(1000);
    if (!Graphics::HasDevice())
    {
        aState.SkipWithError("no headless GL ES context");
        return;
    }
    std::vector<std::shared_ptr<Material>> materials;
    for (MeshRenderer* r : level.engine->FindObjectsOfType<MeshRenderer>())
    {
        auto m = std::make_shared<Material>();
        m->SetTexture(std::make_shared<Texture2D>(1, 1));
        r->SetSharedMaterial(m);
        materials.push_back(m);
    }
    RunFrames(aState);
}
BENCHMARK(BM_ThousandMeshesUnbatched)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
