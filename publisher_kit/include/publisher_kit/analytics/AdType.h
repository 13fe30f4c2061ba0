// Shared value types of the event catalogue: the ad format and a level's progress.
#pragma once

#include <cstdint>
#include <string>

enum class AdType : int32_t
{
    Banner = 1,
    Interstitial = 2,
    Rewarded = 3,
    MRec = 4,
};

struct AdTypeExtensions
{
    // "banner", "interstitial", "rewarded", "mrec"; any other value gives an empty text.
    static std::string AsStatValue(AdType aType);
};

// The enumeration name ("Banner", ...), for console lines; empty for a value outside the enumeration.
const char* ToString(AdType aType);

struct LevelProgress
{
    float durationSec = 0.0f;
    int32_t moveCount = 0;
};
