/*
 * Writes a record to an in-memory preference store and reads it back, checking both the stored
 * entries and the resulting fields. The record lists its members once in VisitMembers, and
 * ZilPlayerPrefs walks that list in both directions, using the attribute of each member to choose
 * its key. The fixture installs a new store as the current one before each test and detaches it
 * afterwards, so ZilPlayerPrefs and the assertions see the same data. Defaults of the record
 * matter throughout, because a field whose key is absent is generally left as it was.
 */
#include <framework/ZilPlayerPrefs.h>

#include <gtest/gtest.h>

#include <chrono>

namespace
{

enum class Tab
{
    Ink = 0,
    Wardrobe = 1,
};

} // namespace

// Gives the enum its stored names. The specialization sits outside the unnamed namespace because
// it has to be declared in a namespace that encloses the primary template, and it must come before
// the code that uses it.
template <> struct ZilEnumNames<Tab>
{
    static constexpr ZilEnumName<Tab> Table[] = {{Tab::Ink, "Ink"}, {Tab::Wardrobe, "Wardrobe"}};
};

namespace
{

// Holds one member for each kind of value under test. The defaults double as expected results, so
// changing one means changing the assertions that quote it. The ticks value does not fit in 32
// bits, which would expose a narrowing store.
struct Stored
{
    std::string name = "player";
    std::int32_t coins = 24;
    float ink = 100.0f;
    std::int64_t ticks = -9000000000;
    bool sounds = true;
    platform::Vector2 offset{0.5f, -1.0f};
    platform::Vector3 position{1.0f, 2.0f, 3.0f};
    platform::Quaternion rotation{0.5f, 0.5f, 0.5f, 0.5f};
    platform::Color tint{1.0f, 0.5f, 0.0f, 0.5f};
    Tab tab = Tab::Wardrobe;
    std::vector<std::string> tags{"a", "b"};
    std::vector<float> weights{0.25f, 2.0f};
    std::vector<std::int32_t> counts{1, -2};
    std::chrono::system_clock::time_point firstLaunch = std::chrono::system_clock::now();
    // Stored by the JSON mapping only.
    struct
    {
        std::uint32_t value = 5;
        // Answers -1 for every name, so no layer name is ever resolved in these tests.
        static int NameToLayer(std::string_view) { return -1; }
    } layers;
    std::int32_t jsonOnly = 1;

    // The record type is a template parameter so that one list serves a const record when writing
    // and a mutable one when reading. The attribute type decides who handles a field: the last one
    // carries a JSON attribute and is skipped by the preferences.
    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(PlayerPrefsAttribute{"name"}, aSelf.name);
        aVisitor.Field(PlayerPrefsAttribute{"coins"}, aSelf.coins);
        aVisitor.Field(PlayerPrefsAttribute{"ink"}, aSelf.ink);
        aVisitor.Field(PlayerPrefsAttribute{"ticks"}, aSelf.ticks);
        aVisitor.Field(PlayerPrefsAttribute{"sounds"}, aSelf.sounds);
        aVisitor.Field(PlayerPrefsAttribute{"offset"}, aSelf.offset);
        aVisitor.Field(PlayerPrefsAttribute{"position"}, aSelf.position);
        aVisitor.Field(PlayerPrefsAttribute{"rotation"}, aSelf.rotation);
        aVisitor.Field(PlayerPrefsAttribute{"tint"}, aSelf.tint);
        aVisitor.Field(PlayerPrefsAttribute{"tab"}, aSelf.tab);
        aVisitor.Field(PlayerPrefsAttribute{"tags"}, aSelf.tags);
        aVisitor.Field(PlayerPrefsAttribute{"weights"}, aSelf.weights);
        aVisitor.Field(PlayerPrefsAttribute{"counts"}, aSelf.counts);
        aVisitor.Field(PlayerPrefsAttribute{"firstLaunchDate"}, aSelf.firstLaunch);
        aVisitor.Field(PlayerPrefsAttribute{"layers"}, aSelf.layers);
        aVisitor.Field(JsonFieldAttribute{"jsonOnly"}, aSelf.jsonOnly);
    }
};

class ZilPlayerPrefsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        _store = platform::PreferenceStore::CreateInMemory();
        // The current store is set as a raw pointer while the fixture keeps ownership. TearDown
        // clears that pointer before the fixture, and with it the store, is destroyed.
        platform::PlayerPrefs::SetCurrent(_store.get());
    }
    void TearDown() override { platform::PlayerPrefs::SetCurrent(nullptr); }

    platform::PreferenceStore& Store() { return *_store; }

private:
    std::unique_ptr<platform::PreferenceStore> _store;
};

} // namespace

TEST_F(ZilPlayerPrefsTest, WritesOneEntryPerFieldInItsForm)
{
    const Stored record;
    ZilPlayerPrefs::Serialize(record);
    // The fallback passed to each getter differs from the expected value, so a missing entry
    // cannot pass as a stored one. Numbers that fit an int or a float use those entry types, and a
    // bool becomes the int 1; the other kinds are stored as text.
    EXPECT_EQ(Store().GetString("name", ""), "player");
    EXPECT_EQ(Store().GetInt("coins", 0), 24);
    EXPECT_EQ(Store().GetFloat("ink", 0), 100.0f);
    EXPECT_EQ(Store().GetString("ticks", ""), "-9000000000");
    EXPECT_EQ(Store().GetInt("sounds", 0), 1);
    EXPECT_EQ(Store().GetString("offset", ""), "0.5 -1");
    EXPECT_EQ(Store().GetString("position", ""), "1 2 3");
    EXPECT_EQ(Store().GetString("rotation", ""), "0.5 0.5 0.5 0.5");
    EXPECT_EQ(Store().GetString("tint", ""), "FF8000"); // no alpha; 127.5 goes to the even 128
    EXPECT_EQ(Store().GetString("tab", ""), "Wardrobe");
    EXPECT_EQ(Store().GetString("tags", ""), "a|b");
    EXPECT_EQ(Store().GetString("weights", ""), "0.25 2");
    EXPECT_EQ(Store().GetString("counts", ""), "1 -2");
    // A time point, the layers member and the JSON-only field leave no entry at all, even though
    // the first two carry a preferences attribute.
    EXPECT_FALSE(Store().HasKey("firstLaunchDate"));
    EXPECT_FALSE(Store().HasKey("layers"));
    EXPECT_FALSE(Store().HasKey("jsonOnly"));
}

