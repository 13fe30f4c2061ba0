// Flying labels (merging, pools, life, joining the engine once) and the name generator.
#include "../support/MenuWorld.h"

#include "shell/screens/labels/FlyingLabelsController.h"
#include "shell/screens/names/NameGenerator.h"

#include <framework/ZilEngine.h>
#include <framework/ZilRandom.h>
#include <platform/render/Camera.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using namespace platform;
using shelltest::MenuWorld;
using shelltest::ScreenWorld;

namespace
{

// Covers two helpers of the menu screens: labels that float up over the scene, and names drawn at
// random from lists. SpawnLabel either merges a value into a near label of the same kind or takes
// a free one from a pool of fixed size. A label lives, fades while it rises, hides, and leaves the
// engine's entity list a little later, so it can be reused while still listed. NameGeneratorLoader
// keeps its generator between calls, so the tests that use it call Reset before and after.
struct LabelsWorld : MenuWorld
{
    LabelsWorld()
    {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        labels = menu->Create<FlyingLabelsController>();
    }
    // The result follows the pool's order and points at labels the pool holds. Fading labels are
    // included, since IsFree is not looked at.
    std::vector<FlyingLabel*> Visible(const std::string& aKind)
    {
        std::vector<FlyingLabel*> out;
        for (const auto& ref : labels->Pool())
            if (ref->IsVisible && ref->kind == aKind)
                out.push_back(ref.Get());
        return out;
    }
    // Counts occurrences instead of testing for presence, so a label added twice shows as 2.
    static int Listed(const FlyingLabel& aLabel)
    {
        const ZilEntity* entity = aLabel.gameObject().GetComponent<ZilEntity>();
        return static_cast<int>(std::count(ZilEngine::Entities().begin(), ZilEngine::Entities().end(), entity));
    }
    FlyingLabelsController* labels = nullptr;
};

// Wraps plain words as JSON leaves, the form in which NameGenerator takes its lists; no words give
// an empty array.
std::shared_ptr<ZilJSONArray> List(std::initializer_list<const char*> aWords)
{
    auto list = std::make_shared<ZilJSONArray>();
    for (const char* w : aWords)
    {
        auto leaf = std::make_shared<ZilJSONData>(w);
        list->Add(leaf);
    }
    return list;
}

} // namespace

TEST(FlyingLabels, NearValueSpawnsMergeByAddOrReplaceAndFarOnesDoNot)
{
    LabelsWorld w;
    ASSERT_EQ(w.labels->Pool().size(), 16u) << "8 coin and 8 text labels from the view resource";
    w.labels->SpawnLabel(1, Vector3(0, 0, 0), LabelKind::Coin);
    // Half of the label's one second of life is used up, so the check that LifeTime is back at its
    // initial value means something.
    w.Run(0.5f, 0.05f);
    w.labels->SpawnLabel(2, Vector3(0.5f, 0, 3), LabelKind::Coin);
    ASSERT_EQ(w.Visible("Coin").size(), 1u) << "0.5 apart in x and y (z ignored) merges";
    FlyingLabel* merged = w.Visible("Coin")[0];
    EXPECT_EQ(merged->Caption(), "+3");
    EXPECT_FLOAT_EQ(merged->LifeTime, merged->initialLifeTime) << "the life restarts";
    // Replace puts 5 in place of the 3; adding would have shown "+8".
    w.labels->SpawnLabel(5, Vector3(0.4f, 0.2f, 0), LabelKind::Coin, FlyingLabelsController::ValueMode::Replace);
    EXPECT_EQ(merged->Caption(), "+5");
    EXPECT_FLOAT_EQ(merged->WorldPosition.x, 0.4f) << "the label moved to the last spawn";
    w.labels->SpawnLabel(1, Vector3(10, 0, 0), LabelKind::Coin);
    // 0.5 apart merged above and 0.75 does not, so this makes a third label beside the merged one
    // and the one at 10.
    w.labels->SpawnLabel(1, Vector3(10.75f, 0, 0), LabelKind::Coin);
    EXPECT_EQ(w.Visible("Coin").size(), 3u) << "0.75 apart is not near";
    // Spawned close to the merged coin label, so the kind alone keeps them apart.
    w.labels->SpawnLabel("Oops!", Vector3(0, 0, 0));
    EXPECT_EQ(w.Visible("Default").size(), 1u) << "kinds do not merge";
}

