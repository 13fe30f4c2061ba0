// The road from the boot scene to the first level: first and second launch, readiness of the kit, the
// scene choice, and the failures that leave the player on a cover that says what is wrong.
#include "tests/shell/support/BootWorld.h"

#include "shell/boot/BootRecords.h"
#include "shell/registry/Gameplay.h"
#include "shell/registry/Menu.h"
#include "shell/save/SaveBox.h"
#include "shell/save/SaveDates.h"

#include <publisher_kit/Tolvaren.h>
#include <publisher_kit/TolvarenRemoteConfig.h>
#include <publisher_kit/analytics/GameEvents.h>
#include <platform/core/Time.h>
#include <platform/io/DataFolder.h>
#include <platform/sdk/Sdk.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

using namespace shelltest;

namespace
{

// The store is created apart from the BootWorld that uses it, so a test can end one world and
// start another on the same store, which is how a relaunch is played here. The world gets a plain
// pointer, so the store must be declared first and outlive it.
std::unique_ptr<platform::PreferenceStore> NewStore()
{
    return platform::PreferenceStore::CreateInMemory();
}

} // namespace

// Each launch has its own scope: the first BootWorld is gone before the second is built over the
// same store, so what carries over is what was saved.
TEST(GameBootTest, FirstLaunchGrantsOnceAndTheSecondLaunchOnlyCountsTheSession)
{
    auto store = NewStore();
    {
        BootWorld w(store.get());
        w.data->config.FreeHintCount = 5;
        w.data->config.FreeRefillCount = 4;
        // The entry "1-180" applies to the first level, so a new player at index 0 starts with a
        // full budget of 180; "3-90" must not be picked.
        w.data->config.InkLength = {"1-180", "3-90"};
        ASSERT_TRUE(w.BootToScene());
        const SaveBox box = SaveBoxLoader::Load();
        EXPECT_EQ(box.sessionsCount, 1);
        EXPECT_EQ(box.hearts, 6);
        EXPECT_EQ(box.coins, 200);
        EXPECT_EQ(box.freeHintCount, 5);
        EXPECT_EQ(box.freeRefillCount, 4);
        EXPECT_FLOAT_EQ(box.allInkLenght, 180.0f);
        EXPECT_FLOAT_EQ(box.currentInkLenght, 180.0f);
        EXPECT_EQ(box.lastOutInkDate, SaveDates::MinValueText());
        EXPECT_EQ(box.lastHeartLaunchDate, SaveDates::MinValueText());
        EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::GreenDraw).HasBought);
        EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::NoHeadgear).HasSelected);
        EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(0).LevelMode, LevelModeId::Open);
        EXPECT_EQ(w.TopScene(), "L_1");
        // The game's three analytics handlers, in order, and "game_start" (dropped by the adapter).
        EXPECT_EQ(w.analytics->registered,
                  (std::vector<std::type_index>{typeid(ChallengeLevelEventHandler),
                                                typeid(EntryPointToChallengeEventHandler),
                                                typeid(EntryPointToShopEventHandler)}));
        EXPECT_TRUE(w.analytics->events.empty());
    }
    // No world is alive at this point, so the store is made current by hand before SaveBoxLoader
    // writes to it.
    platform::PlayerPrefs::SetCurrent(store.get());
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.coins = 35;
        aBox.hearts = 2;
        aBox.freeHintCount = 0;
        aBox.allInkLenght = 77.0f;
    });
    {
        BootWorld w(store.get());
        // The configuration still offers 5 hints while the saved count is 0: a spent balance is
        // not a missing one and must stay 0.
        w.data->config.FreeHintCount = 5;
        ASSERT_TRUE(w.BootToScene());
        const SaveBox box = SaveBoxLoader::Load();
        EXPECT_EQ(box.sessionsCount, 2);
        EXPECT_EQ(box.coins, 35);
        EXPECT_EQ(box.hearts, 2);
        EXPECT_EQ(box.freeHintCount, 0);
        // lastOutInkDate is no longer empty, so the ink budget is not recomputed.
        EXPECT_FLOAT_EQ(box.allInkLenght, 77.0f);
        EXPECT_EQ(w.TopScene(), "L_1");
    }
}

