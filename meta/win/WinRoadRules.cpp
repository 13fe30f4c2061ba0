/*
 * Turns configuration values and the number of the level just won into the choices made after a
 * win: which popups appear, how long auto-next waits, and how a reward is parsed, shown and paid.
 * The functions keep no state, so callers may ask them in any order.
 */
#include "meta/win/WinRoadRules.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace WinRoadRules
{

namespace
{
std::optional<int> ParseInt(std::string_view aText)
{
    if (aText.empty())
        return std::nullopt;
    int value = 0;
    const char* begin = aText.data();
    const char* end = aText.data() + aText.size();
    if (*begin == '+')
        ++begin;
    // from_chars accepts a minus but not a plus, hence the skip above. Requiring ptr to reach end
    // rejects "13x", and ec reports overflow.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<RewardRange> ParseReward(std::string_view aText)
{
    std::string compact;
    for (char c : aText)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            compact += c;
    const auto dash = compact.find('-', 1); // a leading "-" would be a sign, not the joint
    if (dash == std::string::npos)
        return std::nullopt;
    // For "-3-5" the dash found is at index 2, which gives -3 and 5.
    const auto min = ParseInt(std::string_view(compact).substr(0, dash));
    const auto max = ParseInt(std::string_view(compact).substr(dash + 1));
    // Refusing the largest int keeps max + 1 representable.
    if (!min || !max || *min > *max || *max == std::numeric_limits<int>::max())
        return std::nullopt;
    return RewardRange{*min, *max};
}

bool ShowCrossPromo(int aShowCrossPromo, int aCrossInterval, int aLevelNumber)
{
    const int s = aShowCrossPromo;
    const int k = std::abs(aCrossInterval);
    if (s <= 0 || aLevelNumber < s)
        return false;
    // Handled apart because % 0 is undefined. With s = 5 and k = 3 the levels are 5, 8, 11.
    if (k == 0)
        return aLevelNumber == s;
    return (aLevelNumber - s) % k == 0;
}

float AutoNextDelay(bool aCrossPromoShown, bool aChallengeLayout, float aNextLevelDelay)
{
    if (aCrossPromoShown)
        return 18.0f;
    return aChallengeLayout ? 999.0f : aNextLevelDelay;
}

bool OfferRateUs(int aLevelNumber, int aRateLevelNumber, int aCountRateUsShowed, bool aTriedThisRun, bool aHideUi)
{
    return aLevelNumber == aRateLevelNumber && aCountRateUsShowed <= 1 && !aTriedThisRun && !aHideUi;
}

bool ShowChest(int aShowShopButton, int aShowChestPopup, int aIntervalChestPopup, bool aHatLeft, int aLevelNumber)
{
    const int s = aShowChestPopup;
    if (aShowShopButton <= 0 || s <= 0 || !aHatLeft || aLevelNumber < s)
        return false;
    const int k = std::abs(aIntervalChestPopup);
    return k == 0 ? aLevelNumber == s : (aLevelNumber - s) % k == 0;
}

std::string RewardText(float aValue)
{
    if (!std::isfinite(aValue))
        return "0";
    char buffer[32];
    // Seven significant digits without trailing zeros; the exponent form of large values also fits
    // the buffer.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(aValue));
    return buffer;
}

int PaidCoins(float aValue)
{
    if (!std::isfinite(aValue) || aValue <= 0.0f)
        return 0;
    // The int limit rounds up to 2147483648 as a float, so >= stops every value the cast below
    // could not hold.
    if (aValue >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(aValue);
}

} // namespace WinRoadRules
