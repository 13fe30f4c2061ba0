/*
 * Checks how configuration documents become configuration records. A table of readers pins the
 * defaults of FlintboxConfig, and the mapping tests lay JSON over those defaults or expect the
 * whole document to be refused with an error. Two fixture tests apply documents to the shared
 * Tolvaren::remoteConfig, where a refused one must change nothing and an accepted one replaces
 * everything. The last tests feed the mapper a directory of JSON files and the configuration copy
 * in the content folder, whose levels must be scenes of the build.
 */
#include "KitFixture.h"

#include <publisher_kit/RemoteConfigMapper.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <variant>

namespace
{
using Value = std::variant<int, float, std::string, size_t>;

// The reader and the expected value meet in a variant, and two variants are equal only if they
// hold the same type as well as the same value. A float field therefore needs 0.0f in its row; a
// plain 0 would be an int and fail. The key is used only in the failure message.
struct FieldDefault
{
    const char* key;
    std::function<Value(const FlintboxConfig&)> read;
    Value expected;
};

// Every field of FlintboxConfig with its constructor default; lists by their length.
const std::vector<FieldDefault>& Defaults()
{
    // Built on the first call and then shared, so the reference returned stays valid. Lists are
    // compared by their length as size_t, and the literals are cast to size_t to pick the same
    // variant type.
    static const std::vector<FieldDefault> table = {
        {"Levels", [](auto& c) { return Value(c.Levels.size()); }, size_t(189)},
        {"ShowMenu", [](auto& c) { return Value(c.ShowMenu); }, 0},
        {"ShowBossProgress", [](auto& c) { return Value(c.ShowBossProgress); }, 0},
        {"ShowRoller", [](auto& c) { return Value(c.ShowRoller); }, 0},
        {"StepRoller", [](auto& c) { return Value(c.StepRoller); }, 0},
        {"ShowWater", [](auto& c) { return Value(c.ShowWater); }, 0},
        {"PrefSound", [](auto& c) { return Value(c.PrefSound); }, std::string()},
        {"ShowEmoji", [](auto& c) { return Value(c.ShowEmoji); }, 1},
        {"WinText", [](auto& c) { return Value(c.WinText); }, 1},
        {"MaxFrailty", [](auto& c) { return Value(c.MaxFrailty); }, 1},
        {"ShowSelector", [](auto& c) { return Value(c.ShowSelector); }, 0},
        {"SelectorOnStart", [](auto& c) { return Value(c.SelectorOnStart); }, 0},
        {"SelectorOnEveryLevel", [](auto& c) { return Value(c.SelectorOnEveryLevel); }, 0},
        {"MinLoopLevel", [](auto& c) { return Value(c.MinLoopLevel); }, 5},
        {"PlayMusic", [](auto& c) { return Value(c.PlayMusic); }, 0.0f},
        {"RateLevelNumber", [](auto& c) { return Value(c.RateLevelNumber); }, 2},
        {"StartDelay", [](auto& c) { return Value(c.StartDelay); }, 3.0f},
        {"CountFailsShowHint", [](auto& c) { return Value(c.CountFailsShowHint); }, 15},
        {"NextLevelDelay", [](auto& c) { return Value(c.NextLevelDelay); }, 20.0f},
        {"FirstLevelNumber", [](auto& c) { return Value(c.FirstLevelNumber); }, 0},
        {"FreeHintCount", [](auto& c) { return Value(c.FreeHintCount); }, 2},
        {"ShowDiff", [](auto& c) { return Value(c.ShowDiff); }, 0},
        {"ShowAdinmoInLevel", [](auto& c) { return Value(c.ShowAdinmoInLevel); }, 0},
        {"ShowAdinmoInWin", [](auto& c) { return Value(c.ShowAdinmoInWin); }, 0},
        {"WinBackground", [](auto& c) { return Value(c.WinBackground); }, 0},
        {"ShowShopButton", [](auto& c) { return Value(c.ShowShopButton); }, 0},
        {"ShowChestPopup", [](auto& c) { return Value(c.ShowChestPopup); }, 0},
        {"IntervalChestPopup", [](auto& c) { return Value(c.IntervalChestPopup); }, 0},
        {"AdGet3Keys", [](auto& c) { return Value(c.AdGet3Keys); }, 0},
        {"ShowPaidInk", [](auto& c) { return Value(c.ShowPaidInk); }, 0},
        {"InkLength", [](auto& c) { return Value(c.InkLength.size()); }, size_t(39)},
        {"RefillInkDelay", [](auto& c) { return Value(c.RefillInkDelay); }, 600},
        {"FreeRefillCount", [](auto& c) { return Value(c.FreeRefillCount); }, 2},
        {"OptimizedLevels", [](auto& c) { return Value(c.OptimizedLevels); }, 0},
        {"ShowHintPopup", [](auto& c) { return Value(c.ShowHintPopup); }, 1},
        {"ShowChallenge", [](auto& c) { return Value(c.ShowChallenge); }, 0},
        {"AddHeartDelay", [](auto& c) { return Value(c.AddHeartDelay); }, 1200},
        {"DefaultReward", [](auto& c) { return Value(c.DefaultReward); }, std::string("13-15")},
        {"ShowChallengeTutor", [](auto& c) { return Value(c.ShowChallengeTutor); }, 0},
        {"StartChallengePopup", [](auto& c) { return Value(c.StartChallengePopup); }, 0},
        {"HardLevels", [](auto& c) { return Value(c.HardLevels.size()); }, size_t(0)},
        {"EpicLevels", [](auto& c) { return Value(c.EpicLevels.size()); }, size_t(0)},
        {"ShowSpecialLevels", [](auto& c) { return Value(c.ShowSpecialLevels); }, 2},
        {"ModeSpecialLevels", [](auto& c) { return Value(c.ModeSpecialLevels); }, 0},
        {"ShowCrossPromo", [](auto& c) { return Value(c.ShowCrossPromo); }, 1},
        {"CrossInterval", [](auto& c) { return Value(c.CrossInterval); }, 1},
        {"CrossMode", [](auto& c) { return Value(c.CrossMode); }, 0},
    };
    return table;
}
} // namespace

