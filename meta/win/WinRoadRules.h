// The win road's decisions as plain functions of the configuration and the level number, so the screens
// and their tests share one statement of each rule. n is the 1-based number of the level just won.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace WinRoadRules
{

struct RewardRange
{
    int min = 13;
    int max = 15;
};

// "13-15" with blanks anywhere: two decimal integers joined by the first "-". Empty when the text is not
// that form (or min > max); callers fall back to 13-15 with one logged error.
std::optional<RewardRange> ParseReward(std::string_view aText);

// Shown when s > 0, n >= s and (n - s) is a multiple of |k|; k = 0 shows it only at n = s.
bool ShowCrossPromo(int aShowCrossPromo, int aCrossInterval, int aLevelNumber);

// Auto-Next: 18 s with the cross-promotion panel; otherwise NextLevelDelay in the base layout and 999 s in
// the challenge layout.
float AutoNextDelay(bool aCrossPromoShown, bool aChallengeLayout, float aNextLevelDelay);

// The rate-us popup: only at RateLevelNumber, while offered fewer than two times (a star sets the count to
// 2), once per process, and not with the captions hidden.
bool OfferRateUs(int aLevelNumber, int aRateLevelNumber, int aCountRateUsShowed, bool aTriedThisRun, bool aHideUi);

// The chest popup after the win: the shop button on, ShowChestPopup s > 0, a hat still to win, n >= s and
// (n - s) a multiple of IntervalChestPopup (0: only at n = s).
bool ShowChest(int aShowShopButton, int aShowChestPopup, int aIntervalChestPopup, bool aHatLeft, int aLevelNumber);

// The "Wow" after levels 1, 4, 7, ...
inline bool PlayWow(int aLevelNumber) { return aLevelNumber >= 1 && (aLevelNumber - 1) % 3 == 0; }

// A reward as the claim button shows it: the float's plain text (19.5, 26, 13.25).
std::string RewardText(float aValue);

// Coins paid for a reward: truncated towards zero, never negative.
int PaidCoins(float aValue);

} // namespace WinRoadRules