TEST(GameBootTest, AKitReadyBeforeTheFirstFrameRunsTheSecondPhaseOnThatFrame)
{
    auto store = NewStore();
    BootWorld w(store.get());
    w.Create();
    w.Frame();
    EXPECT_TRUE(w.game->SecondPhaseDone());
    EXPECT_EQ(SaveBoxLoader::Load().sessionsCount, 1);
    // The cover and its spinner are up until the scene choice, StartDelay (3 s) later.
    EXPECT_FALSE(w.game->SceneChosen());
    // 2.9 s plus the first frame is still short of the 3 s delay; the next 0.2 s passes it.
    w.Run(2.9f);
    EXPECT_FALSE(w.game->SceneChosen());
    w.Run(0.2f);
    EXPECT_TRUE(w.game->SceneChosen());
}

TEST(GameBootTest, AKitThatIsLateIsReportedOnTheCoverAndTheBootGoesOnWhenItArrives)
{
    auto store = NewStore();
    BootOptions options;
    options.kitReady = false;
    BootWorld w(store.get(), options);
    w.Create();
    w.Run(Game::KitWaitErrorSeconds - 2.0f);
    EXPECT_FALSE(w.game->Cover().IsShown());
    // Two seconds short of the limit plus three makes one second past it, so the report must be
    // out by now.
    w.Run(3.0f);
    EXPECT_EQ(w.console.Count(ZilLogConsole::Kind::Error, "not ready after"), 1);
    EXPECT_NE(w.game->Cover().Text().find("Waiting"), std::string::npos);
    w.Run(30.0f);
    EXPECT_EQ(w.console.Count(ZilLogConsole::Kind::Error, "not ready after"), 1);
    EXPECT_FALSE(w.game->SecondPhaseDone());
    w.MarkKitReady();
    // The kit is polled, so its arrival is seen after a short wait; 1.1 s is enough for the second
    // phase to run and the cover to go.
    w.Run(1.1f);
    EXPECT_TRUE(w.game->SecondPhaseDone());
    EXPECT_FALSE(w.game->Cover().IsShown());
    EXPECT_TRUE(w.RunUntil([&] { return w.levels->IsLevelLoaded(); }));
    EXPECT_EQ(w.TopScene(), "L_1");
}

// The cases run down the order of choice: remembered scene, menu, selector, challenge hub, saved
// level. The first three also switch on lower choices, so the higher one has to win.
TEST(GameBootTest, TheSceneChoiceTakesTheFirstMatch)
{
    struct Case
    {
        const char* name;
        // Runs on a built world that has not booted yet, so its settings and records are in place
        // when the boot reads them.
        std::function<void(BootWorld&)> setUp;
        const char* scene;
    };
    const std::vector<Case> cases = {
        {"remembered scene wins over all",
         [](BootWorld& w) {
             GameData::LastSceneLoaded = "L_3";
             GameData::LoadLevelByLastScene = true;
             w.data->config.ShowMenu = 1;
             w.data->config.ShowChallenge = 1;
         },
         "L_3"},
        {"menu wins over selector and hub",
         [](BootWorld& w) {
             w.data->config.ShowMenu = 1;
             w.data->config.ShowSelector = 1;
             w.data->config.SelectorOnStart = 1;
             w.data->config.ShowChallenge = 1;
         },
         "Menu"},
        {"selector before the hub",
         [](BootWorld& w) {
             w.data->config.ShowSelector = 1;
             w.data->config.SelectorOnStart = 1;
             w.data->config.ShowChallenge = 1;
         },
         "Selector"},
        {"the selector only once",
         [](BootWorld& w) {
             w.data->config.ShowSelector = 1;
             w.data->config.SelectorOnStart = 1;
             // The mark an earlier boot leaves after choosing the selector. With it set the choice
             // falls through to the saved level, here L_1.
             SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hasSelectorOnStart = 1; });
         },
         "L_1"},
        {"challenge hub", [](BootWorld& w) { w.data->config.ShowChallenge = 1; }, "temp"},
        {"saved level without a scene name",
         [](BootWorld&) { SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; }); }, "L_3"},
        {"saved level keeps the scene it was first played with",
         [](BootWorld&) {
             // Index 1 is L_2 in the configured list, but the record's own scene name L_3 comes
             // first, so a changed list does not swap a level the player has already met.
             SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 1; });
             LevelData& level = LevelDataLoader::LoadLevelByIndex(1);
             level.SceneName = "L_3";
             LevelDataLoader::SaveLevel(level);
         },
         "L_3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto store = NewStore();
        BootWorld w(store.get());
        c.setUp(w);
        ASSERT_TRUE(w.BootToScene());
        EXPECT_EQ(w.levels->LastScene(), c.scene);
        EXPECT_EQ(w.TopScene(), c.scene);
    }
}

