// The boss-progress screen between the "Boss_" levels of the configured list, and the developer screenshot
// tool, which a player build does not have at all.
#include "tests/support/GameStatics.h"
#include "../support/MetaFixture.h"

#include "gameplay/level/LevelStartController.h"
#include "meta/scenes/ScreenshotsController.h"
#include "meta/win/BonusProgressController.h"
#include "shell/presets/GameData.h"
#include "shell/save/SaveBox.h"
#include "tests/support/FakeDataService.h"

#include <platform/data/ComponentRegistry.h>

using namespace metatest;
using platform::GameObject;

namespace
{

// Checks how far the bar stands between two bosses, and which files and save fields the screenshot
// tool touches, by driving the components directly without a level scene. SetUp publishes the fake
// services first and then initializes GameData, with the level list placed in the fake beforehand.
// The fixture and the services share one data object, so a test can replace the list later and the
// code under test sees the new one. The preset's statics are reset before the base fixture goes
// down. The tool's tests are built for development only, and a player build checks its absence
// instead.
class BossAndToolsTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        Content();
        // Bosses at level numbers 2 and 6.
        data->config.Levels = {"L_1", "Boss_1", "L_2", "L_3", "L_4", "Boss_2", "L_5"};
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        Flintbox::MarkInitialized(std::move(services));
        GameObject::Create("GameData")->AddComponent<GameData>()->Initialize();
    }
    void TearDown() override
    {
        ResetGameDataStatics();
        MetaTest::TearDown();
    }

    std::shared_ptr<FakeDataService> data = std::make_shared<FakeDataService>();
};

TEST_F(BossAndToolsTest, TheBarFillsOneStepTowardsTheNextBossAndAFullBarOpensTheMedal)
{
    // Each row gives the text at Show and the text after the animation. The share is counted from
    // the previous boss: index 4 is level number 5, so (5 - 2) / (6 - 2) gives 75%, and one more
    // step of 25% fills the bar.
    struct Case
    {
        int levelIndex;
        const char* shown;
        const char* reached;
        bool medal;
    };
    // Level number 4 is half way from boss 2 to boss 6; number 5 completes the way; on the boss itself the
    // way to the next one begins.
    const Case cases[] = {{3, "50%", "75%", false}, {4, "75%", "100%", true}, {1, "0%", "25%", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.levelIndex);
        SaveBoxLoader::Update([&](SaveBox& aBox) { aBox.levelIndex = c.levelIndex; });
        GameObject* screen = GameObject::Create("BossProgress");
        auto* boss = screen->AddComponent<BonusProgressController>();
        GameObject* view = GameObject::Create("View", &screen->transform());
        view->AddComponent<BonusProgressView>();
        boss->TextPercent = GameObject::Create("Percent", &view->transform())->AddComponent<platform::Text>();
        boss->SpriteProgress = GameObject::Create("Bar", &view->transform())->AddComponent<platform::Image>();
        boss->SpriteLock = GameObject::Create("Lock", &view->transform())->AddComponent<platform::Image>();
        boss->Initialize();
        boss->Show();
        EXPECT_EQ(boss->TextPercent->text, c.shown);
        EXPECT_TRUE(view->activeSelf());
        // Long enough for the fill to finish; the text read before this line is the starting
        // share, the one read after it the reached share.
        Seconds(2.2f);
        EXPECT_EQ(boss->TextPercent->text, c.reached);
        EXPECT_EQ(boss->MedalOpened(), c.medal);
        EXPECT_EQ(boss->SpriteLock->gameObject().activeSelf(), !c.medal);
        platform::Object::Destroy(screen);
        Frames(1);
    }
}

#if GAME_DEVELOPMENT
// Numbers count from 1, so 0 and 8 fall outside the seven entries. Names holding a slash, a
// backslash or two dots in a row, and the empty name, give no file name, which keeps pictures
// inside their own folder.
TEST_F(BossAndToolsTest, TheScreenshotToolNamesPicturesOnlyAfterPlainLevelNames)
{
    data->config.Levels = {"L_1", "../prefs", "a/b", "c\\d", "", "x..y", "Boss_1"};
    EXPECT_EQ(ScreenshotsController::ShotFileName(1), "L_1.png");
    for (int number : {2, 3, 4, 5, 6, 0, 8})
        EXPECT_FALSE(ScreenshotsController::ShotFileName(number).has_value()) << number;
    EXPECT_EQ(ScreenshotsController::ShotFileName(7), "Boss_1.png");
}

TEST_F(BossAndToolsTest, TheScreenshotWalkLeavesThePlayersProgressAsItWas)
{
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.levelIndex = 5;
        aBox.indLastLoadedLevel = 5;
        aBox.readyForOpen = true;
    });
    GameObject* host = GameObject::Create("Tool");
    // The host is inactive while the component is added, so the range is set before activation
    // starts the walk.
    host->SetActive(false);
    auto* tool = host->AddComponent<ScreenshotsController>();
    tool->ActivateOnStart = true;
    tool->FromLevel = 3;
    tool->ToLevel = 2; // nothing to take: the first level start ends the walk
    host->SetActive(true);
    EXPECT_TRUE(tool->Walking());
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 5) << "starting the walk does not move the player";
    // What the level start edge writes for the level it opens.
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.indLastLoadedLevel = 0;
        aBox.readyForOpen = false;
    });
    LevelStartController::EventLevelLoaded.Raise();
    EXPECT_FALSE(tool->Walking());
    EXPECT_EQ(tool->Saved(), 0);
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.levelIndex, 5);
    EXPECT_EQ(box.indLastLoadedLevel, 5);
    EXPECT_TRUE(box.readyForOpen);
}
#else
TEST_F(BossAndToolsTest, APlayerBuildHasNoScreenshotTool)
{
    EXPECT_EQ(registry.Find("ScreenshotsController"), nullptr);
    // A component that must be present shows that the registry is filled, so the missing tool is
    // not just an empty registry.
    EXPECT_NE(registry.Find("BonusProgressController"), nullptr);
}
#endif

} // namespace
