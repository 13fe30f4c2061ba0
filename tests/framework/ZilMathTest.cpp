/*
 * Checks helpers that need no running engine: random draws, scalar and angle maths, frame-rate
 * smoothing, enum names, a sorter, a rectangle and array utilities. The tests call them directly
 * and pin down results at ties, bounds, empty input and bad indices. ZilRandom keeps one generator
 * state between calls, so tests that depend on a particular sequence set the seed first.
 */
#include "framework/ZilAngle.h"
#include "framework/ZilArray.h"
#include "framework/ZilEnum.h"
#include "framework/ZilFpsCounter.h"
#include "framework/ZilMath.h"
#include "framework/ZilRandom.h"
#include "framework/ZilRect.h"
#include "framework/ZilSorter.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

// The values have gaps, so code that took a value for a position in the name table would fail.
enum class Fruit
{
    Apple = 3,
    Pear = 7,
    CyrillicCherry = 9 // its name is spelled with a Cyrillic capital Es, as some game names are
};

// The order of this table is the order in which names and values are listed.
template <> struct ZilEnumNames<Fruit>
{
    static constexpr ZilEnumName<Fruit> Table[] = {
        {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::CyrillicCherry, "Сherry"}};
};

namespace
{

TEST(ZilRandomTest, IntegerRangeRoundsToTheEvenNeighbour)
{
    struct Case
    {
        int Lower, Upper;
        float U;
        int Expected;
    };
    // U includes both ends, so 1.0 must give Upper itself. A tie goes to the even neighbour: 0..1
    // at 0.5 gives 0, while 0.5001 already gives 1.
    const Case cases[] = {
        {0, 1, 0.0f, 0}, {0, 1, 0.5f, 0},  {0, 1, 0.5001f, 1}, {0, 1, 1.0f, 1},   {0, 5, 0.5f, 2}, // 2.5 -> 2
        {0, 7, 0.5f, 4}, /* 3.5 -> 4 */    {3, 3, 0.7f, 3},    {-2, 2, 0.0f, -2}, {-2, 2, 1.0f, 2},
        {10, 20, 0.25f, 12}, /* 2.5 -> 2 */
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ZilRandom::RangeFromUniform(c.Lower, c.Upper, c.U), c.Expected)
            << c.Lower << ".." << c.Upper << " u=" << c.U;
    }
}

TEST(ZilRandomTest, BoundsComeOutAtHalfTheChanceOfInnerValues)
{
    ZilRandom::SetSeed(1234);
    // A result outside 0..2 would show up as a fourth key.
    std::map<int, int> counts;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i)
    {
        ++counts[ZilRandom::Range(0, 2)];
    }
    ASSERT_EQ(counts.size(), 3u);
    // Before rounding, the draw spreads evenly over 0 to 2. Up to 0.5 becomes 0, from there to 1.5
    // becomes 1 and the rest 2, hence shares of 1/4, 1/2 and 1/4. Over 40000 draws the tolerance
    // is at least eight standard deviations.
    EXPECT_NEAR(counts[0] / double(kDraws), 0.25, 0.02);
    EXPECT_NEAR(counts[1] / double(kDraws), 0.50, 0.02);
    EXPECT_NEAR(counts[2] / double(kDraws), 0.25, 0.02);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(ZilRandom::Range(3, 3), 3);
    }
}

TEST(ZilRandomTest, OneSeedRepeatsEveryDraw)
{
    // A round pushes four values in a fixed order, which the stride of 4 and the offsets in the
    // checks below depend on.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 5; ++i)
        {
            values.push_back(ZilRandom::Range(-1.0f, 1.0f));
            values.push_back(static_cast<float>(ZilRandom::Range(0, 100)));
            values.push_back(ZilRandom::Randomness(2.0f));
            values.push_back(ZilRandom::Range(platform::Vector2(5.0f, 6.0f)));
        }
        return values;
    };
    ZilRandom::SetSeed(99);
    const auto first = draw();
    ZilRandom::SetSeed(99);
    EXPECT_EQ(draw(), first);
    for (std::size_t i = 0; i < first.size(); i += 4)
    {
        EXPECT_GE(first[i], -1.0f);
        EXPECT_LE(first[i], 1.0f);
        EXPECT_GE(first[i + 2], -2.0f);
        EXPECT_LE(first[i + 2], 2.0f);
        EXPECT_GE(first[i + 3], 5.0f);
        EXPECT_LE(first[i + 3], 6.0f);
    }
}

