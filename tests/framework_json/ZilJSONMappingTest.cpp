/*
 * Checks how records turn into JSON and back through their VisitMembers templates, which hand a
 * visitor each member together with an attribute carrying its key. One list per record thus
 * settles both the keys and their order in the text. Layer masks and enumerations are written by
 * name, the first through lookup functions that the fixture installs and removes around each test,
 * the second through tables specialised per type. The tests fix the exact text, the round trip,
 * and what happens to missing, misspelled or duplicate entries.
 */
#include <framework/ZilJSON.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace
{

// The numbers matter as well as the names, since a JSON number is accepted in place of a name: 4
// reads as Passed.
enum class Mode
{
    Close = 1,
    Open = 2,
    Passed = 4,
};

enum class Item
{
    GreenDraw = 14,
    СylinderHat = 20, // the first letter is the Cyrillic capital Es
};

} // namespace

// The anonymous namespace is closed above because a specialisation must be declared in a scope
// that encloses the primary template. It must also come before the first use of the mapping with
// this type.
template <> struct ZilEnumNames<Mode>
{
    static constexpr ZilEnumName<Mode> Table[] = {{Mode::Close, "Close"}, {Mode::Open, "Open"}, {Mode::Passed, "Passed"}};
};

template <> struct ZilEnumNames<Item>
{
    // The escape spells the Cyrillic letter by code point, so it cannot be mistaken for a Latin C.
    // In UTF-8 it is the two bytes D0 A1, which a test below looks for.
    static constexpr ZilEnumName<Item> Table[] = {{Item::GreenDraw, "GreenDraw"},
                                                  {Item::СylinderHat, "\u0421ylinderHat"}};
};

namespace
{

// Shaped like the physics layer mask, over a small name table of its own.
struct TestLayerMask
{
    // One bit per layer: layer 8 is 1 << 8.
    std::uint32_t value = 0;

    // Returns a reference to the one shared table so that the fixture can fill it. Slots without a
    // name hold empty views, and stored names must point at text that outlives the table's use, as
    // string literals do.
    static std::array<std::string_view, 32>& Names()
    {
        static std::array<std::string_view, 32> names{};
        return names;
    }
    // The empty name is refused because it would otherwise match the first unnamed slot, for
    // example layer 1 under this fixture. An unknown name gives -1.
    static int NameToLayer(std::string_view aName)
    {
        for (int layer = 0; layer < 32; ++layer)
        {
            if (!aName.empty() && Names()[static_cast<std::size_t>(layer)] == aName)
            {
                return layer;
            }
        }
        return -1;
    }
    // A layer outside 0 to 31 gives an empty view, the same answer as a layer without a name.
    static std::string_view LayerToName(int aLayer)
    {
        return aLayer >= 0 && aLayer < 32 ? Names()[static_cast<std::size_t>(aLayer)] : std::string_view();
    }
};

// Several defaults are deliberately not empty, such as "default", 7 and "kept". That lets a test
// tell a member that was left alone from one that was overwritten with an empty value.
struct Everything
{
    std::string text = "default";
    std::int32_t number = 7;
    float ratio = 0.0f;
    bool flag = false;
    platform::Vector2 point{0, 0};
    platform::Vector3 position{0, 0, 0};
    // The constructor takes w first, so this is the identity rotation.
    platform::Quaternion rotation{1, 0, 0, 0};
    platform::Color tint{0, 0, 0, 0};
    Mode mode = Mode::Close;
    TestLayerMask layers;
    std::vector<float> weights;
    std::vector<std::int32_t> counts;
    // Kinds the JSON mapping leaves alone.
    std::int64_t big = 5;
    std::vector<std::string> names{"kept"};
    std::chrono::system_clock::time_point when{};
    int unmarked = 3;

