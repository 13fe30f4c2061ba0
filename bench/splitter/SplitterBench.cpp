// Breaking a pane must cost less than the physics step of the frame it happens in: the split of a
// 4 x 2 x 0.1 pane into 12 convex pieces beside one step of a level-sized world (a ground, 40 loose
// boxes and 6 drawn lines of 20 spheres, settling), and the whole break of a pane body into 12 bodies.
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/physics/Collider.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>
#include <platform/sdk/ConvexSplit.h>

#include <benchmark/benchmark.h>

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

void BM_LevelPhysicsStep(benchmark::State& aState)
{
    Engine engine;
    PhysicsWorld& world = InstallPhysics(engine);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->transform().SetLocalScale({40.0f, 1.0f, 4.0f});
    ground->AddComponent<BoxCollider>();
    for (int i = 0; i < 40; ++i)
    {
        GameObject* box = GameObject::Create("Box");
        box->transform().SetPosition({float(i % 10) * 0.8f - 4.0f, 0.5f + float(i / 10) * 0.7f, 0.0f});
        box->transform().SetLocalScale(Vector3(0.5f));
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
    }
    for (int line = 0; line < 6; ++line)
    {
        GameObject* root = GameObject::Create("Line");
        root->transform().SetPosition({float(line) * 1.2f - 3.0f, 4.0f + float(line) * 0.3f, 0.0f});
        root->AddComponent<Rigidbody>();
        for (int k = 0; k < 20; ++k)
        {
            GameObject* dot = GameObject::Create("Dot", &root->transform());
            dot->transform().SetLocalPosition({float(k) * 0.1f - 1.0f, 0.0f, 0.0f});
            dot->AddComponent<SphereCollider>()->SetRadius(0.05f);
        }
    }
    for (int i = 0; i < 30; ++i)
    {
        world.Step(kDt); // bodies in motion and in contact, as in the moment glass is hit
    }
    for (auto _ : aState)
    {
        world.Step(kDt);
    }
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
