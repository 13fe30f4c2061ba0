// The level edges: the start edge's order and saves, the win edge's saves, and that only one of win and
// fail ends a level.
#include "tests/support/GameStatics.h"
#include "../support/LevelFixture.h"

#include "actors/eggs/EggController.h"
#include "actors/eggs/EggGoodController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/TestFailController.h"
#include "gameplay/level/WakeupItemController.h"
#include "gameplay/partners/IDeveloperPanel.h"
#include "shell/boot/DeveloperSwitches.h"
#include "shell/registry/UIManager.h"

#include "tests/support/FakeAdsService.h"
#include "tests/support/FakeDataService.h"

#include <platform/core/Scene.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/InGameAdPlaces.h>

namespace gameplay_test
{
namespace
{

std::vector<std::string> gOrder;

class RecordingSettle : public TestFailController
{
public:
    void Activate() override
    {
        gOrder.push_back("settle");
        TestFailController::Activate();
    }
};
class RecordingEggs : public EggController
{
public:
    void Activate() override
    {
        gOrder.push_back("eggs");
        EggController::Activate();
    }
};
class RecordingGoodEggs : public EggGoodController
{
public:
    void Activate() override
    {
        gOrder.push_back("good eggs");
        EggGoodController::Activate();
    }
};
class RecordingDraw : public DrawController
{
public:
    void Activate() override
    {
        gOrder.push_back("draw");
        DrawController::Activate();
    }
};
class RecordingWakeup : public WakeupItemController
{
public:
    void Activate() override
    {
        gOrder.push_back("wakeup");
        WakeupItemController::Activate();
    }
};

class LevelEdgesTest : public LevelFixture
{
protected:
    LevelStartController* start = nullptr;
    LevelWinController* win = nullptr;
    LevelFailController* fail = nullptr;
    DrawController* draw = nullptr;
    GameObject* adPlace = nullptr;

    void Build(int aLevelIndex)
    {
        gOrder.clear();
        LevelFailController::CountFailRecurring = 0;
        SaveBoxLoader::Update([aLevelIndex](SaveBox& aBox) { aBox.levelIndex = aLevelIndex; });
        // The boot scene is loaded (build index 0) beside the level.
        engine().CreateScene("Boot", 0);
        start = &AddUnderStage<LevelStartController>("Start");
        win = &AddUnderStage<LevelWinController>("Win");
        fail = &AddUnderStage<LevelFailController>("Fail");
        AddUnderStage<RecordingSettle>("TestFail");
        AddUnderStage<RecordingGoodEggs>("GoodEggs");
        AddUnderStage<RecordingEggs>("Eggs");
        draw = &AddUnderStage<RecordingDraw>("DrawController");
        draw->_drawPointStartPrefab = library().LoadTemplate("templates/gameplay/DrawPointStart");
        draw->_drawPointNextPrefab = library().LoadTemplate("templates/gameplay/DrawPointNext");
        AddUnderStage<RecordingWakeup>("Wakeup");
        adPlace = &AddUnderStage<InLevelAdinmo>("Ad Place").gameObject();
        BuildStage();
        Frame(); // the start edge's first frame
    }
};

TEST_F(LevelEdgesTest, TheStartEdgeActivatesInOrderAndSavesTheLevelStarted)
{
    Build(3);
    EXPECT_TRUE(start->IsActive());
    EXPECT_EQ(start->LevelNumber(), 4);
    EXPECT_EQ(gOrder, (std::vector<std::string>{"settle", "eggs", "good eggs", "draw", "wakeup"}));
    EXPECT_TRUE(draw->IsActive());
    EXPECT_TRUE(draw->GetAllowlDraw());
    EXPECT_FALSE(adPlace->activeSelf()) << "in-level ad places stay off while ShowAdinmoInLevel is 0";
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.indLastLoadedLevel, 3);
    EXPECT_FALSE(box.readyForOpen);
    // A second activation does nothing.
    start->Activate();
    EXPECT_EQ(gOrder.size(), 5u);
}

// The start follows the kit's rule for the in-level ad places: on from the configured level number on,
// the level number being the saved index + 1 (index 3 is level 4).
TEST_F(LevelEdgesTest, TheStartSwitchesTheLevelsAdPlacesOnFromTheConfiguredLevel)
{
    auto data = std::make_shared<FakeDataService>();
    data->config.ShowAdinmoInLevel = 4;
    Flintbox::Services services;
    services.data = data;
    services.ads = std::make_shared<FakeAdsService>();
    Flintbox::MarkInitialized(std::move(services));
    Build(3);
    EXPECT_TRUE(adPlace->activeSelf());
    ResetKitFacade();
}

TEST_F(LevelEdgesTest, TheWinSavesProgressAtOnceAndStarsOnlyRise)
{
    LevelData& done = LevelDataLoader::LoadLevelByIndex(3);
    done.SetStars(3);
    LevelDataLoader::SaveLevel(done);
    Build(3);
    win->Activate();
    EXPECT_TRUE(win->IsActive());
    EXPECT_FALSE(start->IsActive());
    EXPECT_FALSE(draw->IsActive());
    // Written in the step that decided it, before the win screen or any delay.
    ReadRecordsAgain();
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.levelIndex, 4);
    EXPECT_TRUE(box.readyForOpen);
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(3).LevelMode, LevelModeId::Passed);
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(3).Stars, 3);
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(4).LevelMode, LevelModeId::Open);

    // A fail after the win changes nothing; nor does a second win.
    fail->Activate();
    win->Activate();
    EXPECT_FALSE(fail->IsActive());
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 4);
    EXPECT_EQ(LevelFailController::CountFailRecurring, 0);
}

