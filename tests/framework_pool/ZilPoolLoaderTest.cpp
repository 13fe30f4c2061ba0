/*
 * Checks how pool presets are turned into pools a few items per frame, once through a component
 * that the engine runs and once through a system that lives in ZilEngine. The fixture writes
 * preset files with 7, 0 and 5 items, and the tests load them, start a loader and step frames by
 * hand. Event handlers write into a shared log together with the number of pools at that moment,
 * so one comparison covers order, timing and amount of work. The two loaders differ in when the
 * start event is raised and in whether they still count as started during completion. The last
 * test reads a preset's fields straight from a file.
 */
#include "PoolFixture.h"

#include <platform/core/Scene.h>

namespace
{
// A preset of aCount one-instance pools of the Spark template.
std::string PresetText(int aCount)
{
    std::string items;
    for (int i = 0; i < aCount; ++i)
    {
        // The separator goes before items after the first, so a count of 0 yields an empty but
        // valid JSON array.
        items += std::string(i > 0 ? ", " : "") + R"({"template": "templates/Spark", "initialSize": 1})";
    }
    return R"({"type": "ZilPoolPreset", "fields": {"items": [)" + items + "]}}";
}

class ZilPoolLoaderTest : public PoolFixture
{
protected:
    ZilPoolLoaderTest()
    {
        // 12 items over three presets, the middle one empty.
        Write("resources/Pools/Effects.json", PresetText(7));
        Write("resources/Pools/Nothing.json", PresetText(0));
        Write("resources/Pools/Sounds.json", PresetText(5));
        // A file that exists but holds no ZilPoolPreset, as opposed to a path with no file at all.
        Write("resources/Pools/NotAPool.json", R"({"type": "Unknown", "fields": {}})");
    }

    std::shared_ptr<ZilPoolPreset> Preset(std::string_view aPath)
    {
        // The cast gives null both for a preset of another type and for a failed load, so callers
        // need only one check.
        return std::dynamic_pointer_cast<ZilPoolPreset>(library->LoadPreset(aPath));
    }

    // Pools made so far and the progress values reported.
    int PoolCount() const { return static_cast<int>(ZilPool::GetPoolNames().size()); }
    // Entries are compared as a whole list, so an extra, missing or reordered event fails the test
    // too.
    std::vector<std::string> log;
    std::vector<float> progress;
};

// The loader system is not a component, so stepping the engine alone does not reach it. This
// passes each Update on to ZilEngine, which runs the systems registered there.
class ZilDriver : public platform::Component
{
public:
    void Update() override { ZilEngine::Execute(); }
};
} // namespace