    // TSelf is deduced, so the same list serves a const record being written and a mutable one
    // being read.
    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(JsonFieldAttribute{"text"}, aSelf.text);
        aVisitor.Field(JsonFieldAttribute{"number"}, aSelf.number);
        aVisitor.Field(JsonFieldAttribute{"ratio"}, aSelf.ratio);
        aVisitor.Field(JsonFieldAttribute{"flag"}, aSelf.flag);
        aVisitor.Field(JsonFieldAttribute{"point"}, aSelf.point);
        aVisitor.Field(JsonFieldAttribute{"position"}, aSelf.position);
        aVisitor.Field(JsonFieldAttribute{"rotation"}, aSelf.rotation);
        aVisitor.Field(JsonFieldAttribute{"tint"}, aSelf.tint);
        aVisitor.Field(JsonFieldAttribute{"mode"}, aSelf.mode);
        aVisitor.Field(JsonFieldAttribute{"layers"}, aSelf.layers);
        aVisitor.Field(JsonFieldAttribute{"weights"}, aSelf.weights);
        aVisitor.Field(JsonFieldAttribute{"counts"}, aSelf.counts);
        aVisitor.Field(JsonFieldAttribute{"big"}, aSelf.big);
        aVisitor.Field(JsonFieldAttribute{"names"}, aSelf.names);
        aVisitor.Field(JsonFieldAttribute{"when"}, aSelf.when);
        // Carries a different attribute, so the JSON mapping passes over it and the member keeps
        // its 3.
        aVisitor.Field(PlayerPrefsAttribute{"prefsOnly"}, aSelf.unmarked);
    }
};

struct PurchaserRecord
{
    Item PurchaseId = Item::GreenDraw;
    bool HasSelected = false;
    bool HasBought = false;

    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(JsonFieldAttribute{"PurchaseId"}, aSelf.PurchaseId);
        aVisitor.Field(JsonFieldAttribute{"HasSelected"}, aSelf.HasSelected);
        aVisitor.Field(JsonFieldAttribute{"HasBought"}, aSelf.HasBought);
    }
};

struct LevelRecord
{
    std::int32_t LevelIndex = 0;
    Mode LevelMode = Mode::Close;

    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(JsonFieldAttribute{"LevelIndex"}, aSelf.LevelIndex);
        aVisitor.Field(JsonFieldAttribute{"LevelMode"}, aSelf.LevelMode);
    }
};

struct DerivedRecord : LevelRecord
{
    std::string SceneName;

    // Passing aSelf on as it is instantiates the base's list with the derived type, and the base
    // members are visited before SceneName.
    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        LevelRecord::VisitMembers(aSelf, aVisitor);
        aVisitor.Field(JsonFieldAttribute{"SceneName"}, aSelf.SceneName);
    }
};

// The repeated key stands on both sides of "o", so the output shows which value wins and also
// which position it takes.
struct SameKeyTwice
{
    std::int32_t first = 1;
    std::int32_t other = 2;
    std::int32_t second = 3;

    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(JsonFieldAttribute{"k"}, aSelf.first);
        aVisitor.Field(JsonFieldAttribute{"o"}, aSelf.other);
        aVisitor.Field(JsonFieldAttribute{"k"}, aSelf.second);
    }
};

class ZilJSONMapping : public testing::Test
{
protected:
    // The table is static, so it is emptied before being filled. Only layers 0, 8 and 9 get names,
    // which leaves the others free to test unnamed layers.
    void SetUp() override
    {
        TestLayerMask::Names() = {};
        TestLayerMask::Names()[0] = "Default";
        TestLayerMask::Names()[8] = "Line";
        TestLayerMask::Names()[9] = "Egg";
        ZilLayerMask::SetLayerNames({&TestLayerMask::NameToLayer, &TestLayerMask::LayerToName});
    }
    // The installed lookup functions are shared by the whole process, so they are taken out again
    // and do not leak into later tests.
    void TearDown() override { ZilLayerMask::SetLayerNames({}); }
};

} // namespace