TEST(FlintboxConfigDefaults, EveryFieldHasItsDefault)
{
    const FlintboxConfig config;
    // A row added for a new field needs this number raised too. It catches a row that was dropped
    // by mistake, which the loop below could not notice.
    ASSERT_EQ(Defaults().size(), 47u);
    for (const FieldDefault& field : Defaults())
    {
        EXPECT_EQ(field.read(config), field.expected) << field.key;
    }
}

TEST(FlintboxConfigDefaults, LevelAndInkTables)
{
    // Looks at the contents of the long lists, where the table above checks only their length, and
    // at the nested records that the table does not cover.
    const RemoteGameConfig config;
    EXPECT_EQ(config.Levels.front(), "L_1");
    EXPECT_EQ(config.Levels.back(), "L_71_old");
    int twoLine = 0;
    int firstTwoLine = 0;
    for (size_t i = 0; i < config.Levels.size(); ++i)
    {
        if (config.Levels[i].ends_with("_ml"))
        {
            // Positions count from 1, so that 0 can mean "none found yet". The first match at
            // index 122 is stored as 123, and later matches leave it alone.
            firstTwoLine = firstTwoLine ? firstTwoLine : int(i) + 1;
            ++twoLine;
        }
    }
    EXPECT_EQ(twoLine, 24);
    EXPECT_EQ(firstTwoLine, 123);
    EXPECT_EQ(config.InkLength.front(), "1-200");
    EXPECT_EQ(config.InkLength.back(), "190-140");
    EXPECT_EQ(config.adConfig.skipAfterAppStart, 30);
    EXPECT_EQ(config.adConfig.skipAfterAnyInterstitial, 35);
    EXPECT_EQ(config.adConfig.skipAfterAnyRewarded, 45);
    EXPECT_TRUE(config.adConfig.adSlots.bannerEnabled && config.adConfig.adSlots.interEnabled &&
                config.adConfig.adSlots.rewardEnabled);
    EXPECT_FALSE(config.adConfig.adSlots.amazonVideoInterstitialEnabled);
    EXPECT_EQ(config.sessionTracking.minimalGapBetweenSessions, 120);
    EXPECT_FALSE(config.anrWatchdog.enabled);
    EXPECT_EQ(config.anrWatchdog.timeout, 9999);
    EXPECT_TRUE(config.cmp.enabled && config.cmp.enabledForEmptyIdfa);
    EXPECT_TRUE(config.cpaEvents.empty());
}

