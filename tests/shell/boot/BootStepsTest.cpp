// The boot's record steps, the developer switches, and the dormant decision table.
#include "tests/support/GameStatics.h"
#include "tests/shell/support/ShellFixture.h"

#include "shell/boot/BootRecords.h"
#include "shell/boot/DeveloperSwitches.h"
#include "shell/boot/RemoteConfig.h"
#include "shell/save/SaveBox.h"

namespace shelltest
{
namespace
{

// Calls the boot's steps one at a time, without running a boot: a test fills config(), calls a
// step directly, then reads the result through the data loaders and the raw store. Both are
// checked because a record changed in memory but not saved would be lost at the next launch.
class BootStepsTest : public ShellTest
{
protected:
    // The old lists are replaced, not extended: Extras(0, 0) followed by Extras(2, 1) leaves two
    // hard levels and one epic. Entries hold default values, since the tests depend on the counts
    // alone.
    void Extras(int aHard, int aEpic)
    {
        config().HardLevels.assign(static_cast<std::size_t>(aHard), ChallengeLevelData{});
        config().EpicLevels.assign(static_cast<std::size_t>(aEpic), ChallengeLevelData{});
    }
};

TEST_F(BootStepsTest, SpecialLevelsOpenOnceByTheConfiguredMode)
{
    config().ShowSpecialLevels = 1;
    // Mode 0 opens the whole hard list but just the first epic level, so with 3 hard and 2 epic
    // levels the last epic stays Lock.
    config().ModeSpecialLevels = 0;
    Extras(3, 2);
    BootRecords::PreloadRecords();
    EXPECT_TRUE(BootRecords::OpenSpecialLevelsOnce());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(HardLevelDataLoader::Load(i).LevelMode, LevelAdditionalId::Open);
    EXPECT_EQ(EpicLevelDataLoader::Load(0).LevelMode, LevelAdditionalId::Open);
    EXPECT_EQ(EpicLevelDataLoader::Load(1).LevelMode, LevelAdditionalId::Lock);
    EXPECT_TRUE(store->HasKey("hard_lvl_2"));
    EXPECT_TRUE(store->HasKey("epic_lvl_0"));
    EXPECT_FALSE(BootRecords::OpenSpecialLevelsOnce()) << "the next launch repeats nothing";

    // The two calls together undo the one-time opening, in the loaded records and in the store;
    // without them the call below would return false as it did above.
    ReadRecordsAgain();
    store->DeleteAll();
    // Mode 2 opens hard level 0 alone and marks the others Close, which is a different state from
    // the Lock of a waiting epic level.
    config().ModeSpecialLevels = 2;
    EXPECT_TRUE(BootRecords::OpenSpecialLevelsOnce());
    EXPECT_EQ(HardLevelDataLoader::Load(0).LevelMode, LevelAdditionalId::Open);
    EXPECT_EQ(HardLevelDataLoader::Load(1).LevelMode, LevelAdditionalId::Close);
    EXPECT_EQ(HardLevelDataLoader::Load(2).LevelMode, LevelAdditionalId::Close);
}

TEST_F(BootStepsTest, WithoutHardLevelsTheOneTimeOpeningWaitsForThem)
{
    config().ShowSpecialLevels = 1;
    // With both lists empty the step returns false and writes no row, so the single opening is not
    // used up and the same store can still get it below.
    Extras(0, 0);
    EXPECT_FALSE(BootRecords::OpenSpecialLevelsOnce());
    EXPECT_FALSE(store->HasKey("hard_lvl_0"));
    EXPECT_FALSE(store->HasKey("epic_lvl_0"));
    Extras(2, 1);
    EXPECT_TRUE(BootRecords::OpenSpecialLevelsOnce()) << "a later configuration with hard levels still opens them";
    // The switch is turned off with hard levels configured and the store wiped, so the false
    // result can come from the switch alone.
    config().ShowSpecialLevels = 0;
    ReadRecordsAgain();
    store->DeleteAll();
    EXPECT_FALSE(BootRecords::OpenSpecialLevelsOnce());
}

TEST_F(BootStepsTest, DefaultItemsFirstLevelDatesAndPassedLevels)
{
    BootRecords::GrantDefaultItems();
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::GreenDraw).HasSelected);
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::NoHeadgear).HasBought);
    // Load hands out a reference to the held record, so the change made here is what the second
    // Load passes to Save.
    PurchaserDataLoader::Load(PurchaseId::GreenDraw).HasSelected = false; // the player chose another colour
    PurchaserDataLoader::Save(PurchaserDataLoader::Load(PurchaseId::GreenDraw));
    BootRecords::GrantDefaultItems();
    EXPECT_FALSE(PurchaserDataLoader::Load(PurchaseId::GreenDraw).HasSelected) << "an owned item is left alone";

    BootRecords::OpenFirstLevel();
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(0).LevelMode, LevelModeId::Open);

    // lastOutInkDate is left empty and becomes the minimum date; a date that is already set must
    // survive the filling.
    SaveBox box;
    box.lastHeartLaunchDate = "2026-01-01T00:00:00Z";
    BootRecords::FillEmptyDates(box);
    EXPECT_EQ(box.lastOutInkDate, "0001-01-01T00:00:00Z");
    EXPECT_EQ(box.lastHeartLaunchDate, "2026-01-01T00:00:00Z");

    // Level 1 starts as skipped to show that LevelsPassed(3) overwrites that too: indexes 0 to 2
    // become Passed and index 3, the current level, becomes Open and gets a row.
    LevelDataLoader::LoadLevelByIndex(1).LevelMode = LevelModeId::Skiped;
    BootRecords::LevelsPassed(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(i).LevelMode, LevelModeId::Passed);
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(3).LevelMode, LevelModeId::Open);
    EXPECT_TRUE(store->HasKey("lvl_3"));
}