TEST(FlyingLabels, APoolNeverGrowsAndAnExhaustedOneWarns)
{
    LabelsWorld w;
    // Spawns 2 units apart do not merge, and no frame runs in between, so all eight coin labels
    // are taken and none has come free.
    for (int i = 0; i < 8; ++i)
        w.labels->SpawnLabel(1, Vector3(static_cast<float>(i) * 2.0f, 0, 0), LabelKind::Coin);
    EXPECT_EQ(w.console.Warnings("Can't spawn label"), 0);
    w.labels->SpawnLabel(1, Vector3(100, 0, 0), LabelKind::Coin);
    EXPECT_EQ(w.console.Warnings("Can't spawn label `Coin`"), 1);
    // No label of this kind is in the pool, and that gives the same warning as an exhausted kind.
    // The free text labels are not lent to another kind.
    w.labels->SpawnLabel(1, Vector3(0, 0, 0), "Gem");
    EXPECT_EQ(w.console.Warnings("Can't spawn label `Gem`"), 1);
    EXPECT_EQ(w.labels->Pool().size(), 16u);
    EXPECT_EQ(w.Visible("Coin").size(), 8u);
}

TEST(FlyingLabels, ALabelLivesASecondFadesASecondRisesAndLeavesTheEngine)
{
    LabelsWorld w;
    w.labels->SpawnLabel("Oops!", Vector3(0, 0, 0));
    FlyingLabel* label = w.Visible("Default").at(0);
    const float y0 = label->transform().localPosition().y;
    EXPECT_EQ(w.labels->LabelsInEngine(), 1);
    // The life is over after one second: the label may be taken for a new spawn although it is
    // still seen fading.
    w.Run(1.0f, 0.05f);
    EXPECT_TRUE(label->IsFree) << "fading after its life";
    EXPECT_TRUE(label->IsVisible);
    w.Run(1.0f, 0.05f);
    // A frame of 0.05 s moves the label 0.5 units, so the tolerance of 1 allows for two frames.
    EXPECT_NEAR(label->transform().localPosition().y - y0, 20.0f, 1.0f) << "10 units a second for 2 s";
    // A few more frames, for hiding the label and taking it out of the engine.
    w.Run(0.1f, 0.05f);
    EXPECT_FALSE(label->IsVisible);
    EXPECT_FALSE(label->gameObject().activeSelf());
    EXPECT_EQ(w.labels->LabelsInEngine(), 0);
}

TEST(FlyingLabels, ALabelReusedBeforeItLeftTheEngineIsListedOnce)
{
    LabelsWorld w;
    w.labels->SpawnLabel("A", Vector3(0, 0, 0));
    FlyingLabel* label = w.Visible("Default").at(0);
    // Run until the fade completes: the label is free and hidden but still among the engine's entities.
    for (int i = 0; i < 200 && label->IsVisible; ++i)
        w.Frame(0.05f);
    // The loop's limit of 200 frames is 10 s against the 2 s a label lasts. It keeps a label that
    // does not hide from hanging the test, and this line then reports it.
    ASSERT_FALSE(label->IsVisible);
    ASSERT_EQ(LabelsWorld::Listed(*label), 1);
    w.labels->SpawnLabel("B", Vector3(5, 0, 0));
    EXPECT_EQ(w.Visible("Default").at(0), label) << "the first free label is reused";
    EXPECT_EQ(LabelsWorld::Listed(*label), 1) << "not added a second time";
    w.Run(2.5f, 0.05f);
    EXPECT_EQ(LabelsWorld::Listed(*label), 0) << "one removal takes it out for good";
}