TEST_F(ZilPlayerPrefsTest, RoundTripAndAbsentKeys)
{
    Stored written;
    written.name = "other";
    written.coins = -3;
    written.sounds = false;
    written.tab = Tab::Ink;
    written.tags = {"x|y", ""};
    ZilPlayerPrefs::Serialize(written);

    Stored read;
    // Cleared so that the tags compared below can come only from the store. They were written as
    // x|y| and split at each bar, which gives x, y and an empty element.
    read.tags.clear();
    // The default is the current time and differs between the two records, so the value has to be
    // remembered to show that reading left it alone.
    const auto constructed = read.firstLaunch;
    ZilPlayerPrefs::Deserialize(read);
    EXPECT_EQ(read.name, "other");
    EXPECT_EQ(read.coins, -3);
    EXPECT_FALSE(read.sounds);
    EXPECT_EQ(read.ticks, -9000000000);
    EXPECT_EQ(read.rotation, written.rotation);
    EXPECT_EQ(read.tint.a, 1.0f); // alpha is not stored
    EXPECT_EQ(read.tab, Tab::Ink);
    EXPECT_EQ(read.tags, (std::vector<std::string>{"x", "y", ""})); // "|" inside an element splits it
    EXPECT_EQ(read.firstLaunch, constructed);

    // A store without the keys leaves every field as it was, except the colour's alpha.
    Store().DeleteAll();
    Stored fresh;
    // 77 differs from the default 24, which separates leaving the field alone from resetting it.
    fresh.coins = 77;
    ZilPlayerPrefs::Deserialize(fresh);
    const Stored defaults;
    EXPECT_EQ(fresh.coins, 77);
    EXPECT_EQ(fresh.name, defaults.name);
    EXPECT_EQ(fresh.ink, defaults.ink);
    EXPECT_EQ(fresh.ticks, defaults.ticks);
    EXPECT_EQ(fresh.sounds, defaults.sounds);
    EXPECT_EQ(fresh.offset, defaults.offset);
    EXPECT_EQ(fresh.position, defaults.position);
    EXPECT_EQ(fresh.rotation, defaults.rotation);
    EXPECT_EQ(fresh.tab, defaults.tab);
    EXPECT_EQ(fresh.tags, defaults.tags);
    EXPECT_EQ(fresh.weights, defaults.weights);
    EXPECT_EQ(fresh.counts, defaults.counts);
    // With no key present the colour still passes through its text form: 0.5 green becomes 80 in
    // hex and returns as 128/255, and the missing alpha returns as 1.
    EXPECT_EQ(fresh.tint, platform::Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
}

TEST_F(ZilPlayerPrefsTest, StoredValuesThatReadOddly)
{
    // The record read from a store holding only what aSet wrote.
    const auto read = [&](auto aSet)
    {
        Store().DeleteAll();
        aSet();
        Stored record;
        ZilPlayerPrefs::Deserialize(record);
        return record;
    };
    // A stored int counts as true only when it is positive: 5 gives true, while -1 and 0 give
    // false, although the default is true.
    EXPECT_TRUE(read([&] { Store().SetInt("sounds", 5); }).sounds);
    EXPECT_FALSE(read([&] { Store().SetInt("sounds", -1); }).sounds);
    EXPECT_FALSE(read([&] { Store().SetInt("sounds", 0); }).sounds);
    // A key that is present but unreadable is not the same as an absent key: the number becomes 0
    // and a short vector becomes zeros, so the default is replaced.
    EXPECT_EQ(read([&] { Store().SetString("ticks", "12x"); }).ticks, 0);
    EXPECT_EQ(read([&] { Store().SetString("offset", "4"); }).offset, platform::Vector2(0, 0));
    EXPECT_EQ(read([&] { Store().SetString("offset", "1,5 2"); }).offset, platform::Vector2(1.5f, 2));
    // Exponents are not read, so 1E-05 counts as 0 while the second part is still used.
    EXPECT_EQ(read([&] { Store().SetString("offset", "1E-05 2"); }).offset, platform::Vector2(0, 2));
    EXPECT_EQ(read([&] { Store().SetString("rotation", "1 2 3"); }).rotation,
              platform::Quaternion(1, 0, 0, 0));
    // An unknown name leaves the default tab in place. A number is accepted too, so the text 0
    // selects Ink.
    EXPECT_EQ(read([&] { Store().SetString("tab", "Shop"); }).tab, Tab::Wardrobe);
    EXPECT_EQ(read([&] { Store().SetString("tab", "0"); }).tab, Tab::Ink);
    EXPECT_EQ(read([&] { Store().SetString("tint", "#12"); }).tint, Stored{}.tint); // unchanged
    // The unreadable middle element becomes 0 and is not dropped, so the elements after it keep
    // their positions.
    EXPECT_EQ(read([&] { Store().SetString("counts", "1 x 3"); }).counts, (std::vector<std::int32_t>{1, 0, 3}));

    // Empty arrays are written as the empty text; number arrays read it back empty, a text array as
    // one empty element.
    Store().DeleteAll();
    Stored empty;
    empty.tags.clear();
    empty.weights.clear();
    empty.counts.clear();
    ZilPlayerPrefs::Serialize(empty);
    // The question mark is the fallback for a missing key, so getting an empty text proves that
    // the entry was written.
    EXPECT_EQ(Store().GetString("tags", "?"), "");
    EXPECT_EQ(Store().GetString("weights", "?"), "");
    Stored back;
    ZilPlayerPrefs::Deserialize(back);
    // The record starts with non-empty arrays, so an empty result shows that the stored empty text
    // replaced them. Splitting an empty text at the bar gives one empty element, hence the
    // different result for the tags.
    EXPECT_TRUE(back.weights.empty());
    EXPECT_TRUE(back.counts.empty());
    EXPECT_EQ(back.tags, std::vector<std::string>{""});
}