// The scene choice comes StartDelay seconds after the second phase loaded the record; what was written in
// between stays.
TEST_F(BootStepsTest, TheSceneChoiceWritesAFreshRecord)
{
    const SaveBox secondPhase = SaveBoxLoader::Load();
    (void)secondPhase;
    // These values are newer than the copy read above. If the marking step wrote back an older
    // copy, the 200 coins and 6 hearts would vanish.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 200; aBox.hearts = 6; });
    BootRecords::MarkSelectorShownOnStart();
    const SaveBox after = SaveBoxLoader::Load();
    EXPECT_EQ(after.hasSelectorOnStart, 1);
    EXPECT_EQ(after.coins, 200);
    EXPECT_EQ(after.hearts, 6);
}

TEST_F(BootStepsTest, DeveloperSwitchesActOnlyInADevelopmentBuild)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 500; });
    platform::LogCapture log(platform::LogLevel::Warning);
    const bool wiped = DeveloperSwitches::ApplyClear(true);
    const int index = DeveloperSwitches::ApplyFirstLevelNumber(40, 7);
    // The test fits both kinds of build. Where the switches act, level number 40 counts from one
    // and gives index 39; where they do not, the passed index 7 comes back and each refused call
    // logs one warning.
    if (DeveloperSwitches::Enabled())
    {
        EXPECT_TRUE(wiped);
        EXPECT_EQ(store->Count(), 0u);
        EXPECT_EQ(index, 39);
    }
    else
    {
        EXPECT_FALSE(wiped);
        EXPECT_EQ(SaveBoxLoader::Load().coins, 500);
        EXPECT_EQ(index, 7);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);
    }
    EXPECT_FALSE(DeveloperSwitches::ApplyClear(false));
    EXPECT_EQ(DeveloperSwitches::ApplyFirstLevelNumber(0, 7), 7);
}

class DecisionProbe : public Decision
{
};

