// The win road's decision tables: reward text, cross-promotion and auto-Next, rate-us, chest, "Wow".
#include "meta/win/ReachLevelProgress.h"
#include "meta/win/WinRoadRules.h"

#include <publisher_kit/InGameAdPlaces.h>

#include <gtest/gtest.h>

namespace
{

// A reward text is two whole numbers joined by one dash, with spaces allowed and equal bounds
// accepted. Reversed bounds, a missing or third number, letters, fractions and empty text yield no
// range, which leaves the fallback to the caller.
TEST(WinRoadRules, RewardRangeParsing)
{
    struct Row
    {
        const char* text;
        bool ok;
        int min;
        int max;
    };
    const Row rows[] = {
        {"13-15", true, 13, 15},  {" 13 - 15 ", true, 13, 15}, {"7-7", true, 7, 7}, {"0-3", true, 0, 3},
        {"15-13", false, 0, 0},   {"13", false, 0, 0},         {"a-b", false, 0, 0}, {"", false, 0, 0},
        {"13-15-17", false, 0, 0}, {"1.5-3", false, 0, 0},
    };
    for (const Row& row : rows)
    {
        const auto range = WinRoadRules::ParseReward(row.text);
        // Must be an ASSERT: it ends the test on a mismatch, before the bounds are read from an
        // optional that could be empty.
        ASSERT_EQ(range.has_value(), row.ok) << row.text;
        if (row.ok)
        {
            EXPECT_EQ(range->min, row.min) << row.text;
            EXPECT_EQ(range->max, row.max) << row.text;
        }
    }
}

// Runs three decisions on the same row, because the cross-promotion result feeds the other two:
// the delay and the ad place.
TEST(WinRoadRules, CrossPromotionAndAutoNextTable)
{
    struct Row
    {
        int show;
        int interval;
        int level;
        bool challenge;
        bool cross;
        float delay;
        bool adPlace; // with ShowAdinmoInWin 2
    };
    // The panel shows at the start level and then at each interval after it. With start 2 and
    // interval -2, level 4 is two steps on and matches, while level 5 falls between.
    const Row rows[] = {
        // the defaults (1, 1): every win from level 1 shows the panel and goes on after 18 s
        {1, 1, 1, false, true, 18.0f, false},
        {1, 1, 7, true, true, 18.0f, false},
        // interval 0 with start 3: only level 3
        {3, 0, 2, false, false, 20.0f, true},
        {3, 0, 3, false, true, 18.0f, false},
        {3, 0, 6, false, false, 20.0f, true},
        // a negative interval acts as its absolute value
        {2, -2, 4, false, true, 18.0f, false},
        {2, -2, 5, false, false, 20.0f, true},
        // switched off: the challenge layout waits for the player
        {0, 1, 5, true, false, 999.0f, true},
        {0, 1, 1, false, false, 20.0f, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "show " << row.show << " interval " << row.interval << " level " << row.level);
        const bool cross = WinRoadRules::ShowCrossPromo(row.show, row.interval, row.level);
        EXPECT_EQ(cross, row.cross);
        // Cross-promotion comes first with 18 s, even over the challenge layout; the challenge
        // layout follows with 999 s; the configured 20 s applies when neither holds.
        EXPECT_FLOAT_EQ(WinRoadRules::AutoNextDelay(cross, row.challenge, 20.0f), row.delay);
        FlintboxConfig config;
        // The ad place opens from level 2 and yields to the panel. So the last row, level 1
        // without cross-promotion, still has none.
        config.ShowAdinmoInWin = 2;
        EXPECT_EQ(IsInWinAdPlaceActive(row.level, cross, config), row.adPlace);
    }
}

// The arguments are the level won, the level for the offer, the saved count, whether this process
// has offered already, and whether captions are hidden. Each refusal below changes one of them
// from the accepted first case.
TEST(WinRoadRules, RateUsOnlyAtItsLevelOncePerRunUntilRated)
{
    EXPECT_TRUE(WinRoadRules::OfferRateUs(2, 2, 0, false, false));
    EXPECT_TRUE(WinRoadRules::OfferRateUs(2, 2, 1, false, false)) << "closed without stars once: once more";
    EXPECT_FALSE(WinRoadRules::OfferRateUs(2, 2, 2, false, false)) << "rated (or offered twice)";
    EXPECT_FALSE(WinRoadRules::OfferRateUs(2, 2, 0, true, false)) << "once per process";
    EXPECT_FALSE(WinRoadRules::OfferRateUs(3, 2, 0, false, false));
    EXPECT_FALSE(WinRoadRules::OfferRateUs(2, 2, 0, false, true)) << "captions hidden";
}

TEST(WinRoadRules, ChestAfterLevelsFiveEightEleven)
{
    std::vector<int> chests;
    // Start 5 and step 3 give 5, 8 and 11; levels below the start give nothing.
    for (int n = 1; n <= 12; ++n)
        if (WinRoadRules::ShowChest(1, 5, 3, true, n))
            chests.push_back(n);
    EXPECT_EQ(chests, (std::vector<int>{5, 8, 11}));
    EXPECT_FALSE(WinRoadRules::ShowChest(0, 5, 3, true, 5)) << "no shop button";
    EXPECT_FALSE(WinRoadRules::ShowChest(1, 5, 3, false, 5)) << "no hat left";
    // Interval 0 means the start level alone: 5 gets the chest and 8 doesn't. It also has to be
    // handled apart, since a remainder by zero is undefined.
    EXPECT_TRUE(WinRoadRules::ShowChest(1, 5, 0, true, 5));
    EXPECT_FALSE(WinRoadRules::ShowChest(1, 5, 0, true, 8));
}

TEST(WinRoadRules, RewardTextAndPayment)
{
    EXPECT_EQ(WinRoadRules::RewardText(13.0f * 1.5f), "19.5");
    // Payment cuts the fraction off and doesn't round, so 19.5 becomes 19 although the text shows
    // the half.
    EXPECT_EQ(WinRoadRules::PaidCoins(13.0f * 1.5f), 19);
    EXPECT_EQ(WinRoadRules::RewardText(15.0f), "15");
    // A negative reward pays nothing, so a win can't take coins away.
    EXPECT_EQ(WinRoadRules::PaidCoins(-3.0f), 0);
    // Converting NaN to an int is undefined in C++, so it has to be caught before the cast.
    EXPECT_EQ(WinRoadRules::PaidCoins(std::numeric_limits<float>::quiet_NaN()), 0);
    // The sound comes at level 1 and every third level after it.
    std::vector<int> wow;
    for (int n = 1; n <= 8; ++n)
        if (WinRoadRules::PlayWow(n))
            wow.push_back(n);
    EXPECT_EQ(wow, (std::vector<int>{1, 4, 7}));
}

TEST(WinRoadRules, FreeInkRowShowsTheBlockThatHoldsTheLevel)
{
    std::vector<int> numbers;
    for (int i = 0; i < 5; ++i)
        numbers.push_back(ReachLevelProgress::IconNumber(10, 5, i));
    // The last level of a block still belongs to that block: with blocks of 5, level 10 gives 6 to
    // 10, and level 11 opens the next one. Dividing the level itself by 5, without first taking
    // off 1, would push level 10 into the following block.
    EXPECT_EQ(numbers, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(ReachLevelProgress::IconNumber(11, 5, 0), 11);
    EXPECT_EQ(ReachLevelProgress::IconNumber(3, 5, 2), 3);
}

} // namespace
