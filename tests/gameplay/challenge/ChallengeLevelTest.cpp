// Challenge levels on their own edges: the record launched from the configuration, the win saved with its
// reward in one step and paid once, a fail that leaves the main level's counters alone, a scene without a
// record, the one line and the ink budget of the challenge drawing.
#include "tests/support/GameStatics.h"
#include "../support/HudFixture.h"

#include "actors/eggs/EggController.h"
#include "actors/eggs/EggGoodController.h"
#include "gameplay/challenge/ChallengeDataLoaderWrapper.h"
#include "gameplay/challenge/HardDrawController.h"
#include "gameplay/challenge/HardLevelControllers.h"
#include "gameplay/challenge/HardLevelEdges.h"
#include "gameplay/challenge/InGameHardController.h"
#include "gameplay/draw/LevelSettings.h"

#include <platform/core/Log.h>

namespace gameplay_test
{
namespace
{

// Plays challenge levels from their start to a win, a fail or the end of the ink, on a stage
// assembled in code, and checks what is saved. The fixture fills the configuration and the save
// box; BuildChallenge then creates the scene, whose start controller finds its record by scene
// name, and the tests activate the win or fail edge or draw a stroke. The launched-level holder,
// the loaded records and the main fail count are static, so tests reset or set them before relying
// on them. The last test needs no scene and works on the stores alone.
ChallengeLevelData Record(const char* aName, int aReward, int aInk)
{
    ChallengeLevelData d;
    d.name = aName;
    d.price = 10;
    d.reward = aReward;
    d.reachLevel = 1;
    d.inkLength = aInk;
    return d;
}

class ChallengeLevelTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        ReadRecordsAgain();
        // The holder is static and could still carry an earlier test's level; the lookup by scene
        // name is tested from an empty one.
        ChallengeDataLoaderWrapper::SetLevelLaunched(std::nullopt);
        // "Both" has index 1 in the hard list and 2 in the epic one, with different rewards, so a
        // lookup in the wrong list shows in the set and in the index.
        data->config.HardLevels = {Record("HardA", 40, 30), Record("Both", 50, 30)};
        data->config.EpicLevels = {Record("EpicA", 100, 30), Record("EpicB", 120, 30), Record("Both", 1, 1)};
        // Known starting values for the later checks: 200 coins show whether a reward was paid,
        // and level index 4 shows whether the main road was touched.
        SaveBoxLoader::Update([](SaveBox& aBox) {
            aBox.coins = 200;
            aBox.levelIndex = 4;
        });
    }
    void TearDown() override
    {
        ChallengeDataLoaderWrapper::SetLevelLaunched(std::nullopt);
        ReadRecordsAgain();
        HudFixture::TearDown();
    }

    // A challenge level named aScene (its SceneName), with the challenge HUD, started on the next frame.
    void BuildChallenge(const char* aScene, std::function<void(platform::GameObject&)> aExtra = {})
    {
        KitReady();
        engine().CreateScene("Boot", 0);
        // Objects are created and their fields filled in between BeginCreation and EndCreation, so
        // scene name, templates and draw limits are in place before the first frame runs.
        engine().BeginCreation();
        platform::GameObject* cam = platform::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<platform::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 8.0f;
        stage = platform::GameObject::Create("Stage");
        auto add = [this](const char* aName) { return platform::GameObject::Create(aName, &stage->transform()); };
        start = add("Start")->AddComponent<HardLevelStartController>();
        // The key of the record lookup: it must equal a configured name, or the level does not
        // start.
        start->SceneName = aScene;
        win = add("Win")->AddComponent<HardLevelWinController>();
        fail = add("Fail")->AddComponent<HardLevelFailController>();
        add("Flow")->AddComponent<HardEggLevelFlow>();
        settle = add("Settle")->AddComponent<HardTestFailController>();
        add("Wakeup")->AddComponent<HardWakeupItemController>();
        add("Eggs")->AddComponent<HardEggController>();
        add("GoodEggs")->AddComponent<HardEggGoodController>();
        hardDraw = add("DrawController")->AddComponent<HardDrawController>();
        hardDraw->_drawPointStartPrefab = library().LoadTemplate("templates/gameplay/DrawPointStart");
        hardDraw->_drawPointNextPrefab = library().LoadTemplate("templates/gameplay/DrawPointNext");
        hardDraw->DrawParent = &add("Lines")->transform();
        hardDraw->CountDrawPoints = 60;
        // Deliberately more than the one line a challenge allows, so a DrawCount of 1 after the
        // start proves that the value was replaced.
        hardDraw->DrawCount = 3;
        // An empty std::function throws when called, hence the test. Extras join the stage before
        // ManagerControllers is added, like the other controllers.
        if (aExtra)
            aExtra(*stage);
        stage->AddComponent<ManagerControllers>();
        platform::GameObject* uiRoot = platform::GameObject::Create("UIManager");
        uiManager = uiRoot->AddComponent<UIManager>();
        platform::Instantiate(library().LoadTemplate("templates/gameplay/InGameHardHud"), &uiRoot->transform());
        engine().EndCreation();
        // The argument true includes inactive objects, so the HUD is found even while it is
        // hidden.
        hardHud = uiRoot->GetComponentInChildren<InGameHardController>(true);
        // A failed ASSERT returns from this helper only, not from the calling test, and needs a
        // function that returns void.
        ASSERT_NE(hardHud, nullptr);
        uiManager->Initialize();
        uiManager->OnFlintbodInitialized();
        Frame(); // the start edge's first frame
    }