TEST_F(ZilPoolLoaderTest, ComponentSpreadsTwelveItemsOverThreeFrames)
{
    platform::Scene& level = engine->CreateScene("Level");
    ASSERT_TRUE(engine->SetActiveScene(level));
    // The fields are filled between BeginCreation and EndCreation, so the list and loadOnStart are
    // in place before the component starts. The subscriptions can follow, because starting waits
    // for the first RunFrame.
    engine->BeginCreation();
    auto* loader = platform::GameObject::Create("Loader")->AddComponent<ZilPoolLoader>();
    loader->pools = {platform::AssetRef<ZilPoolPreset>(Preset("resources/Pools/Effects")),
                     platform::AssetRef<ZilPoolPreset>(Preset("resources/Pools/Nothing")),
                     platform::AssetRef<ZilPoolPreset>(Preset("resources/Pools/Sounds"))};
    loader->loadOnStart = true;
    engine->EndCreation();
    loader->EventStart.Subscribe([&](ZilPoolLoader&) { log.push_back("start " + std::to_string(PoolCount())); });
    loader->EventProcess.Subscribe([&](ZilPoolLoader&, float aProgress) {
        log.push_back("process " + std::to_string(PoolCount()));
        progress.push_back(aProgress);
    });
    loader->EventComplete.Subscribe([&](ZilPoolLoader& aLoader) {
        // Records whether the loader still counts as started while its completion event runs. The
        // component does, the system further down does not.
        log.push_back(aLoader.IsStarted() ? "complete (started)" : "complete");
    });
    int starts = 0;
    int completes = 0;
    loader->OnStart([&](ZilPoolLoader&) { ++starts; }).OnComplete([&](ZilPoolLoader&) { ++completes; });

    engine->RunFrame(0.02f); // Start: loading begins, the routine waits a frame
    EXPECT_TRUE(loader->IsStarted());
    EXPECT_TRUE(log.empty());
    // The total is known as soon as loading begins: 7 + 0 + 5 items, before a single pool exists.
    EXPECT_EQ(loader->Progress().TotalCount(), 12);
    ASSERT_NE(ZilPool::Parent(), nullptr);
    EXPECT_EQ(ZilPool::Parent()->gameObject().name(), "Pools");
    EXPECT_TRUE(ZilPool::Parent()->gameObject().scene().isPersistent());

    engine->RunFrame(0.02f);
    // The start event comes before the first pool is made, and the first step of five follows in
    // the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "process 5"}));
    engine->RunFrame(0.02f);
    engine->RunFrame(0.02f);
    // Five items a frame gives 5, then 10, then a short last step of 2. Steps run across preset
    // borders: the second one takes the last two of the seven effects and three sounds. Completion
    // is raised in the same frame as the last step.
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "process 5", "process 10", "process 12", "complete (started)"}));
    EXPECT_EQ(progress, (std::vector<float>{5.0f / 12.0f, 10.0f / 12.0f, 1.0f}));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(loader->IsStarted());

    // The pools do not go with the loader's scene.
    ZilPoolContainer* pool = ZilPool::GetContainer("Spark");
    ASSERT_NE(pool, nullptr);
    // The holder sits under the persistent Pools object, which is why unloading the level below
    // leaves the pools intact.
    EXPECT_EQ(pool->Holder()->transform().parent(), ZilPool::Parent());
    engine->UnloadScene(level);
    engine->RunFrame(0.02f);
    EXPECT_EQ(PoolCount(), 12);
    EXPECT_NE(ZilPool::Get("Spark"), nullptr);

    engine->RunFrames(3, 0.02f);
    EXPECT_EQ(starts, 1) << "the one-shot callbacks were cleared";
    EXPECT_EQ(completes, 1);
}

TEST_F(ZilPoolLoaderTest, ComponentRefusesEmptyListsAndSecondStarts)
{
    auto* loader = platform::GameObject::Create("Loader")->AddComponent<ZilPoolLoader>();
    // Called by hand, without loadOnStart and outside a frame.
    loader->StartLoading();
    EXPECT_EQ(console.Asserts, std::vector<std::string>{"Nothing for pooling!"});
    EXPECT_FALSE(loader->IsStarted());
    // The refusal comes before the common parent is made, so a failed start leaves nothing in the
    // scene.
    EXPECT_EQ(ZilPool::Parent(), nullptr);

    loader->pools = {platform::AssetRef<ZilPoolPreset>(Preset("resources/Pools/Sounds"))};
    loader->countPerStep = 0;
    loader->StartLoading();
    // The second call must neither restart nor double the work. It is silent here: the one warning
    // found below is about the step size.
    loader->StartLoading();
    engine->RunFrame(0.02f);
    EXPECT_EQ(PoolCount(), 1) << "a step of 0 loads one item a frame instead of never finishing";
    ASSERT_EQ(console.Warnings.size(), 1u);
    EXPECT_NE(console.Warnings[0].find("countPerStep 0 is below 1"), std::string::npos);
    // One item was loaded in the first frame, so four more frames finish the list of five.
    engine->RunFrames(4, 0.02f);
    EXPECT_EQ(PoolCount(), 5);
    EXPECT_FALSE(loader->IsStarted());
}