TEST_F(ZilJSONMapping, RoundTripKeepsEverySupportedField)
{
    Everything record;
    record.text = "line \"one\"\nline two";
    record.number = -42;
    record.ratio = 0.5f;
    record.flag = true;
    record.point = {1.5f, -2.0f};
    record.position = {0.25f, 3.0f, -7.5f};
    record.rotation = platform::Quaternion(0.5f, 0.5f, -0.5f, 0.5f);
    record.tint = {1.0f, 0.0f, 0.2f, 0.6f};
    record.mode = Mode::Passed;
    record.layers.value = (1u << 8) | (1u << 9) | (1u << 20); // layer 20 has no name: left out
    record.weights = {0.1f, -2.5f};
    record.counts = {-1, 0, 2147483647};
    record.big = 99;
    record.names = {"changed"};

    const std::string text = ZilJSON::Serialize(record)->ToString();
    // Floats and booleans are written as quoted text, integers bare. The rotation is written x y z
    // w although it is constructed w first. The tint is red, green, blue, alpha in hex: 0.2 * 255
    // = 51 = 33 and 0.6 * 255 = 153 = 99. The members big, names, when and unmarked do not appear
    // at all.
    EXPECT_EQ(text, R"({ "text": "line \"one\"\nline two", "number": -42, "ratio": "0.5", "flag": "True", )"
                    R"("point": "1.5 -2", "position": "0.25 3 -7.5", "rotation": "0.5 -0.5 0.5 0.5", )"
                    R"("tint": "FF003399", "mode": "Passed", "layers": [ "Line", "Egg" ], "weights": [ "0.1", "-2.5" ], )"
                    R"("counts": [ -1, 0, 2147483647 ] })");

    Everything back;
    ZilJSON::Deserialize(ZilJSON::Parse(text), back);
    EXPECT_EQ(back.text, record.text);
    EXPECT_EQ(back.number, -42);
    EXPECT_EQ(back.ratio, 0.5f);
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(back.point, record.point);
    EXPECT_EQ(back.position, record.position);
    EXPECT_EQ(back.rotation, record.rotation);
    // Each colour channel is stored as one byte, so 0.2 comes back as 51/255 and is compared with
    // a tolerance.
    EXPECT_NEAR(back.tint.b, 51.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(back.tint.a, 153.0f / 255.0f, 1e-6f);
    EXPECT_EQ(back.mode, Mode::Passed);
    // Bit 20 is lost on the way, because a mask is stored only as layer names and that layer has
    // none.
    EXPECT_EQ(back.layers.value, (1u << 8) | (1u << 9));
    EXPECT_EQ(back.weights, record.weights);
    EXPECT_EQ(back.counts, record.counts);
    // The record held 99, but the value was never written, so the new object keeps its own
    // default.
    EXPECT_EQ(back.big, 5);
    EXPECT_EQ(back.names, std::vector<std::string>{"kept"});
    EXPECT_EQ(back.unmarked, 3);
}

TEST_F(ZilJSONMapping, TheRecordsTextForms)
{
    PurchaserRecord item;
    item.HasSelected = true;
    item.HasBought = true;
    EXPECT_EQ(ZilJSON::Serialize(item)->ToString(),
              R"({ "PurchaseId": "GreenDraw", "HasSelected": "True", "HasBought": "True" })");

    LevelRecord level;
    level.LevelIndex = 3;
    level.LevelMode = Mode::Open;
    EXPECT_EQ(ZilJSON::Serialize(level)->ToString(), R"({ "LevelIndex": 3, "LevelMode": "Open" })");

    // A name spelled with the Cyrillic capital Es is written and read as spelled.
    item.PurchaseId = Item::СylinderHat;
    const std::string text = ZilJSON::Serialize(item)->ToString();
    // The hex escape ends before the y, which is not a hex digit, so the literal holds exactly the
    // two bytes of the letter.
    EXPECT_NE(text.find("\"\xD0\xA1ylinderHat\""), std::string::npos) << text;
    PurchaserRecord back;
    ZilJSON::Deserialize(ZilJSON::Parse(text), back);
    EXPECT_EQ(back.PurchaseId, Item::СylinderHat);

    // Inherited fields come first, through the base's list.
    DerivedRecord derived;
    derived.SceneName = "Level_01";
    EXPECT_EQ(ZilJSON::Serialize(derived)->ToString(),
              R"({ "LevelIndex": 0, "LevelMode": "Close", "SceneName": "Level_01" })");
}