// Level 2 has no record with a scene name, so its scene is taken from the list (index 2 gives
// L_3). On that path the boot also marks indexes 0 and 1 as Passed, which the player's progress
// implies.
TEST(GameBootTest, AnEmptySceneNameMarksTheEarlierLevelsPassedAndOpensTheSavedOne)
{
    auto store = NewStore();
    BootWorld w(store.get());
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; });
    ASSERT_TRUE(w.BootToScene());
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(0).LevelMode, LevelModeId::Passed);
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(1).LevelMode, LevelModeId::Passed);
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(2).LevelMode, LevelModeId::Open);
    EXPECT_EQ(w.TopScene(), "L_3");
}

TEST(GameBootTest, WhatIsSavedDuringTheStartDelayIsKeptByTheSelectorChoice)
{
    auto store = NewStore();
    BootWorld w(store.get());
    w.data->config.ShowSelector = 1;
    w.data->config.SelectorOnStart = 1;
    w.Create();
    w.Frame();
    ASSERT_TRUE(w.game->SecondPhaseDone());
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 999; });
    ASSERT_TRUE(w.RunUntil([&] { return w.game->SceneChosen(); }));
    const SaveBox box = SaveBoxLoader::Load();
    // The selector mark has to be put on a freshly read record; writing back the one loaded in the
    // second phase would undo these 999 coins.
    EXPECT_EQ(box.coins, 999);
    EXPECT_EQ(box.hasSelectorOnStart, 1);
}

TEST(GameBootTest, SpecialLevelsOpenByModeOnlyOnTheFirstBoot)
{
    for (int mode : {0, 2})
    {
        SCOPED_TRACE(mode);
        auto store = NewStore();
        const auto configure = [mode](BootWorld& w) {
            w.data->config.ShowSpecialLevels = 1;
            w.data->config.ModeSpecialLevels = mode;
            w.data->config.HardLevels.resize(3);
            w.data->config.EpicLevels.resize(2);
        };
        {
            BootWorld w(store.get());
            configure(w);
            w.Create();
            w.Frame();
            const LevelAdditionalId others = mode == 0 ? LevelAdditionalId::Open : LevelAdditionalId::Close;
            EXPECT_EQ(HardLevelDataLoader::Load(0).LevelMode, LevelAdditionalId::Open);
            EXPECT_EQ(HardLevelDataLoader::Load(1).LevelMode, others);
            EXPECT_EQ(HardLevelDataLoader::Load(2).LevelMode, others);
            EXPECT_EQ(EpicLevelDataLoader::Load(0).LevelMode, LevelAdditionalId::Open);
            EXPECT_EQ(EpicLevelDataLoader::Load(1).LevelMode, LevelAdditionalId::Lock);
            // Passed is a state neither mode hands out. If the second boot repeated the opening,
            // it would turn this level back to Open or Close.
            HardLevelData& second = HardLevelDataLoader::Load(1);
            second.LevelMode = LevelAdditionalId::Passed;
            HardLevelDataLoader::Save(second);
        }
        BootWorld w(store.get());
        configure(w);
        w.Create();
        w.Frame();
        EXPECT_EQ(HardLevelDataLoader::Load(1).LevelMode, LevelAdditionalId::Passed);
    }
}

TEST(GameBootTest, AConfiguredSceneMissingFromTheBuildKeepsTheCoverUpWithItsName)
{
    auto store = NewStore();
    BootWorld w(store.get());
    // L_7 and L_8 are not in the build. The check reports both, so it goes through the whole list
    // and does not stop at the first failure.
    w.data->config.Levels = {"L_1", "L_7", "L_8"};
    Game& game = w.Create();
    game.TestValidLevelsInBuild = true;
    // Longer than the 3 s start delay, so a boot that had gone on would have chosen its scene by
    // now.
    w.Run(5.0f);
    EXPECT_EQ(w.console.Count(ZilLogConsole::Kind::Error, "ОТСУТСТВУЕТ СЦЕНА"), 2);
    EXPECT_TRUE(w.console.Has("Game !!! ОТСУТСТВУЕТ СЦЕНА 'L_8' В БИЛДЕ !!!"));
    EXPECT_TRUE(w.console.Has("Game тест сцены 'L_1' - ОК"));
    EXPECT_FALSE(game.SecondPhaseDone());
    EXPECT_FALSE(game.SceneChosen());
    EXPECT_TRUE(game.Cover().IsShown());
    EXPECT_EQ(SaveBoxLoader::Load().sessionsCount, 0);
}