    // Reads a record back after dropping the loaded ones, so the result reflects what was saved.
    // Only the first letter of the prefix counts: 'h' picks the hard store, anything else the epic
    // one.
    HardLevelData Stored(const char* aPrefix, int aIndex)
    {
        ReadRecordsAgain();
        return aPrefix[0] == 'h' ? HardLevelDataLoader::Load(aIndex) : EpicLevelDataLoader::Load(aIndex);
    }

    // Null until BuildChallenge runs, and replaced by each further call; a pointer kept from an
    // earlier build belongs to the previous scene.
    HardLevelStartController* start = nullptr;
    HardLevelWinController* win = nullptr;
    HardLevelFailController* fail = nullptr;
    HardTestFailController* settle = nullptr;
    HardDrawController* hardDraw = nullptr;
    InGameHardController* hardHud = nullptr;
};

TEST_F(ChallengeLevelTest, AnEmptyHolderTakesTheConfiguredRecordByName)
{
    struct Case
    {
        const char* scene;
        LevelId set;
        int index;
        const char* number;
        const char* mode;
    };
    // A name in both lists is the hard one.
    for (const Case& c : {Case{"EpicB", LevelId::EpicLevel, 1, "Lvl: 2", "Epic"},
                          Case{"Both", LevelId::HardLevel, 1, "Lvl: 2", "Hard"}})
    {
        SCOPED_TRACE(c.scene);
        // The first pass leaves its level in the holder, so it is emptied again before the second
        // scene looks up its own.
        ChallengeDataLoaderWrapper::SetLevelLaunched(std::nullopt);
        BuildChallenge(c.scene);
        // Guards the dereferences below, which need a filled holder.
        ASSERT_TRUE(ChallengeDataLoaderWrapper::LevelLaunched());
        EXPECT_EQ(ChallengeDataLoaderWrapper::LevelLaunched()->LevelId, c.set);
        EXPECT_EQ(ChallengeDataLoaderWrapper::LevelLaunched()->index, c.index);
        EXPECT_TRUE(start->IsActive());
        Seconds(0.6f);
        // The label counts from 1 while the index counts from 0: index 1 reads "Lvl: 2".
        EXPECT_EQ(hardHud->TextNumLevel->text, c.number);
        EXPECT_EQ(hardHud->TextModeLevel->text, c.mode);
        EXPECT_TRUE(hardHud->CloseButton->activeSelf());
        EXPECT_TRUE(hardHud->PaidInkController->gameObject().activeSelf());
        EXPECT_FALSE(hardHud->Cashbar->activeSelf());
        EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 4) << "a challenge start writes nothing of the main road";
    }
}

TEST_F(ChallengeLevelTest, TheFirstWinSavesPassedWithItsRewardAndASecondWinPaysNothing)
{
    BuildChallenge("EpicA");
    // A value other than 0, so both a reset and an increment by the win would be noticed.
    LevelFailController::CountFailRecurring = 2;
    win->Activate();
    // Saved in the win's own step, before any screen.
    EXPECT_TRUE(win->FirstWin());
    EXPECT_EQ(Stored("epic", 0).LevelMode, LevelAdditionalId::Passed);
    EXPECT_EQ(Stored("hard", 0).LevelMode, LevelAdditionalId::Lock) << "only the epic store is touched";
    // 200 coins from SetUp plus EpicA's reward of 100.
    EXPECT_EQ(SaveBoxLoader::Load().coins, 300);
    EXPECT_EQ(LevelFailController::CountFailRecurring, 2) << "a challenge win leaves the main fail count";
    fail->Activate();
    EXPECT_FALSE(fail->IsActive()) << "a fail after the win is ignored";

    // The same level again: Passed stays, nothing more is paid.
    BuildChallenge("EpicA");
    // The record now loads as Passed, so this win is not a first one and the coins stay at 300
    // instead of rising to 400.
    win->Activate();
    EXPECT_FALSE(win->FirstWin());
    EXPECT_EQ(Stored("epic", 0).LevelMode, LevelAdditionalId::Passed);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 300);
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 4);
}