TEST_F(ZilPoolLoaderTest, ComponentWithOnlyEmptyPresetsCompletesAtFullProgress)
{
    auto* loader = platform::GameObject::Create("Loader")->AddComponent<ZilPoolLoader>();
    // The second entry is an empty reference and has to be skipped. With a total of 0 items a
    // plain division would give no usable progress, so 1 is expected.
    loader->pools = {platform::AssetRef<ZilPoolPreset>(Preset("resources/Pools/Nothing")), {}};
    loader->EventProcess.Subscribe([&](ZilPoolLoader&, float aProgress) { progress.push_back(aProgress); });
    bool completed = false;
    loader->OnComplete([&](ZilPoolLoader&) { completed = true; });
    loader->StartLoading();
    engine->RunFrame(0.02f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_EQ(PoolCount(), 0);
}

TEST_F(ZilPoolLoaderTest, SystemLoadsPresetsByNameAndLeavesTheEngineWhenDone)
{
    platform::GameObject::Create("Driver")->AddComponent<ZilDriver>();
    ZilPoolLoaderSystem system;
    // Two of the five names are refused, one for a missing file and one for the wrong type, each
    // with its own assert. The empty preset is still a valid one, so three remain. Names are given
    // without the resources folder.
    system.AddPresets({"Pools/Effects", "Pools/Missing", "Pools/NotAPool", "Pools/Nothing", "Pools/Sounds"});
    EXPECT_EQ(system.pools.size(), 3u);
    ASSERT_EQ(console.Asserts.size(), 2u);
    EXPECT_EQ(console.Asserts[0], "Can't load `Pools/Missing` pool asset!");
    EXPECT_EQ(console.Asserts[1], "Can't load `Pools/NotAPool` pool asset!");

    system.EventStart.Subscribe([&](ZilPoolLoaderSystem&) { log.push_back("start " + std::to_string(PoolCount())); });
    system.EventProcess.Subscribe([&](ZilPoolLoaderSystem&, float aProgress) {
        log.push_back("process " + std::to_string(PoolCount()));
        progress.push_back(aProgress);
    });
    system.EventComplete.Subscribe([&](ZilPoolLoaderSystem& aSystem) {
        log.push_back(aSystem.IsStarted() ? "complete (started)" : "complete");
    });
    int completes = 0;
    // The one-shot callback writes to the same log as the event, which pins that the event comes
    // first.
    system.OnStart([&](ZilPoolLoaderSystem&) { log.push_back("start callback"); })
        .OnComplete([&](ZilPoolLoaderSystem&) { ++completes; });

    system.StartLoading();
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "start callback"})) << "raised inside the call";
    EXPECT_EQ(ZilEngine::Get<ZilPoolLoaderSystem>(), &system);
    EXPECT_TRUE(ZilPool::Parent()->gameObject().scene().isPersistent());

    // Drops the two asserts from AddPresets, so that the warning counted next can only come from
    // the second start.
    console.Clear();
    system.StartLoading();
    ASSERT_EQ(console.Warnings.size(), 1u);
    EXPECT_EQ(console.Warnings[0], "[Editor] ZilPoolLoaderSystem ► Already started!");

    // StartLoading ran before these frames, so the first of them already makes five pools. The
    // final entry lacks "(started)" because the system resets its state before it raises
    // completion.
    engine->RunFrames(3, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "start callback", "process 5", "process 10", "process 12",
                                             "complete"}));
    EXPECT_EQ(progress, (std::vector<float>{5.0f / 12.0f, 10.0f / 12.0f, 1.0f}));
    EXPECT_EQ(completes, 1);
    // The system is a local of this test and the engine holds a plain pointer to it, so it must be
    // out of the engine before it goes out of scope.
    EXPECT_EQ(ZilEngine::Get<ZilPoolLoaderSystem>(), nullptr);
    engine->RunFrame(0.02f);
    EXPECT_EQ(PoolCount(), 12);

    ZilPoolLoaderSystem empty;
    empty.StartLoading();
    EXPECT_EQ(console.Asserts.back(), "Nothig for loading!");
    EXPECT_FALSE(empty.IsStarted());
    // A refused start must not register the system either, or the engine would go on calling it
    // with nothing to load.
    EXPECT_EQ(ZilEngine::Get<ZilPoolLoaderSystem>(), nullptr);
}

TEST_F(ZilPoolLoaderTest, PresetFieldsLoadFromFiles)
{
    // Size and capacity have different values, so reading one into the other would show.
    Write("resources/Pools/Full.json", R"({"type": "ZilPoolPreset", "fields": {"items": [
        {"template": "templates/Puff", "initialSize": 3, "isGrow": true, "isLimitCapacity": true,
         "maxCapacity": 4, "isOpened": true}]}})");
    std::shared_ptr<ZilPoolPreset> preset = Preset("resources/Pools/Full");
    ASSERT_NE(preset, nullptr);
    // This has to stop the test on failure, since the next line takes a reference to the first
    // item.
    ASSERT_EQ(preset->items.size(), 1u);
    const ZilPoolPreset::Item& item = preset->items[0];
    EXPECT_EQ(item.templateRef.Path(), "templates/Puff");
    EXPECT_EQ(item.initialSize, 3);
    EXPECT_TRUE(item.isGrow);
    EXPECT_TRUE(item.isLimitCapacity);
    EXPECT_EQ(item.maxCapacity, 4);
    EXPECT_TRUE(item.isOpened);
}
