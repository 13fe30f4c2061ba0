/*
 * Pins down how numbers, colours and vectors turn into text and back, using tables of inputs with
 * exact results. Formatting and parsing are deliberately not mirror images: the writer emits
 * exponents for very large and small floats, while the reader turns such text into 0. Vector and
 * colour texts are built from the same number rules, so changing float handling affects them too.
 * One test changes the number format of the whole process and has to restore it before it ends.
 */
#include <framework/ZilValueText.h>

#include <gtest/gtest.h>

#include <framework/ZilJSON.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

TEST(ZilValueText, FloatTexts)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Floats keep seven significant digits, so 1234567.8 rounds to 1234568. The plain form covers
    // 0.0001 and 9999999, while 0.00001 and 10000000 switch to an exponent of at least two digits.
    const Case cases[] = {
        {0.5f, "0.5"},       {-12.25f, "-12.25"},    {0.1f, "0.1"},           {1.0f / 3.0f, "0.3333333"},
        {1234567.8f, "1234568"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"},    {10000000.0f, "1E+07"},
        {9999999.0f, "9999999"}, {0.0f, "0"},         {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"}, {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ZilValueText::FloatToText(c.value), c.text);
    }
    EXPECT_EQ(ZilValueText::DoubleToText(0.1234567891), "0.1234567891");
    // Doubles keep fifteen significant digits.
    EXPECT_EQ(ZilValueText::DoubleToText(1.0 / 3.0), "0.333333333333333");
}

namespace
{
// A decimal comma and "." grouping, as on many devices.
struct CommaNumbers : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds the byte value 3, not the character, and asks for groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

// Saves travel between devices: whatever number format the process runs with, texts come out in the
// "C" form and texts in the comma form still read.
TEST(ZilValueText, NumberTextsIgnoreTheProcessNumberFormat)
{
    // The new locale takes ownership of the facet, so nothing here deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    // The C library has a number format of its own, so it is switched as well. setlocale returns
    // null for a locale that is not installed; the first one available is used, and with none of
    // them the C format simply stays as it was.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    {
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
        {
            break;
        }
    }
    EXPECT_EQ(ZilValueText::FloatToText(0.5f), "0.5");
    EXPECT_EQ(ZilValueText::DoubleToText(-1234.5), "-1234.5");
    EXPECT_EQ(ZilValueText::IntToText(-1234567), "-1234567");
    EXPECT_EQ(ZilValueText::Vec3ToStr({0.5f, -1.25f, 1000.0f}), "0.5 -1.25 1000");
    auto record = std::make_shared<ZilJSONObject>();
    record->Item("ratio")->AsFloat(0.5f);
    record->Item("score")->AsInt(12345);
    EXPECT_EQ(record->ToString(), R"({ "ratio": "0.5", "score": 12345 })");
    EXPECT_FLOAT_EQ(ZilValueText::ParseFloat("0,5"), 0.5f);
    EXPECT_EQ(ZilValueText::StrToVec2("0,5 -1,25"), (platform::Vector2{0.5f, -1.25f}));
    // Both settings belong to the process and would otherwise reach tests that run later. The
    // checks above are non-fatal, so a failed one still gets here.
    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previous);
}

TEST(ZilValueText, ParseFloat)
{
    struct Case
    {
        const char* text;
        float expected;
    };
    // A comma is taken as a decimal point, so 1,234.5 has two points and gives 0. A minus may
    // stand before or after the digits, but not both, and a currency sign is skipped. Text that
    // does not fit these rules gives 0 and no error, so callers cannot tell it from a real zero.
    const Case cases[] = {
        {"0.5", 0.5f},   {"0,5", 0.5f},   {" 2.25 ", 2.25f}, {"-3", -3.0f},   {"3-", -3.0f},    {"+4", 4.0f},
        {"$5", 5.0f},    {"5.", 5.0f},    {".5", 0.5f},      {"-.5", -0.5f},  {"1E-05", 0.0f},  {"1e3", 0.0f},
        {"1.2.3", 0.0f}, {"1,234.5", 0.0f}, {"abc", 0.0f},   {"", 0.0f},      {"-", 0.0f},      {"--1", 0.0f},
        {"-1-", 0.0f},   {"1 2", 0.0f},   {"1e400", 0.0f},   {"Infinity", std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ZilValueText::ParseFloat(c.text), c.expected) << c.text;
    }
    // NaN is not equal to itself, so it cannot be a row in the table above.
    EXPECT_TRUE(std::isnan(ZilValueText::ParseFloat("NaN")));
    EXPECT_EQ(ZilValueText::ParseDouble("0,1234567891"), 0.1234567891);
    // Every float text reads back as the same float when it has no exponent.
    for (const float value : {0.5f, -12.25f, 1234567.0f, 0.001f})
    {
        EXPECT_EQ(ZilValueText::ParseFloat(ZilValueText::FloatToText(value)), value);
    }
}