TEST_F(ChallengeLevelTest, AFailLeavesTheMainFailCountAndTheRecord)
{
    BuildChallenge("HardA");
    LevelFailController::CountFailRecurring = 1;
    fail->Activate();
    EXPECT_TRUE(fail->IsActive());
    // Whichever edge comes first decides the level; the test above checks the opposite order.
    win->Activate();
    EXPECT_FALSE(win->IsActive()) << "a win after the fail is ignored";
    // Gives anything the fail does later time to happen before the counters and the store are
    // compared.
    Seconds(2.0f);
    EXPECT_EQ(LevelFailController::CountFailRecurring, 1);
    EXPECT_EQ(Stored("hard", 0).LevelMode, LevelAdditionalId::Lock);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 200);
}

TEST_F(ChallengeLevelTest, ASceneWithNoRecordIsOneErrorAndNoStart)
{
    // Must exist before BuildChallenge, since the errors are logged while the level tries to
    // start.
    platform::LogCapture log(platform::LogLevel::Error);
    BuildChallenge("NotConfigured");
    EXPECT_FALSE(ChallengeDataLoaderWrapper::LevelLaunched());
    EXPECT_FALSE(start->IsActive());
    EXPECT_TRUE(log.Contains("Challenge Level not found: NotConfigured", platform::LogLevel::Error));
    EXPECT_TRUE(log.Contains("has no configured record", platform::LogLevel::Error));
}

TEST_F(ChallengeLevelTest, OneLineWhateverTheLevelSettingsSay)
{
    BuildChallenge("HardA", [](platform::GameObject& aStage) {
        // Both the settings and the controller ask for 3 lines here, and the challenge still
        // allows 1.
        platform::GameObject::Create("Settings", &aStage.transform())->AddComponent<LevelSettings>()->CountDrawLines = 3;
    });
    EXPECT_EQ(hardDraw->DrawCount, 1);
    Stroke({-2, 2}, {0, 2});
    EXPECT_EQ(hardDraw->DrawCount, 0);
    EXPECT_FALSE(hardDraw->GetAllowlDraw());
    EXPECT_TRUE(settle->LevelGameplayOver()) << "the one line starts the settle test";
}

TEST_F(ChallengeLevelTest, InkRunningOutMidStrokeLaunchesTheLineAndStartsTheSettleTest)
{
    // Changed before BuildChallenge, so the level starts with 5 instead of 30 and the stroke below
    // uses it up.
    data->config.HardLevels[0].inkLength = 5;
    platform::LogCapture log;
    BuildChallenge("HardA");
    Seconds(0.6f);
    // With the finger still down, no release can launch the line, so a launch must come from the
    // ink running out.
    Stroke({-3, 2}, {3, 2}, 24, false); // the finger stays down
    Frame(2);
    // The count starts at 1 and ends at -1, two lower, whereas a stroke ended by a release takes
    // it from 1 to 0.
    EXPECT_EQ(hardDraw->DrawCount, -1) << "the stroke was launched on the ink's last point";
    EXPECT_TRUE(settle->LevelGameplayOver()) << "the ink's end starts the settle test";
    EXPECT_TRUE(log.Contains("LockFromInkPaid isLock=True   autor=PaidInkController OnEventBarEmpty"));
}

// Uses index 1 in both sets with a different mode for each, so a shared key would let the second
// save overwrite the first and fail the "Open" check.
TEST(ChallengeStores, EachSetHasItsOwnStore)
{
    auto prefs = platform::PreferenceStore::CreateInMemory();
    // Only a raw pointer is handed over; the test owns the store and must detach it before prefs
    // is destroyed.
    platform::PlayerPrefs::SetCurrent(prefs.get());
    ReadRecordsAgain();
    for (LevelId set : {LevelId::HardLevel, LevelId::EpicLevel})
    {
        HardLevelData& record = ChallengeDataLoaderWrapper::LoadByChallengeId(1, set);
        record.SetMode(set == LevelId::HardLevel ? LevelAdditionalId::Open : LevelAdditionalId::Failed);
        ChallengeDataLoaderWrapper::SaveByChallengeId(record, set);
    }
    EXPECT_NE(prefs->GetString("hard_lvl_1").find("Open"), std::string::npos);
    EXPECT_NE(prefs->GetString("epic_lvl_1").find("Failed"), std::string::npos);
    // Drops the records changed here, so later tests do not start from these modes.
    ReadRecordsAgain();
    platform::PlayerPrefs::SetCurrent(nullptr);
}

} // namespace
} // namespace gameplay_test