TEST(GameBootTest, NoLoadableLevelLeavesAMessageOnTheCoverInsteadOfAnEmptyScreen)
{
    auto store = NewStore();
    BootWorld w(store.get());
    // The kept scene name is gone from the build and so is every configured level.
    w.data->config.Levels = {"L_7"};
    // The level's own scene name Old_1 and the configured L_7 both fail to load, so no fallback is
    // left and the boot has to say so on the cover.
    LevelData& level = LevelDataLoader::LoadLevelByIndex(0);
    level.SceneName = "Old_1";
    LevelDataLoader::SaveLevel(level);
    w.Create();
    ASSERT_TRUE(w.RunUntil([&] { return w.game->Cover().IsShown(); }, 600));
    EXPECT_FALSE(w.levels->IsLevelLoaded());
    EXPECT_NE(w.game->Cover().Text().find("could not be loaded"), std::string::npos);
    EXPECT_GE(w.console.Count(ZilLogConsole::Kind::Error), 1);
}

TEST(GameBootTest, WithoutTheTransitionViewTheBootShowsItsOwnCoverAndStillReachesTheLevel)
{
    auto store = NewStore();
    BootOptions options;
    // Without the view the boot's own cover fills in: up from the first frame, with an error
    // logged, and taken down once the level has loaded.
    options.transitionView = false;
    BootWorld w(store.get(), options);
    w.Create();
    w.Frame();
    EXPECT_TRUE(w.game->Cover().IsShown());
    EXPECT_GE(w.console.Count(ZilLogConsole::Kind::Error, "TransitionView"), 1);
    ASSERT_TRUE(w.RunUntil([&] { return w.levels->IsLevelLoaded(); }));
    EXPECT_EQ(w.TopScene(), "L_1");
    EXPECT_FALSE(w.game->Cover().IsShown());
}

namespace
{
// Counts its calls and does nothing else, so a test can compare frames and physics steps with the
// time it has run.
class CountingSystem : public ISystem, public IExecuteSystem, public IExecuteFixedSystem
{
public:
    int frames = 0;
    int steps = 0;
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override { ++frames; }
    void ExecuteFixed() override { ++steps; }
};
} // namespace

TEST(GameBootTest, TheBootDrivesTheFrameworkEngineEveryFrameAndEveryPhysicsStep)
{
    auto store = NewStore();
    BootWorld w(store.get());
    CountingSystem* counter = w.root.Add<CountingSystem>(5);
    w.Create();
    // Before the first frame nothing runs; then one execute per frame and one fixed execute per step.
    EXPECT_EQ(counter->frames, 0);
    // Ten frames of 0.04 s hold 10 x 2 = 20 steps. The first frame's two come too early to be
    // counted, which leaves 9 x 2 = 18.
    for (int i = 0; i < 10; ++i)
        w.Frame(0.04f);
    EXPECT_EQ(counter->frames, 10);
    // Two 0.02 s steps a frame; the first frame's steps come before the boot's start-up in the frame order.
    EXPECT_EQ(counter->steps, 18);
    // The boot's scenarios are in the root, Gameplay before Menu.
    EXPECT_NE(ZilEngine::Get<Gameplay>(), nullptr);
    EXPECT_NE(ZilEngine::Get<Menu>(), nullptr);
}

// The configured number counts from one and is a starting point for new players: 2 means index 1,
// scene L_2. A player saved at index 2 is already past it and stays on L_3.
TEST(GameBootTest, TheConfiguredFirstLevelStartsANewPlayerThereAndNeverMovesAPlayerBack)
{
    auto store = NewStore();
    {
        BootWorld w(store.get());
        w.data->config.FirstLevelNumber = 2;
        ASSERT_TRUE(w.BootToScene());
        EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 1);
        EXPECT_EQ(w.TopScene(), "L_2");
    }
    platform::PlayerPrefs::SetCurrent(store.get());
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; });
    BootWorld w(store.get());
    w.data->config.FirstLevelNumber = 2;
    ASSERT_TRUE(w.BootToScene());
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 2);
    EXPECT_EQ(w.TopScene(), "L_3");
}