TEST(ZilValueText, Integers)
{
    // Written as a subtraction because 2147483648 does not fit in an int before the minus is
    // applied. Unlike ParseFloat, the integer parsers report failure with an empty optional, so 0
    // stays a valid result.
    EXPECT_EQ(ZilValueText::ParseInt(" -2147483648 "), -2147483647 - 1);
    EXPECT_EQ(ZilValueText::ParseInt("2147483648"), std::nullopt);
    EXPECT_EQ(ZilValueText::ParseInt("1.0"), std::nullopt);
    EXPECT_EQ(ZilValueText::ParseInt("-"), std::nullopt);
    EXPECT_EQ(ZilValueText::ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ZilValueText::ParseInt64("9223372036854775808"), std::nullopt);
}

TEST(ZilValueText, ColourTexts)
{
    // Halves go to the even neighbour: 127.5 gives 128.
    EXPECT_EQ(ZilValueText::ColorToHex({1.0f, 0.5f, 0.0f, 0.5f}, false), "FF8000");
    EXPECT_EQ(ZilValueText::ColorToHex({1.0f, 0.5f, 0.0f, 0.5f}, true), "FF800080");
    // Channels are clamped before scaling: 2.0 gives FF, -1.0 gives 00, and NaN also counts as 00.
    EXPECT_EQ(ZilValueText::ColorToHex({2.0f, -1.0f, std::nanf(""), 1.0f}, true), "FF0000FF");

    struct Case
    {
        const char* text;
        // An empty optional means that the text was rejected, which is a different outcome from
        // transparent black.
        std::optional<platform::Color32> expected;
    };
    using C = platform::Color32;
    // A leading # commits the text to the hex form, where failure gives no colour; other text that
    // is not hex falls back to floats, where failure gives transparent black. In "#F F F F" the
    // first three pairs are F and a space, each 15, and the single F left over is not enough for
    // alpha, which stays 255.
    const Case cases[] = {
        {"FF8000", C{255, 128, 0, 255}},
        {"ff800080", C{255, 128, 0, 128}},
        {"#FF8000", C{255, 128, 0, 255}},
        {"#0xFF800080", C{255, 128, 0, 128}},
        {"#FF80001", C{255, 128, 0, 255}},       // seven digits: no alpha
        {"#F F F F", C{15, 15, 15, 255}},        // white space around a digit pair is allowed
        {"#FF80", std::nullopt},                 // too short
        {"#GG8000", std::nullopt},               // a pair that does not read
        {"1 0.5 0 1", C{255, 128, 0, 255}},      // four floats
        {"1 0,5 0 1", C{255, 128, 0, 255}},      // a decimal comma reads as a point
        {"1 x 0 1", C{255, 255, 0, 255}},        // a part that does not read counts as 1
        {"1 1 1", C{0, 0, 0, 0}},                // too few parts: transparent black
        {"", C{0, 0, 0, 0}},
        {"FF800", C{0, 0, 0, 0}},                // five digits and no "#": the float form
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ZilValueText::HexToColor32(c.text), c.expected) << c.text;
    }
}

TEST(ZilValueText, VectorTexts)
{
    EXPECT_EQ(ZilValueText::Vec2ToStr({1.5f, -2.0f}), "1.5 -2");
    EXPECT_EQ(ZilValueText::StrToVec2("3"), platform::Vector2(0, 0));
    // Parts beyond the needed number are ignored, here the 9.
    EXPECT_EQ(ZilValueText::StrToVec2("1,5 2 9"), platform::Vector2(1.5f, 2.0f));
    // Two spaces enclose an empty part, which reads as 0 and takes the place of y; the 2 becomes
    // an unused third part.
    EXPECT_EQ(ZilValueText::StrToVec2("1  2"), platform::Vector2(1.0f, 0.0f)); // empty parts are kept
    EXPECT_EQ(ZilValueText::StrToVec3("1E-05 1 2"), platform::Vector3(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(ZilValueText::StrToQuat("1 2 3"), platform::Quaternion(1, 0, 0, 0));
    // The text order is x, y, z, w while the constructor takes w first, so the last part, 4, moves
    // to the front. Too few parts give the identity rotation.
    EXPECT_EQ(ZilValueText::StrToQuat("1 2 3 4"), platform::Quaternion(4, 1, 2, 3));
}
