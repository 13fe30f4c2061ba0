/*
 * Pins down the edge cases of the small helpers for lists, colours, strings, vectors, rectangles,
 * transforms and components. Most cases pass plain values and compare results, often from a table
 * of inputs. The property path test walks a tree of Settings objects and counts the failure
 * reports through a console installed for its duration. The component and transform tests set up a
 * HeadlessWorld before they create game objects, and component copying depends on both the world's
 * registry and the field list each component visits.
 */
#include "HeadlessWorld.h"

#include "framework/ColorExtension.h"
#include "framework/ComponentExtension.h"
#include "framework/ListExtension.h"
#include "framework/RectExtension.h"
#include "framework/StringExtension.h"
#include "framework/TransformExtension.h"
#include "framework/Vector2Extension.h"
#include "framework/Vector3Extension.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldVisitor.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace
{

using platform::Color;
using platform::Color32;
using platform::Rect;

TEST(ListExtensionTest, PopsOnEmptyAndSingleLists)
{
    std::vector<std::string> list;
    // Taking from an empty list returns a default element, an empty string here and 0 for numbers,
    // and does not throw.
    EXPECT_EQ(ListExtension::PopFirst(list), "");
    EXPECT_TRUE(list.empty());
    list.push_back("only");
    EXPECT_EQ(ListExtension::PopFirst(list), "only");
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(ListExtension::PopLast(list), "");
    EXPECT_EQ(ListExtension::First(list), "");
    EXPECT_EQ(ListExtension::GetRandom(list), "");

    std::deque<int> queue{1, 2, 3};
    EXPECT_EQ(ListExtension::PopFirst(queue), 1);
    // The queue is now {2, 3}, so -1 and 2 both lie outside it: they return 0 and remove nothing.
    // Index 1 then takes the 3, which leaves 2 as the last element.
    EXPECT_EQ(ListExtension::Pop(queue, -1), 0);
    EXPECT_EQ(ListExtension::Pop(queue, 2), 0);
    EXPECT_EQ(ListExtension::Pop(queue, 1), 3);
    EXPECT_EQ(ListExtension::Last(queue), 2);
}

TEST(ListExtensionTest, ShuffleOfShortListsDrawsNothingAndSwapRefusesBadIndexes)
{
    // Reads the first value after seed 7, then seeds again. If either shuffle below drew a number,
    // the next value would no longer match.
    ZilRandom::SetSeed(7);
    const float expectedNext = ZilRandom::Value();
    ZilRandom::SetSeed(7);
    std::vector<int> empty;
    std::vector<int> one{9};
    ListExtension::Shuffle(empty);
    ListExtension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(ZilRandom::Value(), expectedNext);

    std::vector<int> list{1, 2, 3};
    ListExtension::Swap(list, 1, 1);
    // With three elements, -1 and 3 are just outside at either end; the list must come through
    // unchanged.
    ListExtension::Swap(list, -1, 0);
    ListExtension::Swap(list, 0, 3);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    ListExtension::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));

    std::vector<int> many{1, 2, 3, 4, 5, 6};
    ListExtension::Shuffle(many);
    // The shuffled order is random, so only the content is checked: after sorting, each element
    // must be there exactly once.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(ColorExtensionTest, HexTextFormsRoundTrip)
{
    const Color orange(1.0f, 0.5f, 0.0f, 1.0f);
    // 0.5 becomes 127.5 and rounds to 128, which is 80 in hex.
    EXPECT_EQ(ColorExtension::ToHex(orange, false), "FF8000");
    EXPECT_EQ(ColorExtension::ToHex(orange, true), "FF8000FF");
    EXPECT_EQ(ColorExtension::ToColor("FF8000"), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(ColorExtension::ToColor("FF8000FF"), (Color32{255, 128, 0, 255}));
    // Channels are clamped before conversion: -1 gives 00 and 2 gives FF. 0.25 is 63.75, which
    // rounds to 64, or 40 in hex.
    EXPECT_EQ(ColorExtension::ToHex(Color(-1.0f, 2.0f, 0.25f, 0.0f), true), "00FF4000");
    EXPECT_EQ(ColorExtension::ToHex(Color32{1, 171, 16, 32}, true), "01AB1020");

    struct Case
    {
        const char* Text;
        Color32 Expected;
    };
    // Hash sign and 0x may come in either order. In the form with numbers, three parts are too few
    // and give all zeros, a fifth is ignored, and an unreadable part counts as 255. A double space
    // makes an empty part, so "0.5 0.5  0.5" has four and its blue is 255.
    const Case cases[] = {
        {"#ff8000", {255, 128, 0, 255}},   {"0x#FF800080", {255, 128, 0, 128}}, {"#0xFF8000", {255, 128, 0, 255}},
        {"# F80 00", {15, 128, 0, 255}},   {"1 0.5 0 1", {255, 128, 0, 255}},   {"1 0.5 x 1", {255, 128, 255, 255}},
        {"1 0.5 0", {0, 0, 0, 0}},         {"2 -1 0.5 1 9", {255, 0, 128, 255}}, {"0.5 0.5  0.5", {128, 128, 255, 128}},
        // Colour texts saved with a device's decimal comma read the same as with a point.
        {"1 0,5 0 0,25", {255, 128, 0, 64}}, {"0,5 1,0 0,0 1", {128, 255, 0, 255}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ColorExtension::ToColor(c.Text), c.Expected) << c.Text;
    }
    // A Color32 round trip keeps every byte.
    for (int value : {0, 1, 127, 128, 254, 255})
    {
        const auto byte = static_cast<unsigned char>(value);
        // Alpha gets the same value as the other channels, so a round trip that lost it would come
        // back as 255 and fail.
        const Color32 bytes{byte, byte, byte, byte};
        EXPECT_EQ(ColorExtension::ToColor(ColorExtension::ToHex(bytes, true)), bytes);
    }
}

// Too few digits, letters outside hex and nothing after the hash sign all throw, whereas an
// unreadable part in the number form is replaced.
TEST(ColorExtensionTest, BrokenHexTextsThrow)
{
    EXPECT_THROW(ColorExtension::ToColor("#FF80"), std::invalid_argument);
    EXPECT_THROW(ColorExtension::ToColor("#GG8000"), std::invalid_argument);
    EXPECT_THROW(ColorExtension::ToColor("#"), std::invalid_argument);
}

TEST(ColorExtensionTest, ByteConversionRoundsHalvesToEven)
{
    EXPECT_EQ(ColorExtension::ToByte(127.5f / 255.0f), 128);
    // 127.5 lies halfway between 127 and 128, and 128 is the even one.
    EXPECT_EQ(ColorExtension::ToByte(0.5f), 128); // 127.5
    // NaN has no nearest byte and gives 0.
    EXPECT_EQ(ColorExtension::ToByte(std::nanf("")), 0);
}

TEST(ColorExtensionTest, BrightnessAndSaturation)
{
    // Alpha is not carried over from the input: 0.3 goes in, and without a third argument the
    // result has 1.
    const Color darker = ColorExtension::ChangeBrightness(Color(1.0f, 0.5f, 0.0f, 0.3f), 0.5f);
    EXPECT_NEAR(darker.r, 0.5f, 1e-5f);
    EXPECT_NEAR(darker.g, 0.25f, 1e-5f);
    EXPECT_NEAR(darker.b, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(darker.a, 1.0f);
    // Four times 0.5 would be 2, so brightness stops at 1 and the channels keep their ratio: green
    // ends at 0.5. Clamping each channel separately would have made it 1.
    const Color brighter = ColorExtension::ChangeBrightness(Color(0.5f, 0.25f, 0.0f), 4.0f, 0.2f);
    EXPECT_NEAR(brighter.r, 1.0f, 1e-5f);
    EXPECT_NEAR(brighter.g, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(brighter.a, 0.2f);
    // Without saturation all channels take the value of the largest one, so this orange turns
    // white and not a middle grey.
    const Color grey = ColorExtension::ChangeSaturation(Color(1.0f, 0.5f, 0.0f), 0.0f);
    EXPECT_NEAR(grey.r, 1.0f, 1e-5f);
    EXPECT_NEAR(grey.g, 1.0f, 1e-5f);
    EXPECT_NEAR(grey.b, 1.0f, 1e-5f);
}

TEST(StringExtensionTest, HexToColorForms)
{
    // In the short form each digit is doubled, so 8 becomes 88 hex, which is 136.
    const Color shortForm = StringExtension::HexToColor("#f80");
    EXPECT_FLOAT_EQ(shortForm.r, 1.0f);
    EXPECT_FLOAT_EQ(shortForm.g, 136.0f / 255.0f);
    EXPECT_FLOAT_EQ(shortForm.a, 1.0f);
    // A fourth digit is alpha. This form is accepted here, while ColorExtension::ToColor throws on
    // four digits.
    EXPECT_FLOAT_EQ(StringExtension::HexToColor("f808").a, 136.0f / 255.0f);
    EXPECT_FLOAT_EQ(StringExtension::HexToColor("FF800080").a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(StringExtension::HexToColor("FF8000").a, 1.0f);
    EXPECT_THROW(StringExtension::HexToColor("#f8"), std::invalid_argument);
    EXPECT_THROW(StringExtension::HexToColor("zz8000"), std::invalid_argument);
    EXPECT_THROW(StringExtension::HexToInt('g'), std::invalid_argument);
    EXPECT_EQ(StringExtension::HexToInt('B'), 11);
}

TEST(StringExtensionTest, TextRules)
{
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty("  "));
    // The second argument makes text of nothing but spaces count as empty.
    EXPECT_TRUE(StringExtension::IsNullOrEmpty("  ", true));

    EXPECT_EQ(StringExtension::Nicify(""), "");
    EXPECT_EQ(StringExtension::Nicify("x"), "X");
    // A new word starts at a capital and at the first digit of a number, and an underscore turns
    // into a space. Only the first letter of the whole text is raised, so the x stays small.
    EXPECT_EQ(StringExtension::Nicify("myValue_x2"), "My Value x 2");
    // Capitals in a row are split one by one, while the digits of a number stay together, as in
    // "Level 12 Done".
    EXPECT_EQ(StringExtension::Nicify("ABC"), "A B C");
    EXPECT_EQ(StringExtension::Nicify("level12Done"), "Level 12 Done");

    // The default is for empty text only. Text that can't be read gives 0, and that includes a
    // minus sign, a second point or a leading space.
    EXPECT_FLOAT_EQ(StringExtension::ToFloat("", 7.0f), 7.0f);
    EXPECT_FLOAT_EQ(StringExtension::ToFloat("2.5", 7.0f), 2.5f);
    EXPECT_FLOAT_EQ(StringExtension::ToFloat("-2.5", 7.0f), 0.0f);
    EXPECT_FLOAT_EQ(StringExtension::ToFloat("1.2.3", 7.0f), 0.0f);
    EXPECT_FLOAT_EQ(StringExtension::ToFloat(" 1", 7.0f), 0.0f);

    // A forward slash wins even when a backslash comes later: the result is 3, not 5. Backslashes
    // count only if there is no forward slash, and -1 means neither was found.
    EXPECT_EQ(StringExtension::LastIndexOfAnySlash("a\\b/c\\d"), 3);
    EXPECT_EQ(StringExtension::LastIndexOfAnySlash("a\\b"), 1);
    EXPECT_EQ(StringExtension::LastIndexOfAnySlash("ab"), -1);
}

TEST(StringExtensionTest, PathPieces)
{
    struct Case
    {
        const char* In;
        const char* Parent;
        const char* Name;
    };
    // A slash at the end is not taken as the separator: "a/b/c/" has the parent "a/b/", with its
    // slash, and the name "c". With no other slash to cut at, the parent is the input itself. The
    // name loses just its last extension, so "file.tar.gz" becomes "file.tar".
    const Case cases[] = {
        {"a/b/c", "a/b", "c"},        {"a/b/c/", "a/b/", "c"}, {"a/b/c.txt", "a/b", "c"},
        {"a\\b\\c", "a\\b", "c"},     {"abc", "abc", "abc"},    {"a", "a", "a"},
        {"a/b/", "a/", "b"},          {"b/", "b/", "b"},        {"file.tar.gz", "file.tar.gz", "file.tar"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(StringExtension::Parent(c.In), c.Parent) << c.In;
        EXPECT_EQ(StringExtension::FileOrDirectoryName(c.In), c.Name) << c.In;
    }
}

// One node of the tree that property paths are evaluated on. Volume and Child are offered as
// properties and name as a field, so a path to name resolves only if fields are tried too.
class Settings : public ZilPropertySource
{
public:
    bool TryGetProperty(std::string_view aName, std::any& aOut) const override
    {
        if (aName == "Volume")
        {
            aOut = 0.75f;
            return true;
        }
        if (aName == "Child")
        {
            // std::any matches on the exact stored type, so the pointer is stored as the base type
            // and not as a Settings pointer. A null Child still returns true: the member exists,
            // and its value is none.
            aOut = static_cast<const ZilPropertySource*>(Child);
            return true;
        }
        return false;
    }
    bool TryGetField(std::string_view aName, std::any& aOut) const override
    {
        if (aName == "name")
        {
            aOut = std::string("main");
            return true;
        }
        return false;
    }
    // Not owned; the node it points to has to outlive the evaluation.
    const Settings* Child = nullptr;
};

// Keeps written lines, which is where failed evaluations show up, and drops assertions and pauses.
class CapturingConsole final : public ZilLogConsole
{
public:
    void Write(Kind, std::string_view aLine, ZilLogContext) override { Lines.emplace_back(aLine); }
    void Assert(std::string_view, ZilLogContext) override {}
    void Pause() override {}
    std::vector<std::string> Lines;
};

TEST(StringExtensionTest, EvalAsPropertyAlongPaths)
{
    CapturingConsole console;
    A::SetConsole(&console);
    Settings child;
    Settings root;
    root.Child = &child;

    EXPECT_FLOAT_EQ(StringExtension::EvalAsProperty<float>("Volume", &root), 0.75f);
    EXPECT_EQ(StringExtension::EvalAsProperty<std::string>("Child.name", &root), "main");
    EXPECT_TRUE(console.Lines.empty());

    // None in the middle of the path, a missing member and a wrong type each fail with one report.
    child.Child = nullptr;
    // The first Child is found, but the second is null, so there is nothing to read name from.
    EXPECT_EQ(StringExtension::EvalAsProperty<std::string>("Child.Child.name", &root), "");
    EXPECT_EQ(StringExtension::EvalAsProperty<int>("Missing", &root), 0);
    // Volume holds a float and is not converted. Since 0.75 cut to an int would be 0 as well, the
    // report count below is what proves the mismatch was noticed.
    EXPECT_EQ(StringExtension::EvalAsProperty<int>("Volume", &root), 0);
    EXPECT_EQ(console.Lines.size(), 3u);
    // A final value of none is the default without a report.
    EXPECT_EQ(StringExtension::EvalAsProperty<int>("Child.Child", &root), 0);
    EXPECT_EQ(console.Lines.size(), 3u);

    // Registers a type for paths that start from no object. Its name contains a dot itself, so
    // "Game.Config.Speed" has to be split before the last part. The second callback may be null.
    StringExtension::RegisterType("Game.Config", {[](std::string_view aName, std::any& aOut) {
                                                      if (aName != "Speed")
                                                          return false;
                                                      aOut = 3;
                                                      return true;
                                                  },
                                                  nullptr});
    EXPECT_EQ(StringExtension::EvalAsProperty<int>("Game.Config.Speed", nullptr), 3);
    console.Lines.clear();
    EXPECT_EQ(StringExtension::EvalAsProperty<int>("No.Such.Type", nullptr), 0);
    ASSERT_EQ(console.Lines.size(), 1u);
    // The report names everything before the last dot as the type that was not found.
    EXPECT_NE(console.Lines[0].find("EvalAsProperty error (Type No.Such could not be found in any of the domain "
                                    "assemblies)\n"),
              std::string::npos);
    EXPECT_NE(console.Lines[0].find("StringExtension"), std::string::npos);
    // The last argument turns reporting off: the default still comes back, and the count stays at
    // 1.
    EXPECT_EQ(StringExtension::EvalAsProperty<int>("No.Such.Type", nullptr, false), 0);
    EXPECT_EQ(console.Lines.size(), 1u);
    // The registered type and the console pointer outlive this test unless removed, and console is
    // a local that is about to be destroyed.
    StringExtension::UnregisterType("Game.Config");
    A::SetConsole(nullptr);
}

TEST(VectorExtensionTest, RoundingAndAngles)
{
    // Fractions are dropped towards zero: -1.5 becomes -1, not -2.
    EXPECT_EQ(Vector2Extension::Floor({-1.5f, 2.7f}), platform::Vector2(-1.0f, 2.0f));
    // Halves go to the even neighbour, so 2.5 becomes 2 and -1.5 becomes -2.
    EXPECT_EQ(Vector2Extension::Round({2.5f, -1.5f}), platform::Vector2(2.0f, -2.0f));
    EXPECT_EQ(Vector2Extension::SetY({1, 2}, 5), platform::Vector2(1, 5));
    EXPECT_EQ(Vector3Extension::SetZ({1, 2, 3}, 5), platform::Vector3(1, 2, 5));

    EXPECT_FLOAT_EQ(Vector3Extension::AngleY({0, 1, 0}, {1, 0, 0}), 90.0f);
    // Length plays no part in the angle, hence the -3.
    EXPECT_FLOAT_EQ(Vector3Extension::AngleY({1, 0, 0}, {0, -3, 0}), 90.0f);
    // The form with one vector ignores y and is signed: (1, 5, 0) gives 90 and (-1, 0, 0) gives
    // -90.
    EXPECT_NEAR(Vector3Extension::AngleY({1, 5, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3Extension::AngleY({-1, 0, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3Extension::AngleY({0, 0, 1}, {0, 0, -1}), 180.0f, 1e-3f);

    const platform::Vector3 turned =
        Vector3Extension::RotateAroundPivot({2, 0, 0}, {1, 0, 0}, platform::Vector3(0.0f, 90.0f, 0.0f));
    // The point lies (1, 0, 0) from the pivot. A turn of 90 degrees about y makes that (0, 0, -1),
    // and adding the pivot back gives (1, 0, -1).
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, -1.0f, 1e-5f);
}

TEST(RectExtensionTest, IntersectionAndInclusion)
{
    const Rect a(0, 0, 10, 10);
    // Starts out non-zero, so the checks can see that a failed intersection resets it.
    Rect out(5, 5, 5, 5);
    EXPECT_FALSE(RectExtension::Intersects(a, Rect(10, 0, 5, 5), out)); // touching along an edge
    EXPECT_EQ(out, Rect(0, 0, 0, 0));
    EXPECT_FALSE(RectExtension::Intersects(a, Rect(9.9995f, 0, 5, 5), out)); // thinner than 0.001
    EXPECT_EQ(out, Rect(0, 0, 0, 0));
    // The second rectangle spans 8 to 13 across and -2 to 3 in y; what it shares with a is 8 to 10
    // and 0 to 3.
    EXPECT_TRUE(RectExtension::Intersects(a, Rect(8, -2, 5, 5), out));
    EXPECT_EQ(out, Rect(8, 0, 2, 3));

    // With true, a rectangle does not include its equal, but one that shares edges and is smaller
    // still counts as inside.
    EXPECT_FALSE(RectExtension::Includes(a, a, true));
    EXPECT_TRUE(RectExtension::Includes(a, Rect(0, 0, 9, 10), true));
    EXPECT_TRUE(RectExtension::Includes(a, a, false));
    EXPECT_FALSE(RectExtension::Includes(a, Rect(10, 10, 1, 1), false));

    // The smallest rectangle around both: x from -5 to 10 and y from 0 to 22.
    EXPECT_EQ(RectExtension::Add(a, Rect(-5, 2, 3, 20)), Rect(-5, 0, 15, 22));
    // The margin applies to each side, so the size changes by twice as much: 10 grows to 12 here,
    // and contracting by 1 and 2 gives 8 by 6.
    EXPECT_EQ(RectExtension::Expand(a, 1), Rect(-1, -1, 12, 12));
    EXPECT_EQ(RectExtension::Contract(a, 1, 2), Rect(1, 2, 8, 6));
    EXPECT_EQ(RectExtension::Fit(Rect(1, 1, 4, 2), 8, 8, true), Rect(1, 1, 4, 2));
    // False allows enlarging: the factor is the smaller of 8/4 and 8/2, so 4 by 2 becomes 8 by 4
    // at the same corner. With true, a rectangle that already fits is left alone.
    EXPECT_EQ(RectExtension::Fit(Rect(1, 1, 4, 2), 8, 8, false), Rect(1, 1, 8, 4));
    EXPECT_EQ(RectExtension::SetCenter(Rect(0, 0, 4, 2), 10, 10), Rect(8, 9, 4, 2));
    // The right edge stays at 10: what x gains, the width loses.
    EXPECT_EQ(RectExtension::ShiftXAndResize(a, 2), Rect(2, 0, 8, 10));
}

} // namespace

namespace
{

// A plain struct with a field list of its own, there to check that copying reaches into nested
// values.
struct CopyLimits
{
    float low = 0.0f;
    float high = 1.0f;
    void VisitFields(platform::FieldVisitor& aVisitor)
    {
        aVisitor.Field("low", low);
        aVisitor.Field("high", high);
    }
};

class CopiedPart : public platform::Component
{
public:
    float speed = 1.0f;
    std::string label;
    std::vector<int> steps;
    CopyLimits limits;
    platform::Ref<platform::GameObject> target;
    int workingState = 0; // not in the field list

    // This list decides what a copy carries over. A member left out of it, such as workingState,
    // keeps its default in the copy.
    void VisitFields(platform::FieldVisitor& aVisitor) override
    {
        aVisitor.Field("speed", speed);
        aVisitor.Field("label", label);
        aVisitor.Field("steps", steps);
        aVisitor.Field("limits", limits);
        aVisitor.Field("target", target);
    }
};

// Never registered, so that the test can ask for a copy of a type the registry can't create.
class UnlistedPart : public platform::Component
{
};

} // namespace

TEST(ComponentExtensionTest, CopyToCopiesTheFieldListIntoANewOrTheExistingComponent)
{
    HeadlessWorld world;
    // Registration is what lets CopyTo create a new CopiedPart on the target.
    world.registry.Register<CopiedPart>("CopiedPart");

    platform::GameObject* source = platform::GameObject::Create("Source");
    platform::GameObject* other = platform::GameObject::Create("Other");
    auto* original = source->AddComponent<CopiedPart>();
    original->speed = 2.5f;
    original->label = "fan";
    original->steps = {3, 1, 4};
    original->limits = {-1.0f, 5.0f};
    original->target = platform::Ref<platform::GameObject>(other);
    original->workingState = 7;

    platform::GameObject* to = platform::GameObject::Create("To");
    auto* existing = to->AddComponent<CopiedPart>();
    // Longer than the original's three steps, so leftovers from an element-by-element copy would
    // show.
    existing->steps = {9, 9, 9, 9, 9};

    // AddIfMissing fills the component the target already has; the list shrinks to the original's.
    EXPECT_EQ(ComponentExtension::CopyTo(*original, *to, ComponentExtension::CopyMode::AddIfMissing, false), existing);
    EXPECT_FLOAT_EQ(existing->speed, 2.5f);
    EXPECT_EQ(existing->label, "fan");
    EXPECT_EQ(existing->steps, (std::vector<int>{3, 1, 4}));
    EXPECT_FLOAT_EQ(existing->limits.low, -1.0f);
    EXPECT_FLOAT_EQ(existing->limits.high, 5.0f);
    // The copy refers to the same object as the original; the target itself is not duplicated.
    EXPECT_EQ(existing->target.Get(), other);
    // The original has 7 here, so 0 shows that only listed fields were copied.
    EXPECT_EQ(existing->workingState, 0);

    // Add always makes a second one; removing the original destroys it.
    CopiedPart* added = ComponentExtension::CopyTo(*original, *to, ComponentExtension::CopyMode::Add, true);
    ASSERT_NE(added, nullptr);
    // The target already had a CopiedPart, and this mode must not reuse it.
    EXPECT_NE(added, existing);
    EXPECT_EQ(added->steps, (std::vector<int>{3, 1, 4}));
    EXPECT_FALSE(original->IsAlive());

    // A type the registry does not know cannot be created.
    auto* unlisted = source->AddComponent<UnlistedPart>();
    EXPECT_EQ(ComponentExtension::CopyTo(*unlisted, *to, ComponentExtension::CopyMode::Add, false), nullptr);
}

TEST(TransformExtensionTest, EachSetterReplacesOnlyItsOwnComponent)
{
    using platform::Vector3;
    // The setter is held as a function pointer, so one loop can run all the rows. Both expected
    // vectors are local values, even for the setters that work in world space.
    struct Case
    {
        const char* name;
        void (*set)(platform::Transform&, float);
        Vector3 expectedPosition;
        Vector3 expectedScale;
    };
    // The parent is offset by (10, 20, 30), so world and local setters land on different numbers.
    const Case cases[] = {
        {"SetX", &TransformExtension::SetX, {-10, 2, 3}, {4, 5, 6}},
        {"SetY", &TransformExtension::SetY, {1, -20, 3}, {4, 5, 6}},
        {"SetZ", &TransformExtension::SetZ, {1, 2, -30}, {4, 5, 6}},
        {"SetLocalX", &TransformExtension::SetLocalX, {0, 2, 3}, {4, 5, 6}},
        {"SetLocalY", &TransformExtension::SetLocalY, {1, 0, 3}, {4, 5, 6}},
        {"SetLocalZ", &TransformExtension::SetLocalZ, {1, 2, 0}, {4, 5, 6}},
        {"SetLocalScale", &TransformExtension::SetLocalScale, {1, 2, 3}, {0, 0, 0}},
        {"SetLocalScaleX", &TransformExtension::SetLocalScaleX, {1, 2, 3}, {0, 5, 6}},
        {"SetLocalScaleY", &TransformExtension::SetLocalScaleY, {1, 2, 3}, {4, 0, 6}},
        {"SetLocalScaleZ", &TransformExtension::SetLocalScaleZ, {1, 2, 3}, {4, 5, 0}},
    };
    HeadlessWorld world;
    platform::GameObject* parent = platform::GameObject::Create("Parent");
    // The parent gets an offset but no rotation or scale, so a world x of 0 is a local x of -10,
    // while SetLocalX gives 0.
    parent->transform().SetLocalPosition(Vector3(10, 20, 30));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh child, so the change made by one setter can't hide in the next
        // row's result.
        platform::GameObject* child = platform::GameObject::Create("Child");
        platform::Transform& transform = child->transform();
        transform.SetParent(&parent->transform());
        // Set after parenting, so the starting values are relative to the parent. They all differ
        // and none is 0, so a setter that touched the wrong component would be noticed.
        transform.SetLocalPosition(Vector3(1, 2, 3));
        transform.SetLocalScale(Vector3(4, 5, 6));
        c.set(transform, 0.0f);
        const Vector3 local = transform.localPosition();
        EXPECT_FLOAT_EQ(local.x, c.expectedPosition.x);
        EXPECT_FLOAT_EQ(local.y, c.expectedPosition.y);
        EXPECT_FLOAT_EQ(local.z, c.expectedPosition.z);
        const Vector3 scale = transform.localScale();
        EXPECT_FLOAT_EQ(scale.x, c.expectedScale.x);
        EXPECT_FLOAT_EQ(scale.y, c.expectedScale.y);
        EXPECT_FLOAT_EQ(scale.z, c.expectedScale.z);
    }
}