// One lost row must not turn a veteran into a new player: the first-launch values go only into rows that
// are missing, and only a store without any play is a first launch.
TEST(GameBootTest, AVeteranWhoLostTheSessionCountKeepsTheBalances)
{
    auto store = NewStore();
    platform::PlayerPrefs::SetCurrent(store.get());
    // Rows are written one by one so that sessionsCount and freeHintCount are absent. The other
    // rows show earlier play and must be kept.
    store->SetInt("coins", 5000);
    store->SetInt("hearts", 3);
    store->SetInt("levelIndex", 1);
    store->SetFloat("allInkLenght", 77.0f);
    store->SetString("lastOutInkDate", "2026-01-01T00:00:00Z");
    {
        BootWorld w(store.get());
        w.data->config.FreeHintCount = 5;
        ASSERT_TRUE(w.BootToScene());
        const SaveBox box = SaveBoxLoader::Load();
        EXPECT_EQ(box.coins, 5000);
        EXPECT_EQ(box.hearts, 3);
        EXPECT_FLOAT_EQ(box.allInkLenght, 77.0f);
        EXPECT_EQ(box.freeHintCount, 5) << "a missing balance still gets its first value";
        EXPECT_EQ(box.sessionsCount, 1);
        EXPECT_EQ(w.TopScene(), "L_2");
        EXPECT_EQ(w.console.Count(ZilLogConsole::Kind::Warning, "no session count"), 1);
    }
    // A boot killed after its first write (every row present, nothing played) is still a first launch.
    auto fresh = NewStore();
    platform::PlayerPrefs::SetCurrent(fresh.get());
    // Writing a default SaveBox stores rows without any play in them, so the presence of rows
    // cannot be the sign of a veteran; the 200 coins and 6 hearts still have to be granted.
    SaveBoxLoader::Write(SaveBox{});
    BootWorld w(fresh.get());
    ASSERT_TRUE(w.BootToScene());
    EXPECT_EQ(SaveBoxLoader::Load().coins, 200);
    EXPECT_EQ(SaveBoxLoader::Load().hearts, 6);
}

