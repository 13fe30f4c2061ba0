// The level's partners among the screens above it (the meta-game's win screen and level banner): the
// game's start-up (or a test) fills these in. An empty link is a missing partner: LevelPartners logs one
// warning for it and takes the default written beside it, so the level road always goes on.
#pragma once

#include <functional>

struct LevelScreenLinks
{
    // Each returns whether the screen was there to do it.
    // Opens the win screen. Default: the next level (the saved levelIndex) is loaded at once.
    std::function<bool()> ShowWinScreen;
    // The win screen's own way to the next level (development key N). Default: the level manager.
    std::function<bool()> LoadNextLevel;
    // The level-start banner. Default: none shown.
    std::function<bool()> ShowBanner;
    std::function<bool()> HideBanner;

    static LevelScreenLinks& Current();
};
