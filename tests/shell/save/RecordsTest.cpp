// Level, item and extra-level records: keys, caches, raise-only setters, corrupt texts.
#include "tests/support/GameStatics.h"
#include "tests/shell/support/ShellFixture.h"

#include "shell/save/LevelData.h"

#include <framework/ZilJSON.h>

namespace shelltest
{
namespace
{

// Exercises the loaders of level, shop-item and hard or epic records against the fixture's
// `store`. A load hands out a reference to a cached record; the tests change that record in place,
// save it, and then look for its key and text in the store. ReadRecordsAgain stands between a save
// and the load that checks it, so that the values have to come from the stored text and not from
// the object just changed.
class RecordsTest : public ShellTest
{
};

TEST_F(RecordsTest, ALevelNeverSavedIsClosedAndSavingWritesItsKey)
{
    // Loading a missing index makes a default record without writing it; the key appears with
    // SaveLevel, not before.
    LevelData& level = LevelDataLoader::LoadLevelByIndex(12);
    EXPECT_EQ(level.LevelIndex, 12);
    EXPECT_EQ(level.LevelMode, LevelModeId::Close);
    EXPECT_EQ(level.SceneName, "");
    EXPECT_FALSE(store->HasKey("lvl_12"));

    level.SceneName = "L_13";
    level.SetMode(LevelModeId::Passed);
    level.SetStars(3);
    level.countLaunch = 2;
    EXPECT_TRUE(LevelDataLoader::SaveLevel(level));
    ASSERT_TRUE(store->HasKey("lvl_12"));

    ReadRecordsAgain();
    const LevelData& back = LevelDataLoader::LoadLevelByIndex(12);
    // The address tells that the record was built anew. `level` is not read here, its address is
    // merely compared.
    EXPECT_NE(&back, &level);
    EXPECT_EQ(back.SceneName, "L_13");
    EXPECT_EQ(back.LevelMode, LevelModeId::Passed);
    EXPECT_EQ(back.Stars, 3);
    EXPECT_EQ(back.countLaunch, 2);
    // The mode is stored by its name, not as a number, so renaming an enumerator changes the saved
    // form.
    EXPECT_NE(store->GetString("lvl_12").find("\"LevelMode\""), std::string::npos);
    EXPECT_NE(store->GetString("lvl_12").find("Passed"), std::string::npos);
}

TEST_F(RecordsTest, TheCacheHoldsOneRecordPerIndexBeyondThePreload)
{
    LevelDataLoader::PreloadData(189);
    LevelData& a = LevelDataLoader::LoadLevelByIndex(300);
    // With 189 records numbered from 0, index 189 is the first past the preload. `a` is still held
    // while this record is added, so the cache must not move its records when it grows.
    LevelData& b = LevelDataLoader::LoadLevelByIndex(189);
    EXPECT_EQ(a.LevelIndex, 300);
    EXPECT_EQ(b.LevelIndex, 189);
    EXPECT_EQ(&LevelDataLoader::LoadLevelByIndex(300), &a);
    EXPECT_EQ(&LevelDataLoader::LoadLevelByIndex(5), &LevelDataLoader::LoadLevelByIndex(5));
}

TEST_F(RecordsTest, SettersOnlyRaise)
{
    struct Case
    {
        LevelModeId stored, given, expected;
    };
    const Case modes[] = {{LevelModeId::Passed, LevelModeId::Open, LevelModeId::Passed},
                          {LevelModeId::Close, LevelModeId::Open, LevelModeId::Open},
                          {LevelModeId::Skiped, LevelModeId::Passed, LevelModeId::Passed},
                          {LevelModeId::Open, LevelModeId::Close, LevelModeId::Open}};
    // The rows show Passed ranking above Open and Skiped, and Open above Close: Passed given Open
    // stays Passed, while Skiped given Passed becomes Passed.
    for (const Case& c : modes)
    {
        LevelData level(0);
        // Assigned directly because SetMode could itself refuse the starting value.
        level.LevelMode = c.stored;
        level.SetMode(c.given);
        EXPECT_EQ(level.LevelMode, c.expected);
    }
    LevelData level(0);
    level.SetStars(3);
    level.SetStars(1);
    level.SetScores(40);
    level.SetScores(10);
    EXPECT_EQ(level.Stars, 3);
    EXPECT_EQ(level.Scores, 40);

    // The extra levels have an enumeration of their own, so the raise-only rule is checked again
    // on it.
    HardLevelData hard(0);
    hard.SetMode(LevelAdditionalId::Passed);
    hard.SetMode(LevelAdditionalId::Open);
    EXPECT_EQ(hard.LevelMode, LevelAdditionalId::Passed);
}

TEST_F(RecordsTest, ShopItemsAreFoundByIdAndKeyedByName)
{
    // Loaded before the preload on purpose: the address check below shows that preloading keeps a
    // record already handed out.
    PurchaserData& hat = PurchaserDataLoader::Load(PurchaseId::NoHeadgear);
    PurchaserDataLoader::PreloadData();
    PurchaserData& pen = PurchaserDataLoader::Load(PurchaseId::GreenDraw);
    EXPECT_EQ(&PurchaserDataLoader::Load(PurchaseId::NoHeadgear), &hat);
    EXPECT_EQ(pen.PurchaseId, PurchaseId::GreenDraw);
    EXPECT_FALSE(pen.HasBought);
    pen.HasBought = true;
    pen.HasSelected = true;
    PurchaserDataLoader::Save(pen);
    EXPECT_TRUE(store->HasKey("purchaser_GreenDraw"));

    // The Cyrillic capital Es at the start of the name reaches the key.
    PurchaserData& cylinder = PurchaserDataLoader::Load(PurchaseId::СylinderHat);
    cylinder.HasBought = true;
    PurchaserDataLoader::Save(cylinder);
    // The two bytes are the UTF-8 form of the Cyrillic letter, which looks like a Latin C.
    // Retyping the enumerator in Latin letters would change the key, and purchases saved under the
    // old one would not be found.
    EXPECT_TRUE(store->HasKey("purchaser_\xD0\xA1ylinderHat"));
    EXPECT_FALSE(store->HasKey("purchaser_CylinderHat"));

    ReadRecordsAgain();
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::GreenDraw).HasSelected);
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::СylinderHat).HasBought);
    EXPECT_FALSE(PurchaserDataLoader::Load(PurchaseId::CowboyHat).HasBought);
}