TEST_F(ZilJSONMapping, MissingAndOddEntries)
{
    Everything record;
    record.mode = Mode::Open;
    record.weights = {1.0f};
    const auto data = ZilJSON::Parse(R"({ "number": 5, "flag": "true" })");
    // The parsed tree is altered by this call, so it can no longer tell which keys the text really
    // had.
    ZilJSON::Deserialize(data, record);
    EXPECT_EQ(record.text, "");        // the empty value, not the constructor's default
    EXPECT_EQ(record.number, 5);
    EXPECT_TRUE(record.flag);          // lower-case true reads as true
    EXPECT_EQ(record.ratio, 0.0f);
    // A missing rotation reads as the identity and not as four zeros.
    EXPECT_EQ(record.rotation, platform::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(record.tint, platform::Color::clear());
    EXPECT_EQ(record.mode, Mode::Open); // an enumeration keeps its value
    EXPECT_TRUE(record.weights.empty());
    // Reading left the empty entries behind.
    EXPECT_TRUE(data->AsObject()->ContainsKey("text"));
    EXPECT_EQ(data->Item("weights")->ToString(), "[  ]");

    // Starts from Open, which is neither the default Close nor the Passed in the texts, so an
    // unchanged result is recognisable.
    const auto apply = [](const char* aText)
    {
        LevelRecord level;
        level.LevelMode = Mode::Open;
        ZilJSON::Deserialize(ZilJSON::Parse(aText), level);
        return level.LevelMode;
    };
    EXPECT_EQ(apply(R"({ "LevelMode": "Skiped" })"), Mode::Open); // no longer a name
    EXPECT_EQ(apply(R"({ "LevelMode": "passed" })"), Mode::Open); // names are case-sensitive
    EXPECT_EQ(apply(R"({ "LevelMode": 4 })"), Mode::Passed);      // a number is accepted
    EXPECT_EQ(apply(R"({ "LevelMode": "Passed" })"), Mode::Passed);

    // A float written with a decimal comma (older saves) reads the same.
    Everything comma;
    // Since a comma can be the decimal mark, the components of a vector are separated by spaces
    // alone: "1,5 2" is 1.5 and 2.
    ZilJSON::Deserialize(ZilJSON::Parse(R"({ "ratio": "0,5", "point": "1,5 2" })"), comma);
    EXPECT_EQ(comma.ratio, 0.5f);
    EXPECT_EQ(comma.point, platform::Vector2(1.5f, 2.0f));

    // A text with no brackets parses to null, and a leaf has no entries: the record stays as it was.
    LevelRecord untouched;
    untouched.LevelIndex = 9;
    ZilJSON::Deserialize(ZilJSON::Parse("garbage"), untouched);
    ZilJSON::Deserialize(std::make_shared<ZilJSONData>("5"), untouched);
    EXPECT_EQ(untouched.LevelIndex, 9);

    // A layer name that is no layer lands on bit 31.
    Everything mask;
    // The lookup returns -1 for "Nothing", and the low five bits of -1 are 31. The unknown name
    // therefore sets a bit of its own beside 1 << 9 for "Egg".
    ZilJSON::Deserialize(ZilJSON::Parse(R"({ "layers": [ "Egg", "Nothing" ] })"), mask);
    EXPECT_EQ(mask.layers.value, (1u << 9) | (1u << 31));
}

TEST_F(ZilJSONMapping, SameKeyTwiceTheLaterWinsInTheFirstPlace)
{
    // The first visit writes k as 1 and the third replaces it with 3 without moving it behind "o".
    EXPECT_EQ(ZilJSON::Serialize(SameKeyTwice{})->ToString(), R"({ "k": 3, "o": 2 })");
}
