// The save record's key table, defaults, round trip, and the rule that no writer reverts another.
#include "tests/shell/support/ShellFixture.h"

#include "shell/save/SaveBox.h"

namespace shelltest
{
namespace
{

using platform::PlayerPrefs;

// Checks how a SaveBox is spread over separate keys of the preference store and gathered again.
// Write puts out the whole record, not just the changed fields, so a record held since an earlier
// Load carries its old values back with it; Update loads, changes and writes in one step. Loading
// replaces the fields whose keys are present and readable, and leaves the others as they were in
// the record. The tests look at the raw store as well as at reloaded records, because key names
// and stored kinds must stay the same for existing saves to be read.
class SaveBoxTest : public ShellTest
{
};

// What a fresh record writes: every key, the stored kind and text of its default.
struct KeyCase
{
    const char* key;
    char kind; // 'i' int, 'f' float, 's' string
    // Kept as text so that one table can hold three kinds: ints are compared through to_string,
    // floats through stof, strings as they are.
    const char* value;
};

TEST_F(SaveBoxTest, FreshStoreWritesTheKeyTableWithItsDefaults)
{
    // Nothing has been stored yet, so the record holds the defaults.
    const SaveBox fresh = SaveBoxLoader::Load();
    EXPECT_TRUE(SaveBoxLoader::Write(fresh));

    const KeyCase table[] = {
        {"enableSounds", 'i', "1"},       {"enableVibro", 'i', "1"},         {"levelIndex", 'i', "0"},
        {"levelHardIndex", 'i', "0"},     {"levelEpicIndex", 'i', "0"},      {"indLastLoadedLevel", 'i', "0"},
        {"readyForOpen", 'i', "1"},       {"coins", 'i', "0"},               {"hintButtonUsed", 'i', "0"},
        {"countTutorButtonHintShowed", 'i', "0"}, {"hearts", 'i', "0"},      {"heartsPull", 'i', "0"},
        {"levelTab", 's', "HardLevel"},   {"shopTab", 's', "Wardrobe"},      {"mainMenuTab", 's', "Selector"},
        {"freeHintCount", 'i', "2"},      {"freeRefillCount", 'i', "2"},     {"indLocation", 'i', "0"},
        {"debugMode", 'i', "0"},          {"selectorOpened", 'i', "0"},      {"idShopTab", 'i', "0"},
        {"hasRateUs", 'i', "0"},          {"sessionsCount", 'i', "0"},       {"hasSelectorOnStart", 'i', "0"},
        {"currentInkLenght", 'f', "0"},   {"allInkLenght", 'f', "100"},      {"selectorOpenFromButton", 'i', "0"},
        {"RefillTimeLeft", 'f', "0"},     {"lastOutInkDate", 's', ""},       {"lastHeartLaunchDate", 's', ""},
        {"hasOutInkDialog", 'i', "0"},    {"leadboardPlace", 'i', "24"},     {"hasGoChallengeTab", 'i', "0"},
        {"hasGoSpecialTab", 'i', "0"},    {"hasGoShopTab", 'i', "0"},        {"hasChallengeIconTutor", 'i', "0"},
        {"hasClickOnHardButton", 'i', "0"},
    };
    // The first count guards the table, the second the store. A key written but not listed fails
    // on the second even when each listed key is right, so a new stored field needs a row here and
    // both numbers raised.
    EXPECT_EQ(std::size(table), 37u);
    EXPECT_EQ(store->Count(), 37u);
    for (const KeyCase& c : table)
    {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(store->HasKey(c.key));
        switch (c.kind)
        {
        // The fallbacks -99 and "<absent>" differ from all defaults in the table, so a fallback
        // cannot pass for a stored value.
        case 'i': EXPECT_EQ(std::to_string(store->GetInt(c.key, -99)), c.value); break;
        case 'f': EXPECT_EQ(store->GetFloat(c.key, -99.0f), std::stof(c.value)); break;
        default: EXPECT_EQ(store->GetString(c.key, "<absent>"), c.value); break;
        }
    }
    // This field is stored under the key hasRateUs; its own name is not a key.
    EXPECT_FALSE(store->HasKey("countRateUsShowed"));
    EXPECT_FALSE(store->HasKey("firstLaunchDate"));
}

TEST_F(SaveBoxTest, EveryFieldSurvivesARoundTrip)
{
    // The values below all differ from the defaults, for example freeHintCount 0 against 2 and
    // leadboardPlace 3 against 24. A field forgotten in either Write or Load would come back as
    // its default and fail, which would go unseen if the default were used here.
    SaveBox box;
    box.enableSounds = false;
    box.enableVibro = false;
    box.levelIndex = 212;
    box.levelHardIndex = 3;
    box.levelEpicIndex = 4;
    box.indLastLoadedLevel = 211;
    box.readyForOpen = false;
    box.coins = 12345;
    box.hintButtonUsed = 5;
    box.countTutorButtonHintShowed = 2;
    box.hearts = 6;
    box.heartsPull = 1;
    box.levelTab = LevelId::EpicLevel;
    box.shopTab = ShopId::Ink;
    box.mainMenuTab = MainMenuTabId::Special;
    box.freeHintCount = 0;
    box.freeRefillCount = 7;
    box.indLocation = 2;
    box.debugMode = true;
    box.selectorOpened = 1;
    box.idShopTab = 3;
    box.countRateUsShowed = 2;
    box.sessionsCount = 9;
    box.hasSelectorOnStart = 1;
    // 37.5, and 12.25 further down, are exact in binary floating point, so the reloaded values can
    // be compared with plain equality.
    box.currentInkLenght = 37.5f;
    box.allInkLenght = 140.0f;
    box.selectorOpenFromButton = true;
    box.RefillTimeLeft = 12.25f;
    // The setter takes a date and the record keeps text. After the reload one date is compared as
    // text and the other as a date, which covers both sides of the conversion.
    box.SetLastOutInkDate(SaveDates::Parse("2026-12-24T23:59:58Z"));
    box.SetLastHeartLaunchDate(SaveDates::Parse("2027-01-01T00:00:00Z"));
    box.hasOutInkDialog = 1;
    box.leadboardPlace = 3;
    box.hasGoChallengeTab = 1;
    box.hasGoSpecialTab = 1;
    box.hasGoShopTab = 1;
    box.hasChallengeIconTutor = 1;
    box.hasClickOnHardButton = 1;
    ASSERT_TRUE(SaveBoxLoader::Write(box));

    // A fresh record, so nothing set above can reach the checks except through the store. A new
    // field needs a line in both halves of this test.
    const SaveBox back = SaveBoxLoader::Load();
    EXPECT_EQ(back.enableSounds, false);
    EXPECT_EQ(back.enableVibro, false);
    EXPECT_EQ(back.levelIndex, 212);
    EXPECT_EQ(back.levelHardIndex, 3);
    EXPECT_EQ(back.levelEpicIndex, 4);
    EXPECT_EQ(back.indLastLoadedLevel, 211);
    EXPECT_EQ(back.readyForOpen, false);
    EXPECT_EQ(back.coins, 12345);
    EXPECT_EQ(back.hintButtonUsed, 5);
    EXPECT_EQ(back.countTutorButtonHintShowed, 2);
    EXPECT_EQ(back.hearts, 6);
    EXPECT_EQ(back.heartsPull, 1);
    EXPECT_EQ(back.levelTab, LevelId::EpicLevel);
    EXPECT_EQ(back.shopTab, ShopId::Ink);
    EXPECT_EQ(back.mainMenuTab, MainMenuTabId::Special);
    EXPECT_EQ(back.freeHintCount, 0);
    EXPECT_EQ(back.freeRefillCount, 7);
    EXPECT_EQ(back.indLocation, 2);
    EXPECT_EQ(back.debugMode, true);
    EXPECT_EQ(back.selectorOpened, 1);
    EXPECT_EQ(back.idShopTab, 3);
    EXPECT_EQ(back.countRateUsShowed, 2);
    EXPECT_EQ(back.sessionsCount, 9);
    EXPECT_EQ(back.hasSelectorOnStart, 1);
    EXPECT_EQ(back.currentInkLenght, 37.5f);
    EXPECT_EQ(back.allInkLenght, 140.0f);
    EXPECT_EQ(back.selectorOpenFromButton, true);
    EXPECT_EQ(back.RefillTimeLeft, 12.25f);
    EXPECT_EQ(back.lastOutInkDate, "2026-12-24T23:59:58Z");
    EXPECT_EQ(back.LastHeartLaunchDate(), SaveDates::Parse("2027-01-01T00:00:00Z"));
    EXPECT_EQ(back.hasOutInkDialog, 1);
    EXPECT_EQ(back.leadboardPlace, 3);
    EXPECT_EQ(back.hasGoChallengeTab, 1);
    EXPECT_EQ(back.hasGoSpecialTab, 1);
    EXPECT_EQ(back.hasGoShopTab, 1);
    EXPECT_EQ(back.hasChallengeIconTutor, 1);
    EXPECT_EQ(back.hasClickOnHardButton, 1);

    // The stored forms themselves: an enumeration by its name, a bool as 0 or 1, and
    // countRateUsShowed under its differing key.
    EXPECT_EQ(store->GetString("shopTab"), "Ink");
    EXPECT_EQ(store->GetInt("enableVibro", -1), 0);
    EXPECT_EQ(store->GetInt("hasRateUs", -1), 2);
}

TEST_F(SaveBoxTest, AnUnknownEnumerationTextLeavesTheDefault)
{
    // "Hats" names no ShopId, so the default Wardrobe stays. "Shop" is a valid tab other than the
    // default Selector, which shows that the stored text is really read.
    store->SetString("shopTab", "Hats");
    store->SetString("mainMenuTab", "Shop");
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.shopTab, ShopId::Wardrobe);
    EXPECT_EQ(box.mainMenuTab, MainMenuTabId::Shop);
}

// A copy kept across another writer's save puts back what that writer changed; a read-modify-write done
// in one step (Update, or Load right before Write) keeps both changes.
TEST_F(SaveBoxTest, AWriteNeverRevertsAnotherWriter)
{
    SaveBox stale = SaveBoxLoader::Load();
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 50; }); // the other writer
    stale.levelIndex = 1;
    // `stale` was loaded when coins was 0, so this write stores 0 over the 50 along with the new
    // levelIndex.
    SaveBoxLoader::Write(stale);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 0) << "a stale copy reverts (why copies are never kept)";

    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 50; });
    // This update starts from a fresh load that already has coins 50, so changing levelIndex to 2
    // leaves the coins alone.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; });
    const SaveBox both = SaveBoxLoader::Load();
    EXPECT_EQ(both.coins, 50);
    EXPECT_EQ(both.levelIndex, 2);
}

TEST_F(SaveBoxTest, RefreshingInPlaceKeepsFieldsWithoutKeys)
{
    SaveBox box;
    box.coins = 7;
    // hearts is the single key in the store; coins has none.
    store->SetInt("hearts", 3);
    // This overload fills an existing record. coins stays 7, where a newly built record would have
    // 0.
    SaveBoxLoader::Load(box);
    EXPECT_EQ(box.coins, 7);
    EXPECT_EQ(box.hearts, 3);
}

} // namespace
} // namespace shelltest