// A stored level index outside what a player can reach is corrupt: logged, clamped where it is read,
// stored back, and the boot's passed-levels pass stays bounded by the configured list.
TEST(GameBootTest, AnImpossibleLevelIndexIsClampedAndTheBootStaysBounded)
{
    struct Case
    {
        int32_t stored;
        int32_t expected;
        const char* scene;
    };
    // -5 goes up to 0, and 2,000,000,000, which still fits in an int32_t, comes down to
    // MaxLevelIndex. The null scene means the second case leaves the scene unchecked.
    for (const Case& c : {Case{-5, 0, "L_1"}, Case{2'000'000'000, SaveBox::MaxLevelIndex, nullptr}})
    {
        SCOPED_TRACE(c.stored);
        auto store = NewStore();
        platform::PlayerPrefs::SetCurrent(store.get());
        store->SetInt("levelIndex", c.stored);
        store->SetInt("sessionsCount", 3);
        BootWorld w(store.get());
        ASSERT_TRUE(w.BootToScene());
        // Read from the raw store to show that the clamped value was written back; the fallback -1
        // would expose a missing row.
        EXPECT_EQ(store->GetInt("levelIndex", -1), c.expected);
        EXPECT_EQ(w.console.Count(ZilLogConsole::Kind::Error, "is impossible"), 1);
        if (c.scene)
        {
            EXPECT_EQ(w.TopScene(), c.scene);
        }
        int levelRows = 0;
        for (const std::string& key : store->Keys())
            levelRows += key.rfind("lvl_", 0) == 0 ? 1 : 0;
        // At most one row per configured level and one for the current level. A pass bounded by
        // the index instead could write far more rows in the second case.
        EXPECT_LE(levelRows, static_cast<int>(w.data->config.Levels.size()) + 1);
    }
}

// The kit poll and the start delay count real time: a time scale of 0 cannot hold the boot on its cover.
TEST(GameBootTest, ATimeScaleOfZeroDoesNotStallTheBoot)
{
    for (const bool kitReady : {true, false})
    {
        SCOPED_TRACE(kitReady);
        auto store = NewStore();
        BootOptions options;
        options.kitReady = kitReady;
        BootWorld w(store.get(), options);
        w.Create();
        platform::Time::SetTimeScale(0.0f);
        // The late kit is kept waiting through these 2 s, then marked ready, so the poll and the
        // start delay are both tested at scale 0.
        w.Run(2.0f);
        if (!kitReady)
            w.MarkKitReady();
        EXPECT_TRUE(w.RunUntil([&] { return w.game->SceneChosen(); }));
        // The scale is global and has to go back to 1 for later tests; the check above is an
        // EXPECT, so this line is reached even if it fails.
        platform::Time::SetTimeScale(1.0f);
    }
}

namespace
{
// Fails on every frame and physics step while told to.
class FailingSystem : public ISystem, public IExecuteSystem, public IExecuteFixedSystem
{
public:
    bool failing = false;
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override
    {
        if (failing)
            throw std::out_of_range("vector::at out of range");
    }
    void ExecuteFixed() override
    {
        if (failing)
            throw std::out_of_range("deque::at out of range");
    }
};
} // namespace

// The loop's top-level catch: a system that throws every frame costs those frames, never the game; each
// failure is logged, and the kit's exception report gets at most one "unity_exception" per five seconds,
// naming the scene.
TEST(GameBootTest, AFailingSystemIsReportedAtMostOncePerFiveSecondsAndTheGameGoesOn)
{
    auto store = NewStore();
    BootWorld w(store.get());
    // The data folder, the copy source and the kit's state are shared by the whole program. They
    // are set before Init and put back at the end of the test.
    platform::DataFolder::Set(w.temp.Path());
    TolvarenRemoteConfig::BuildCopySource = [](const std::string&) -> std::optional<std::string> { return "{}"; };
    Tolvaren::Init({"boot-test-token", "egg-test", ""});
    FailingSystem* failing = w.root.Add<FailingSystem>(10);
    CountingSystem* counter = w.root.Add<CountingSystem>(5);
    ASSERT_TRUE(w.BootToScene());
    ASSERT_TRUE(w.RunUntil([] { return Tolvaren::CurrentState == Tolvaren::State::Initialized; }));

    // Reads the publisher plugin's recorded events afresh on each call and keeps the contexts of
    // exception reports, so other events do not disturb the counts.
    const auto reports = [] {
        std::vector<std::string> contexts;
        for (const auto& e : platform::Sdk::StandIns().publisherPlugin.Events())
            if (e.eventName == "unity_exception")
                contexts.push_back(e.context);
        return contexts;
    };
    failing->failing = true;
    w.Run(1.0f);
    // ASSERT and not EXPECT, because front() below needs at least one report.
    ASSERT_EQ(reports().size(), 1u) << "a failure on every frame and step sends one report";
    const auto report = nlohmann::ordered_json::parse(reports().front());
    EXPECT_EQ(report["scene"], w.engine->activeScene().name());
    EXPECT_FALSE(report["scene"].get<std::string>().empty());
    EXPECT_NE(report["exception"].get<std::string>().find("out of range"), std::string::npos) << report.dump();
    EXPECT_EQ(reports().front().find("boot-test-token"), std::string::npos);
    // One second holds 60 frames, each with a failing Execute, and the physics steps add more, so
    // 60 is the lower bound: the five-second limit applies to reports, not to the log.
    EXPECT_GE(w.console.Count(ZilLogConsole::Kind::Error, "uncaught exception"), 60) << "every failure is logged";

    // Now 5.5 s after the failures began, so the second report, due at 5 s, is out. Another 4 s
    // makes 9.5 s, still short of a third at 10 s.
    w.Run(4.5f);
    EXPECT_EQ(reports().size(), 2u) << "the next report comes five seconds after the first";
    w.Run(4.0f);
    EXPECT_EQ(reports().size(), 2u);

    // The failing system costs only its own frames: the loop goes on once it stops failing.
    failing->failing = false;
    // The count is taken just before the run: 0.5 s at 60 frames a second must add exactly 30.
    const int frames = counter->frames;
    w.Run(0.5f);
    EXPECT_EQ(counter->frames, frames + 30);
    EXPECT_EQ(w.TopScene(), "L_1");

    ResetKitClient();
    TolvarenRemoteConfig::BuildCopySource = nullptr;
    platform::DataFolder::Set({});
}