TEST_F(BootStepsTest, RemoteDecisionsFollowTheDebugKeyAndFallBackToTheDefault)
{
    platform::GameObject* object = platform::GameObject::Create("RemoteConfig");
    auto* table = object->AddComponent<RemoteConfig>();
    auto* first = object->AddComponent<DecisionProbe>();
    auto* second = object->AddComponent<DecisionProbe>();
    ConfigItem test;
    test.kind = ConfigItem::Kind::ABTest;
    test.name = "Colors";
    test.defaultValue = "b";
    test.decisions = {{"a", first}, {"b", second}};
    ConfigItem value;
    value.kind = ConfigItem::Kind::Config;
    value.name = "Speeds";
    value.defaultValue = "12";
    ConfigItem list;
    list.kind = ConfigItem::Kind::Config;
    list.name = "Triple";
    list.defaultValue = "1,x,3";
    table->configs = {test, value, list};
    ASSERT_EQ(RemoteConfig::Current(), table);

    EXPECT_EQ(RemoteConfig::GetDecision("Colors"), second);
    RemoteConfig::SetDebugKey("Colors", "a");
    EXPECT_EQ(RemoteConfig::GetDecision("Colors"), first);
    platform::LogCapture log(platform::LogLevel::Warning);
    RemoteConfig::SetDebugKey("Colors", "zzz");
    EXPECT_EQ(RemoteConfig::GetDecision("Colors"), second);
    EXPECT_TRUE(log.Contains("Can't find `zzz` decision! Try to select default decision."));
    EXPECT_EQ(RemoteConfig::GetKeys("Colors"), (std::vector<std::string>{"a", "b"}));

    // A value is read as one whole number: "12" gives 12, while "1,x,3" cannot be read and gives
    // -1.
    EXPECT_EQ(RemoteConfig::GetConfigAsInt("Speeds"), 12);
    EXPECT_EQ(RemoteConfig::GetConfigAsInt("Triple"), -1);
    // Three configured values do not fit two entries, so the caller's defaults stay untouched
    // rather than being partly filled.
    std::vector<std::string> two = {"p", "q"};
    RemoteConfig::GetConfig("Triple", ',', two);
    EXPECT_EQ(two, (std::vector<std::string>{"p", "q"}));
    EXPECT_TRUE(log.Contains("Length of config values is not equals to server version! (value=1,x,3)"));
    // With equal lengths each part is parsed by itself: "1" and "3" replace 7 and 9, and the
    // unreadable "x" leaves the 8.
    std::vector<int> three = {7, 8, 9};
    RemoteConfig::GetConfigAsInt("Triple", ',', three);
    EXPECT_EQ(three, (std::vector<int>{1, 8, 3}));
    EXPECT_EQ(RemoteConfig::GetDecision("Speeds"), nullptr);
    EXPECT_TRUE(log.Contains("Requesting `Speeds` as ABTest value but it's a `Config` value."));

    platform::LogCapture errors(platform::LogLevel::Error);
    EXPECT_EQ(RemoteConfig::GetConfigItem("Missing").name, "");
    EXPECT_TRUE(errors.Contains("Can't find `Missing` test! (-1)"));

    // The subscribed handler runs on both updates and adds 2; the OnConfigUpdate callback runs
    // once and adds 10, hence 12 and not 22.
    int updates = 0;
    table->EventConfigUpdate.Subscribe([&] { ++updates; });
    RemoteConfig::OnConfigUpdate([&] { updates += 10; });
    table->RemoteConfigUpdatedHandler();
    table->RemoteConfigUpdatedHandler();
    EXPECT_EQ(updates, 12);
    platform::Object::DestroyImmediate(object);
    EXPECT_FALSE(RemoteConfig::IsInitialized());
}

} // namespace
} // namespace shelltest

namespace shelltest
{
namespace
{
// A player deep in the loop has passed the whole list: the records written are the list's and the
// current level's, however large the index.
TEST_F(BootStepsTest, LevelsPassedIsBoundedByTheConfiguredList)
{
    // With 10 configured levels, indexes 0 to 9 are Passed and 50 is Open, which makes 11 rows
    // rather than 51.
    config().Levels = LevelNames(10);
    BootRecords::LevelsPassed(50);
    std::vector<std::string> rows;
    for (const std::string& key : store->Keys())
        if (key.rfind("lvl_", 0) == 0)
            rows.push_back(key);
    EXPECT_EQ(rows.size(), 11u);
    EXPECT_TRUE(store->HasKey("lvl_50"));
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(9).LevelMode, LevelModeId::Passed);
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(50).LevelMode, LevelModeId::Open);
}
} // namespace
} // namespace shelltest