TEST(NameGenerator, PicksOneEntryWithTheInclusiveRangesEndsAtHalfWeight)
{
    // A fixed seed repeats the same draws, so the result does not vary from run to run.
    ZilRandom::SetSeed(7);
    struct Case
    {
        std::shared_ptr<ZilJSONArray> list;
        std::map<std::string, double> share;
    };
    const Case cases[] = {
        {List({"Solo"}), {{"Solo", 1.0}}},
        {List({"A", "B"}), {{"A", 0.5}, {"B", 0.5}}},
        {List({"A", "B", "C"}), {{"A", 0.25}, {"B", 0.5}, {"C", 0.25}}},
        {List({}), {{"", 1.0}}},
    };
    // The shares are those of a uniform number from 0 to n - 1 rounded to the nearest index. With
    // three entries, 0 to 0.5 gives A, 0.5 to 1.5 gives B and 1.5 to 2 gives C, hence 0.25, 0.5
    // and 0.25; with two entries the halves are equal.
    for (const Case& c : cases)
    {
        NameGenerator gena(c.list);
        std::map<std::string, int> seen;
        // At 8000 draws the standard deviation of a share is at most about 0.006, so the tolerance
        // of 0.03 is wide enough for chance and still tells 0.25 from 0.33.
        constexpr int kDraws = 8000;
        for (int i = 0; i < kDraws; ++i)
            ++seen[gena.GetName()];
        for (const auto& [word, share] : c.share)
            EXPECT_NEAR(seen[word] / static_cast<double>(kDraws), share, 0.03) << word;
        // Catches words outside the expected ones, which the loop above does not look at.
        EXPECT_EQ(seen.size(), c.share.size());
        EXPECT_EQ(gena.GetPlace(), "") << "lists not given are empty";
    }
}

TEST(NameGenerator, LoadsTheBuildsListsAndCachesLiteAndFull)
{
    ScreenWorld world;
    // The cache outlives a single test, so a generator left from before would hide what GetLite
    // loads.
    NameGeneratorLoader::Reset();
    std::shared_ptr<NameGenerator> lite = NameGeneratorLoader::GetLite();
    EXPECT_GE(lite->NameCount(), 40);
    EXPECT_NE(lite->GetName(), "");
    EXPECT_EQ(lite->GetFirstName(), "") << "lite reads the names only";
    EXPECT_EQ(NameGeneratorLoader::GetLite(), lite);
    std::shared_ptr<NameGenerator> full = NameGeneratorLoader::GetFull();
    // The lite generator has no first names, so it cannot serve a full request. The other way
    // round works: after this, GetLite returns the full one.
    EXPECT_NE(full, lite) << "a lite cache is replaced by a full one";
    EXPECT_NE(full->GetFirstName(), "");
    EXPECT_NE(full->GetMiddleName(), "");
    EXPECT_NE(full->GetPlace(), "");
    EXPECT_EQ(NameGeneratorLoader::GetLite(), full);
    EXPECT_EQ(NameGeneratorLoader::GetFull(), full);
    EXPECT_EQ(world.console.Errors(), 0);
    NameGeneratorLoader::Reset();
}

TEST(NameGenerator, AMissingOrBrokenListIsOneErrorNamingItsPath)
{
    const std::filesystem::path content = std::filesystem::temp_directory_path() / "screens_names_content";
    // Removes what an interrupted earlier run may have left.
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content / "resources/Velmora/NameLists");
    std::ofstream(content / "build.json") << R"({"scenes": []})";
    std::ofstream(content / "resources/Velmora/NameData.json")
        << R"({"type": "NameData", "fields": {"names": "Velmora/NameLists/Gone", "places": "Velmora/NameLists/Bad"}})";
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the world below reads them. No file is made for the list called Gone.
    std::ofstream(content / "resources/Velmora/NameLists/Bad.bytes", std::ios::binary) << "\x02\x05";
    {
        // The block ends the world's life before its content folder is deleted.
        ScreenWorld world(content);
        NameGeneratorLoader::Reset();
        EXPECT_EQ(NameGeneratorLoader::GetLite()->GetName(), "");
        EXPECT_EQ(world.console.Errors("Velmora/NameLists/Gone"), 1);
        // The places list is read by the full load, not the lite one, so its error is looked for
        // after this call.
        NameGeneratorLoader::GetFull();
        EXPECT_EQ(world.console.Errors("Velmora/NameLists/Bad"), 1);
        NameGeneratorLoader::Reset();
    }
    std::filesystem::remove_all(content);
}
