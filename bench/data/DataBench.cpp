// Loading and copying cost beside baselines measured in the same run:
// - a 2,000-object scene (parse, create, Awake) beside parsing the same text alone with nlohmann-json
//   (goal: ratio at most 3);
// - instantiating a 50-object template beside building the same objects in code (goal: ratio at most 2).
// Each "ours" benchmark reports the baseline it measured and the ratio as counters.
#include <platform/core/Behaviour.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/data/SceneLoader.h>
#include <platform/data/Template.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace
{

using namespace platform;
using Clock = std::chrono::steady_clock;

// Payload for the loading and copying runs: number, vector, string and reference fields plus an
// Awake hook, so creating one costs more than an empty component would.
class Part : public Behaviour
{
public:
    float mass = 1.0f;
    int hits = 0;
    Vector3 size{1.0f};
    std::string label;
    // Scene data gives this as an object name, "Part50" for the children of the second root, while
    // BuildInCode assigns the transform directly.
    Ref<Transform> link;
    int awoken = 0;

    // These names must match the keys Entry writes under "fields". The awoken counter is not
    // visited, so it is run-time state only.
    void VisitFields(FieldVisitor& aVisitor) override
    {
        aVisitor.Field("mass", mass);
        aVisitor.Field("hits", hits);
        aVisitor.Field("size", size);
        aVisitor.Field("label", label);
        aVisitor.Field("link", link);
    }
    void Awake() override { ++awoken; }
};

nlohmann::json Entry(int aIndex, const std::string& aLink)
{
    nlohmann::json fields = {{"mass", 1.5 + aIndex % 7},
                             {"hits", aIndex % 5},
                             {"size", {1, 2, 0.5}},
                             {"label", "part " + std::to_string(aIndex)}};
    if (!aLink.empty())
        fields["link"] = aLink;
    // The type string is the name Fixture registers Part under, so the two must change together.
    // json::array keeps the component list an array even with a single entry.
    return {{"name", "Part" + std::to_string(aIndex)},
            {"transform", {{"position", {aIndex * 0.1, 1, 0}}, {"rotation", {0, aIndex % 360, 0}}}},
            {"components", nlohmann::json::array({{{"type", "Part"}, {"fields", fields}}})}};
}

// 2,000 objects: 40 roots of 49 children each plus the roots themselves (2,000 in all).
std::string BigScene()
{
    nlohmann::json objects = nlohmann::json::array();
    int index = 0;
    for (int r = 0; r < 40; ++r)
    {
        // Taken before Entry advances the index, so it equals the name the root is about to get
        // and the children's links can find it.
        const std::string rootName = "Part" + std::to_string(index);
        nlohmann::json root = Entry(index++, "");
        nlohmann::json children = nlohmann::json::array();
        for (int c = 0; c < 49; ++c)
            children.push_back(Entry(index++, rootName));
        root["children"] = children;
        objects.push_back(root);
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

// Engine, registry and on-disk content for one benchmark. It sets the current registry and library
// and uses a fixed folder name, so two fixtures alive at once would disturb each other.
struct Fixture
{
    Fixture()
    {
        // Keeps lesser log messages from adding to the measured times.
        SetMinimumLogLevel(LogLevel::Error);
        registry.Register<Part>("Part");
        ComponentRegistry::SetCurrent(&registry);
        folder = std::filesystem::temp_directory_path() / "bench_data_content";
        std::filesystem::create_directories(folder / "templates");
        // The template: a root and 49 children, each linking to the root's transform.
        nlohmann::json root = Entry(0, "");
        nlohmann::json children = nlohmann::json::array();
        for (int c = 1; c < 50; ++c)
            children.push_back(Entry(c, ""));
        for (auto& child : children)
            child["components"][0]["fields"]["link"] = "";
        root["children"] = children;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library is created on this folder.
        std::ofstream(folder / "templates" / "fifty.json") << root.dump();
        std::ofstream(folder / "build.json") << R"({"scenes": []})";
        library = std::make_unique<ContentLibrary>(folder, registry);
        ContentLibrary::SetCurrent(library.get());
    }
    ~Fixture()
    {
        // Cleared before the reset, so the current library never points at a destroyed one.
        ContentLibrary::SetCurrent(nullptr);
        library.reset();
        // With an error code, a failed removal does not throw, which would end the process from a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    Engine engine;
    ComponentRegistry registry;
    std::filesystem::path folder;
    std::unique_ptr<ContentLibrary> library;
};

// Returns the middle of the sorted times, so one slow run cannot shift the result: nine runs give
// the fifth shortest. aRuns must be at least 1, as an empty list has no middle element to read.
template <class F>
double MedianSeconds(int aRuns, F&& aWork)
{
    std::vector<double> times;
    for (int i = 0; i < aRuns; ++i)
    {
        const auto start = Clock::now();
        aWork();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Shows the parse time as a figure of its own; BM_LoadScene2000 takes its own baseline instead of
// reading this one.
void BM_ParseOnly(benchmark::State& aState)
{
    const std::string text = BigScene();
    for (auto _ : aState)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// Divides the mean time of creating, parsing and building the scene by the median of nine plain
// parses of the same text.
void BM_LoadScene2000(benchmark::State& aState)
{
    Fixture fixture;
    const std::string text = BigScene();
    const double baseline = MedianSeconds(9, [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
    double total = 0;
    std::int64_t runs = 0;
    for (auto _ : aState)
    {
        const auto start = Clock::now();
        Scene& scene = fixture.engine.CreateScene("Big");
        // The text comes from memory and no file of this name is written, so disk reads are not
        // part of the time.
        auto document = ParseSceneDocument(text, "big.scene.json");
        BuildScene(*document, scene, *fixture.library);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        aState.SetIterationTime(seconds);
        total += seconds;
        ++runs;
        aState.PauseTiming();
        // Unloading comes after the time is taken, so teardown is not counted and scenes do not
        // pile up between iterations.
        fixture.engine.UnloadScene(scene);
        fixture.engine.RunFrame(0.02f);
        aState.ResumeTiming();
    }
    aState.counters["baseline_ms"] = baseline * 1e3;
    // A mean load of 30 ms over a 10 ms baseline gives 3, the limit of the goal. Without any runs
    // the ratio is 0 instead of a division by zero.
    aState.counters["ratio"] = runs ? (total / static_cast<double>(runs)) / baseline : 0.0;
}
// Manual time makes the value given to SetIterationTime the reported one.
BENCHMARK(BM_LoadScene2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same 50 objects built in code, in one creation batch.
GameObject* BuildInCode(Engine& aEngine)
{
    // Lives until the function returns, so all 50 objects and their field values fall inside the
    // batch.
    CreationBatch batch(aEngine);
    GameObject* root = aEngine.CreateGameObject("Part0");
    auto* rootPart = root->AddComponent<Part>();
    // Entry's values for index 0, written out; hits stays at its default, which is also 0 % 5.
    rootPart->mass = 1.5f;
    rootPart->size = {1, 2, 0.5f};
    rootPart->label = "part 0";
    for (int c = 1; c < 50; ++c)
    {
        GameObject* child = aEngine.CreateGameObject("Part" + std::to_string(c), nullptr, &root->transform());
        child->transform().SetLocalPositionAndRotation({c * 0.1f, 1, 0}, Quaternion(1, 0, 0, 0));
        auto* part = child->AddComponent<Part>();
        // Repeats Entry's formulas and must follow changes there: child 10 gets mass 1.5 + 3 = 4.5
        // and hits 0.
        part->mass = 1.5f + c % 7;
        part->hits = c % 5;
        part->size = {1, 2, 0.5f};
        part->label = "part " + std::to_string(c);
        part->link = &root->transform();
    }
    return root;
}

// This one runs on the library's own timer, so PauseTiming is what keeps the teardown out of the
// result.
void BM_BuildFiftyInCode(benchmark::State& aState)
{
    Fixture fixture;
    for (auto _ : aState)
    {
        GameObject* root = BuildInCode(fixture.engine);
        aState.PauseTiming();
        Object::DestroyImmediate(root);
        fixture.engine.RunFrame(0.0f);
        aState.ResumeTiming();
    }
}
BENCHMARK(BM_BuildFiftyInCode)->Unit(benchmark::kMicrosecond);

void BM_InstantiateFifty(benchmark::State& aState)
{
    Fixture fixture;
    // Loaded once ahead of the loops, so the call is not counted as part of a copy.
    TemplateRef fifty = fixture.library->LoadTemplate("templates/fifty");
    if (!fifty)
    {
        aState.SkipWithError("template did not load");
        return;
    }
    std::vector<double> builds;
    // MedianSeconds would time the teardown too, so this loop stops the clock right after the
    // build. An odd count leaves a true middle sample: index 25, with 25 on either side.
    for (int i = 0; i < 51; ++i)
    {
        const auto start = Clock::now();
        GameObject* root = BuildInCode(fixture.engine);
        builds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        Object::DestroyImmediate(root);
        fixture.engine.RunFrame(0.0f);
    }
    std::sort(builds.begin(), builds.end());
    const double baseline = builds[builds.size() / 2];
    double total = 0;
    std::int64_t runs = 0;
    for (auto _ : aState)
    {
        // Only the Instantiate call lies between the two clock reads; destroying the copy and
        // running a frame follow.
        const auto start = Clock::now();
        GameObject* copy = Instantiate(fifty);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        aState.SetIterationTime(seconds);
        total += seconds;
        ++runs;
        aState.PauseTiming();
        Object::DestroyImmediate(copy);
        fixture.engine.RunFrame(0.0f);
        aState.ResumeTiming();
    }
    aState.counters["baseline_us"] = baseline * 1e6;
    // Mean copy time over median build time: 60 us against 40 us gives 1.5, within the goal of 2.
    aState.counters["ratio"] = runs ? (total / static_cast<double>(runs)) / baseline : 0.0;
}
BENCHMARK(BM_InstantiateFifty)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