TEST_F(LevelEdgesTest, AnOpenNextLevelKeepsItsModeAndReadyForOpenStaysOff)
{
    LevelData& next = LevelDataLoader::LoadLevelByIndex(1);
    next.SetMode(LevelModeId::Passed);
    LevelDataLoader::SaveLevel(next);
    Build(0);
    win->Activate();
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(1).LevelMode, LevelModeId::Passed);
    EXPECT_FALSE(SaveBoxLoader::Load().readyForOpen);
}

TEST_F(LevelEdgesTest, TheFailCountsFreezesTheSceneAndBlocksTheWin)
{
    Build(2);
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0, 3, 0});
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    Seconds(0.2f);
    fail->Activate();
    EXPECT_TRUE(fail->IsActive());
    EXPECT_EQ(LevelFailController::CountFailRecurring, 1);
    EXPECT_TRUE(body->isKinematic());
    const float y = body->position().y;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(body->position().y, y);
    win->Activate();
    EXPECT_FALSE(win->IsActive());
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 2) << "a fail never moves the level on";
}

// A stored debug flag can reach a player's store: the level skip shows only in a development build.
TEST_F(LevelEdgesTest, TheLevelSkipShowsFromTheStoredFlagOnlyInADevelopmentBuild)
{
    Build(1);
    GameObject* button = GameObject::Create("Next Debug");
    start->ButtonNextDebug = button;
    for (const bool stored : {false, true})
    {
        SaveBoxLoader::Update([stored](SaveBox& aBox) { aBox.debugMode = stored; });
        start->TestDebugMode();
        EXPECT_EQ(button->activeSelf(), stored && DeveloperSwitches::Enabled()) << "stored " << stored;
    }
}

#if GAME_DEVELOPMENT
class StubDeveloperPanel : public platform::Behaviour, public IControllerUI, public IDeveloperPanel
{
public:
    void OnFlintboxInitialize() override {}
    void Initialize() override {}
    void Show() override {}
    void Hide() override {}
    platform::Event<>& EventDebugMode() override { return event; }
    platform::Event<> event;
};

// The settings' developer panel opened over a running level shows its level skip at once; a destroyed
// level leaves no handler behind.
TEST_F(LevelEdgesTest, OpeningTheDeveloperPanelShowsTheLevelSkipAtOnce)
{
    GameObject* screens = GameObject::Create("UIManager");
    auto* panel = GameObject::Create("Settings", &screens->transform())->AddComponent<StubDeveloperPanel>();
    screens->AddComponent<UIManager>()->Initialize();
    Build(1);
    GameObject* button = GameObject::Create("Next Debug");
    button->SetActive(false);
    start->ButtonNextDebug = button;
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.debugMode = true; });
    panel->event.Raise();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(panel->event.Count(), 1u);
    platform::Object::Destroy(start);
    Frame();
    EXPECT_EQ(panel->event.Count(), 0u);
}

// Development builds: F fails and W wins while the start edge is active; N wins and loads on at any time.
TEST_F(LevelEdgesTest, DevelopmentKeysEndTheLevel)
{
    struct Case
    {
        KeyCode key;
        bool wins;
        bool loadsOn;
    };
    for (const Case c :
         {Case{KeyCode::F, false, false}, Case{KeyCode::W, true, false}, Case{KeyCode::N, true, true}})
    {
        TearDown();
        SetUp();
        Build(1);
        InputEvent down;
        down.type = InputEvent::Type::KeyDown;
        down.key = c.key;
        Input::State().Queue(down);
        const Ref<LevelWinController> winRef = win;
        const Ref<LevelFailController> failRef = fail;
        Frame();
        EXPECT_EQ(SaveBoxLoader::Load().levelIndex, c.wins ? 2 : 1);
        if (c.loadsOn)
        {
            // The level scene (this fixture's) is unloaded for the next one.
            Frame();
            EXPECT_FALSE(winRef);
            continue;
        }
        EXPECT_EQ(winRef->IsActive(), c.wins);
        EXPECT_EQ(failRef->IsActive(), !c.wins);
    }
}
#endif

} // namespace
} // namespace gameplay_test
