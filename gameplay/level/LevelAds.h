// The ads a level shows around its play: the banner at the start and the in-level ad places.
#pragma once

class LevelAds
{
public:
    LevelAds() = delete;

    // Once the kit is ready, unless the boot's data hides ads.
    static void ShowBanner();
    // The in-level ad places are on from the configured level number on.
    static void SwitchInLevelPlaces(int aLevelNumber);
};
