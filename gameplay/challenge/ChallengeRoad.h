// ChallengeRoad: the way out of a challenge level, shared by its HUD's close button, its win and fail
// screens and a challenge scene begun without a record: the hub popup on the extra levels' tab (Special
// when the remote ShowSpecialLevels is above 0, else Challenge), and when it closes the transition covers
// the screen and the player's saved standard level loads. A hub without that tab closes at once (one
// warning), so the road always ends on the standard level.
#pragma once

#include <functional>
#include <string_view>

class ChallengeRoad
{
public:
    ChallengeRoad() = delete;

    // "Special" or "Challenge", by the remote switch.
    static std::string_view ExtraLevelsTab();
    // Opens the hub on ExtraLevelsTab; aOnClose runs first when it closes, then ReturnToStandardLevel.
    static void OpenHubThenReturn(std::function<void()> aOnClose = {}, bool aWithProgress = false,
                                  std::function<void()> aLoaded = {});
    // Transition, then the standard level of the saved levelIndex; aLoaded runs once it has loaded.
    static void ReturnToStandardLevel(std::function<void()> aLoaded = {}, bool aWithProgress = false);
};