TEST(ZilRandomTest, GuidForms)
{
    const std::string guid = ZilRandom::GetGuidDefault();
    ASSERT_EQ(guid.size(), 36u);
    EXPECT_EQ(guid[8], '-');
    // In the 8-4-4-4-12 layout this is the version digit of a random UUID.
    EXPECT_EQ(guid[14], '4');
    EXPECT_NE(guid, ZilRandom::GetGuidDefault());

    const std::string timed = ZilRandom::GetGuid();
    const auto firstDash = timed.find('-');
    const auto secondDash = timed.find('-', firstDash + 1);
    // The substrings below need both dashes. With no dash at all, firstDash + 1 wraps to 0 and the
    // second search fails too, so this one check covers both.
    ASSERT_NE(secondDash, std::string::npos);
    EXPECT_GT(std::stoll(timed.substr(0, firstDash)), 1700000000LL);
    const int a = std::stoi(timed.substr(firstDash + 1, secondDash - firstDash - 1));
    const int b = std::stoi(timed.substr(secondDash + 1));
    EXPECT_TRUE(a >= 0 && a <= 1000000 && b >= 0 && b <= 1000000);
}

TEST(ZilMathTest, ArithmeticEdges)
{
    // The tolerance is inclusive: a difference of exactly 0.5 still counts as equal.
    EXPECT_TRUE(ZilMath::Equal(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(ZilMath::Equal(1.0f, 1.5f, 0.49f));
    EXPECT_FLOAT_EQ(ZilMath::Lerp(2.0f, 4.0f, 1.5f), 5.0f); // not clamped
    EXPECT_FLOAT_EQ(ZilMath::LerpClamped(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(ZilMath::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    EXPECT_FLOAT_EQ(ZilMath::LerpInv(2.0f, 4.0f, 3.0f), 0.5f);
    // The lower bound itself lies outside the range.
    EXPECT_FALSE(ZilMath::InRange(1.0f, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(ZilMath::Closest(1.5f, 1.0f, 2.0f), 2.0f); // a tie goes to the second
    EXPECT_FLOAT_EQ(ZilMath::Limit(-7.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(ZilMath::Distance(platform::Vector2(1, 1), platform::Vector2(4, 5)), 5.0f);
    // The size is fitted into the 200 by 100 box with its proportions kept, and is not enlarged:
    // 100x50 stays, while 100x200 and 400x100 are both halved.
    EXPECT_EQ(ZilMath::Resize(100, 50, 200, 100), platform::Vector2(100, 50));
    EXPECT_EQ(ZilMath::Resize(100, 200, 200, 100), platform::Vector2(50, 100));
    EXPECT_EQ(ZilMath::Resize(400, 100, 200, 100), platform::Vector2(200, 50));
}

TEST(ZilAngleTest, LerpAndNormalize)
{
    // The short way from 170 to -170 is 20 degrees across 180, so halfway is 170 + 10.
    EXPECT_FLOAT_EQ(ZilAngle::LerpDeg(170.0f, -170.0f, 0.5f), 180.0f);
    // The same short way from below ends on -180: Normalize keeps the sign of its argument.
    EXPECT_FLOAT_EQ(ZilAngle::LerpDeg(-170.0f, 170.0f, 0.5f), -180.0f);
    EXPECT_FLOAT_EQ(ZilAngle::LerpDeg(10.0f, 30.0f, 0.5f), 20.0f);
    EXPECT_FLOAT_EQ(ZilAngle::Normalize(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(ZilAngle::Normalize(-190.0f), 170.0f);
    // 540 - 360 is 180, which stays positive and does not flip to -180.
    EXPECT_FLOAT_EQ(ZilAngle::Normalize(540.0f), 180.0f);
    EXPECT_FLOAT_EQ(ZilAngle::AbsDeg(-90.0f), 270.0f);
    // The offset from the centre is (1, 0); a quarter turn makes it (0, 1), giving (1, 2).
    const platform::Vector2 turned = ZilAngle::RotateAroundDeg({2, 1}, {1, 1}, 90.0f);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ZilAngle::BetweenDeg(platform::Vector2(0, 0), platform::Vector2(0, 3)), 90.0f);
}

TEST(ZilFpsCounterTest, SmoothedFromZero)
{
    ZilFpsCounter counter;
    counter.Update(0.02f);
    // The smoothed time starts at 0 and moves a tenth of the way to 0.02, so it is 0.002 seconds:
    // 500 frames per second, or 2.0 ms. It takes many updates to settle at 50.
    EXPECT_NEAR(counter.Fps(), 500.0f, 0.01f);
    EXPECT_EQ(counter.MsStr(), "2.0");
    for (int i = 0; i < 300; ++i)
    {
        counter.Update(0.02f);
    }
    EXPECT_NEAR(counter.Fps(), 50.0f, 0.01f);
    EXPECT_EQ(counter.FpsStr(), "50.0");
}

TEST(ZilEnumTest, NamesValuesAndParsing)
{
    EXPECT_EQ(ZilEnum::GetStringValues<Fruit>(), (std::vector<std::string>{"Apple", "Pear", "Сherry"}));
    EXPECT_EQ(ZilEnum::GetStringValues(ZilEnum::TypeOf<Fruit>()), ZilEnum::GetStringValues<Fruit>());
    EXPECT_EQ(ZilEnum::GetValues<Fruit>(), (std::vector<Fruit>{Fruit::Apple, Fruit::Pear, Fruit::CyrillicCherry}));
    // The second argument is the fallback for an unknown name; without it, as with Plum below,
    // parsing throws.
    EXPECT_EQ(ZilEnum::Parse<Fruit>("Pear", Fruit::Apple), Fruit::Pear);
    EXPECT_EQ(ZilEnum::Parse<Fruit>("Сherry", Fruit::Apple), Fruit::CyrillicCherry);
    EXPECT_EQ(ZilEnum::Parse<Fruit>("Cherry", Fruit::Pear), Fruit::Pear); // Latin C names nothing
    // Matching is case sensitive.
    EXPECT_EQ(ZilEnum::Parse<Fruit>("pear", Fruit::Apple), Fruit::Apple);
    EXPECT_EQ(ZilEnum::Parse<Fruit>("Pear"), Fruit::Pear);
    EXPECT_THROW(ZilEnum::Parse<Fruit>("Plum"), std::invalid_argument);
    ZilRandom::SetSeed(5);
    for (int i = 0; i < 50; ++i)
    {
        const Fruit f = ZilEnum::GetRandomValue<Fruit>();
        // Numbers in the gaps, such as 4 or 8, must not come out.
        EXPECT_TRUE(f == Fruit::Apple || f == Fruit::Pear || f == Fruit::CyrillicCherry);
    }
}

TEST(ZilSorterTest, SortOrderAndMembership)
{
    ZilSorter<std::string> sorter;
    sorter.Add("b", 2.0f);
    sorter.Add("a", 1.0f);
    sorter.Add("c", 3.0f);
    // 1 puts the largest index first, -1 the smallest.
    sorter.Sort(1);
    EXPECT_EQ(sorter.GetAt(0), "c");
    EXPECT_EQ(sorter.GetAt(2), "a");
    sorter.Sort(-1);
    EXPECT_EQ(sorter.GetAt(0), "a");
    EXPECT_EQ(sorter.GetAt(2), "c");
    // Position 0 holds a after the last sort, so its index goes from 1 to 10 and the next sort
    // moves it to the end.
    sorter.SetIndex(0, 10.0f);
    sorter.Sort(-1);
    EXPECT_EQ(sorter[2].userData, "a");
    EXPECT_TRUE(sorter.Remove("b"));
    EXPECT_FALSE(sorter.Contains("b"));
    EXPECT_EQ(sorter.Count(), 2);
}

TEST(ZilRectTest, CachedEdgesFollowSetters)
{
    ZilRect rect(1, 2, 3, 4);
    // The far corner is (1 + 3, 2 + 4).
    EXPECT_TRUE(rect.IsInside(4, 6));  // edges included
    EXPECT_FALSE(rect.IsInside(4.1f, 6));
    rect.SetWidth(10);
    // The right edge must be worked out again from the new width: 1 + 10.
    EXPECT_FLOAT_EQ(rect.right(), 11.0f);
    EXPECT_TRUE(rect.IsInside(platform::Vector2(10, 2)));
}

TEST(ZilArrayTest, PopsAndSwapsNeverFail)
{
    std::vector<int> values;
    // An empty vector yields a default value, 0 for int.
    EXPECT_EQ(ZilArray::PopFirst(values), 0);
    EXPECT_EQ(ZilArray::PopRandom(values), 0);
    ZilArray::Add(values, 4);
    ZilArray::Add(values, 5);
    ZilArray::Add(values, 6);
    EXPECT_EQ(ZilArray::FindIndex(values, [](int v) { return v == 6; }), 2);
    // Index 7 is out of range, so nothing is removed.
    EXPECT_EQ(ZilArray::Pop(values, 7), 0);
    // Index 3 is one past the end, so the swap leaves the order as it was.
    ZilArray::Swap(values, 0, 3);
    EXPECT_EQ(values, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(ZilArray::PopLast(values), 6);
    ZilArray::RemoveAt(values, 0);
    EXPECT_EQ(values, (std::vector<int>{5}));
}

} // namespace
