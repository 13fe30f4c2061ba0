// InterPlaceTo: the interstitial placements and their fixed texts, which every interstitial request passes
// to IAdsService and which reach the mediation SDK and the ad analytics as the placement.
//
//     Flintbox::Ads().ShowInterstitial(InterPlaceTo::String(InterPlace::LevelFail), onDone);
//
// String of a value outside the table gives "" (no placement).
#pragma once

#include "shell/stats/PlaceText.h"

#include <array>
#include <cstdint>
#include <string>

enum class InterPlace : int32_t
{
    LevelBetween = 0,
    LevelFail = 1,
    LevelRestart = 2,
    ChallengeLevelBetween = 3,
    ChallengeLevelRestart = 4,
};

class InterPlaceTo
{
public:
    static constexpr std::array<const char*, 5> Table = {
        "inter_level_between", "inter_level_fail", "inter_level_restart", "inter_challenge_level_between",
        "inter_challenge_level_restart"};

    static std::string String(int aPlace) { return PlaceText(Table, aPlace); }
    static std::string String(InterPlace aPlace) { return String(static_cast<int>(aPlace)); }
};