TEST(RemoteConfigMapping, DocumentOverDefaults)
{
    // Mixes the cases a document may contain: keys that replace a default, a whole number for a
    // float field, an unknown key with nested content, a null, a list of records and a partly
    // filled nested record. Unknown keys are skipped at both levels, UnknownKey inside game_config
    // and game_settings outside it.
    const auto result = MapRemoteConfigDocument(R"({
        "game_config": {
            "Levels": ["A", "B", "C"],
            "StartDelay": 1,
            "PrefSound": "_fan",
            "ShowChallenge": 1,
            "PlayMusic": 0.5,
            "UnknownKey": {"deep": [1, 2, 3]},
            "MinLoopLevel": null,
            "HardLevels": [{"name": "H_1", "index": 4, "price": 100, "reward": 50, "reachLevel": 10,
                            "inkLength": 300, "LevelId": 1}],
            "cpaEvents": [{"type": "levels", "value": 5, "eventKey": "abc"}],
            "sessionTracking": {"minimalGapBetweenSessions": 60}
        },
        "debug": true,
        "version": "7",
        "game_settings": {"ignored": true}
    })");
    // Stops the test when there is no document, as the next line dereferences the optional.
    ASSERT_TRUE(result.document) << result.error;
    const TolvarenRemoteJSONConfig& doc = *result.document;
    const RemoteGameConfig& c = doc.game_config;
    // A list in the document replaces the default list and is not added to it: three names remain
    // of the 189 defaults.
    EXPECT_EQ(c.Levels, (std::vector<std::string>{"A", "B", "C"}));
    // The document has the integer 1 here. Whole numbers are accepted for a float, whereas a
    // fraction for an int is refused in the next test.
    EXPECT_FLOAT_EQ(c.StartDelay, 1.0f);
    EXPECT_EQ(c.PrefSound, "_fan");
    EXPECT_EQ(c.ShowChallenge, 1);
    EXPECT_FLOAT_EQ(c.PlayMusic, 0.5f);
    EXPECT_EQ(c.MinLoopLevel, 5) << "null counts as absent";
    // InkLength is not in the document and keeps its 39 default entries.
    EXPECT_EQ(c.InkLength.size(), 39u);
    ASSERT_EQ(c.HardLevels.size(), 1u);
    EXPECT_EQ(c.HardLevels[0].name, "H_1");
    EXPECT_EQ(c.HardLevels[0].inkLength, 300);
    // The number 1 in the document is turned into the enumerator.
    EXPECT_EQ(c.HardLevels[0].LevelId, LevelId::EpicLevel);
    ASSERT_EQ(c.cpaEvents.size(), 1u);
    EXPECT_EQ(c.cpaEvents[0].eventKey, "abc");
    EXPECT_EQ(c.sessionTracking.minimalGapBetweenSessions, 60);
    EXPECT_EQ(c.adConfig.skipAfterAnyRewarded, 45) << "absent adConfig keeps its defaults";
    EXPECT_TRUE(c.adConfig.adSlots.interEnabled);
    EXPECT_TRUE(doc.debug);
    EXPECT_FALSE(doc.mediation_debugger);
    EXPECT_EQ(doc.version, "7");
}

TEST(RemoteConfigMapping, BadDocumentsAreRejectedWhole)
{
    // One bad value at any depth is enough to refuse the document. Null is not treated alike
    // everywhere: for a plain field such as MinLoopLevel it counts as absent, but as game_config
    // itself or as a list element it is an error. 4294967296 is 2 to the power of 32, which would
    // become 0 if it were simply cut down to 32 bits.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"not JSON", R"({"game_config": {)"},
        {"not an object", R"([1, 2])"},
        {"null game_config", R"({"game_config": null})"},
        {"game_config not an object", R"({"game_config": 5})"},
        {"empty Levels", R"({"game_config": {"Levels": []}})"},
        {"null inside Levels", R"({"game_config": {"Levels": ["L_1", null]}})"},
        {"null record in HardLevels", R"({"game_config": {"HardLevels": [null]}})"},
        {"string for an int", R"({"game_config": {"ShowMenu": "1"}})"},
        {"fraction for an int", R"({"game_config": {"ShowMenu": 1.5}})"},
        {"int out of range", R"({"game_config": {"ShowMenu": 4294967296}})"},
        {"number for a bool", R"({"debug": 1})"},
        {"number for a string", R"({"version": 3})"},
        {"object for a list", R"({"game_config": {"InkLength": {"a": 1}}})"},
        {"wrong type deep inside", R"({"game_config": {"adConfig": {"adSlots": {"bannerEnabled": "yes"}}}})"},
        {"wrong type in localization", R"({"localization": [{"code": 1}]})"},
    };
    for (const auto& [name, text] : cases)
    {
        const auto result = MapRemoteConfigDocument(text);
        EXPECT_FALSE(result.document) << name;
        // A refusal must come with a reason, not just without a document.
        EXPECT_FALSE(result.error.empty()) << name;
    }
}