TEST_F(RecordsTest, HardAndEpicRecordsAreDistinct)
{
    HardLevelData& hard = HardLevelDataLoader::Load(0);
    HardLevelData& epic = EpicLevelDataLoader::Load(0);
    EXPECT_NE(&hard, &epic);
    EXPECT_EQ(hard.LevelMode, LevelAdditionalId::Lock);
    hard.SetMode(LevelAdditionalId::Open);
    HardLevelDataLoader::Save(hard);
    // Both records have index 0 but get different modes, so if they shared a key the later save
    // would show up in the reloads below.
    epic.SetMode(LevelAdditionalId::Failed);
    EpicLevelDataLoader::Save(epic);
    EXPECT_TRUE(store->HasKey("hard_lvl_0"));
    EXPECT_TRUE(store->HasKey("epic_lvl_0"));
    HardLevelDataLoader::PreloadData(3);
    // Record 0 was already loaded, and a preload of 3 counts it once: the size is 3, not 4.
    EXPECT_EQ(HardLevelDataLoader::GetLevelData().size(), 3u);

    ReadRecordsAgain();
    EXPECT_EQ(HardLevelDataLoader::Load(0).LevelMode, LevelAdditionalId::Open);
    EXPECT_EQ(EpicLevelDataLoader::Load(0).LevelMode, LevelAdditionalId::Failed);
}

// A stored text that does not parse is logged and the record starts from its default; the stored text is
// kept until the record is saved again.
TEST_F(RecordsTest, ACorruptTextGivesTheDefaultRecordWithOneError)
{
    // The framework's reader is lenient (a record cut short still reads); these it refuses.
    const char* corrupt[] = {"{\"LevelMode\":\"Passed\"}}}", "{\"SceneName\":\"L_4}", "\"just text\"", "[1,2]"};
    // The first two texts are malformed, by surplus braces and by an unclosed string; the last two
    // are well-formed JSON whose top level is not an object.
    for (const char* text : corrupt)
    {
        SCOPED_TRACE(text);
        // Without this, the record cached for index 4 in the previous pass would be returned and
        // the new text would not be parsed.
        ReadRecordsAgain();
        store->SetString("lvl_4", text);
        platform::LogCapture log(platform::LogLevel::Error);
        const LevelData& level = LevelDataLoader::LoadLevelByIndex(4);
        EXPECT_EQ(level.LevelIndex, 4);
        EXPECT_EQ(level.LevelMode, LevelModeId::Close);
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("lvl_4"));
        // The load must not write the default back over the stored text.
        EXPECT_EQ(store->GetString("lvl_4"), text);
    }
    store->SetString("hard_lvl_1", "}}");
    platform::LogCapture log(platform::LogLevel::Error);
    EXPECT_EQ(HardLevelDataLoader::Load(1).LevelMode, LevelAdditionalId::Lock);
    EXPECT_TRUE(log.Contains("hard_lvl_1"));
}

TEST_F(RecordsTest, AKeyMissingFromTheTextEmptiesItsFieldButKeepsTheMode)
{
    // This text parses, so it is not the corrupt case: Stars becomes 2, and the absent LevelMode
    // leaves the default Close in place.
    store->SetString("lvl_2", "{\"Stars\":2}");
    const LevelData& level = LevelDataLoader::LoadLevelByIndex(2);
    EXPECT_EQ(level.Stars, 2);
    EXPECT_EQ(level.SceneName, "");
    EXPECT_EQ(level.LevelMode, LevelModeId::Close);
}

} // namespace
} // namespace shelltest