TEST_F(KitTest, RejectedDocumentLeavesTheConfigurationAsItWas)
{
    // Puts values in place that differ from the defaults, so the checks below can tell "unchanged"
    // from "reset".
    ASSERT_TRUE(TolvarenRemoteConfig::ApplyDocument(R"({"game_config": {"Levels": ["X"], "ShowMenu": 1}, "version": "3"})"));
    // Levels is valid and stands before the bad ShowMenu. If fields were written to the shared
    // configuration while being read, "Y" would already be there when the error is found.
    EXPECT_FALSE(TolvarenRemoteConfig::ApplyDocument(R"({"game_config": {"Levels": ["Y"], "ShowMenu": "2"}, "version": "4"})"));
    EXPECT_EQ(Tolvaren::remoteConfig.Levels, std::vector<std::string>{"X"});
    EXPECT_EQ(Tolvaren::remoteConfig.ShowMenu, 1);
    EXPECT_EQ(TolvarenRemoteConfig::version, "3");
}

TEST_F(KitTest, ApplyingReplacesTheWholeRecord)
{
    ASSERT_TRUE(TolvarenRemoteConfig::ApplyDocument(R"({"game_config": {"ShowMenu": 1, "debug": true}})"));
    // This document does not mention ShowMenu, so the value 1 from the first one must fall back to
    // the default 0. WinText goes from its default 1 to 0, which shows that the second document
    // was really applied.
    ASSERT_TRUE(TolvarenRemoteConfig::ApplyDocument(R"({"game_config": {"WinText": 0}})"));
    EXPECT_EQ(Tolvaren::remoteConfig.ShowMenu, 0) << "the earlier document is dropped, not merged";
    EXPECT_EQ(Tolvaren::remoteConfig.WinText, 0);
}

TEST(RemoteConfigMapping, EverySuiteDocumentEndsAppliedOrRejected)
{
    const std::filesystem::path suite = std::filesystem::path(GAME_TESTDATA_DIR) / "json-suite";
    ASSERT_TRUE(std::filesystem::is_directory(suite)) << suite;
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite))
    {
        if (entry.path().extension() != ".json")
            continue;
        const std::string text = ReadWholeFile(entry.path());
        const auto result = MapRemoteConfigDocument(text);
        // Exactly one of the two must hold: a document without an error, or an error without a
        // document. Both together fail, and so does neither.
        EXPECT_TRUE(result.document.has_value() != !result.error.empty()) << entry.path();
        ++seen;
        // The same text as a game_config and as a Levels element must not crash either.
        (void)MapRemoteConfigDocument(R"({"game_config":)" + text + "}");
        (void)MapRemoteConfigDocument(R"({"game_config":{"Levels":[)" + text + "]}}");
    }
    // Without this, an empty or nearly empty directory would pass, since the loop would have
    // little or nothing to check.
    EXPECT_GT(seen, 100);
}

// Ties three content files together: the settings name the game id, the id names the configuration
// copy, and the levels in that copy must be found among the scenes in build.json. Renaming a scene
// or changing the id means updating the others.
TEST(BuildConfigurationCopy, AppliesAndListsOnlyScenesOfTheBuild)
{
    const std::filesystem::path content = std::filesystem::path(GAME_SOURCE_DIR) / "content";
    const auto settings = nlohmann::json::parse(ReadWholeFile(content / "resources/Flintbox/Settings.json"));
    const std::string gameId = settings["android"]["googlePlay"]["tolvarenGameId"];
    // The id is part of the file name, along with a fixed version 1.0.0, so a copy saved under
    // another version is not picked up here.
    const std::filesystem::path copy = content / "resources" / ("GameConfig_" + gameId + "_1.0.0.json");
    ASSERT_TRUE(std::filesystem::exists(copy)) << copy;

    // Uses the same mapper as the tests above, so the copy has to meet the same rules. If it had
    // no Levels key, the default list would be the one checked against the scenes.
    const auto result = MapRemoteConfigDocument(ReadWholeFile(copy));
    ASSERT_TRUE(result.document) << result.error;
    const auto build = nlohmann::json::parse(ReadWholeFile(content / "build.json"));
    const std::vector<std::string> scenes = build["scenes"];
    for (const std::string& level : result.document->game_config.Levels)
    {
        // A non-fatal check, so one run names all the levels that are not in the build.
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), level), scenes.end()) << level << " is not in build.json";
    }
}
