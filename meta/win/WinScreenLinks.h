// The win screen's partners that live in other screens or in the level: the game's start-up (or a test)
// fills these in. Each one left empty is a missing partner: the win screen logs one warning for it and
// takes the safe default written beside it, so the road to the next level always goes on.
#pragma once

#include <functional>

struct WinScreenLinks
{
    // Covers the screen (the transition) and runs aOnCovered once it is covered. Default: at once.
    std::function<void(std::function<void()> aOnCovered)> ShowTransition;
    // Uncovers the screen. Default: nothing.
    std::function<void()> HideTransition;
    // Loads the standard level of this game index (with the scene its record keeps) and runs aOnLoaded
    // once it is in. Default: a logged error; the screen stays, ready to leave again.
    std::function<void(int aLevelIndex, std::function<void()> aOnLoaded)> LoadLevelWithProgress;
    // Opens the rate-us popup; aOnNext gets the stars chosen (0: closed without rating). Default: skipped.
    std::function<void(std::function<void(int aStars)> aOnNext)> ShowRateUs;
    // Opens the store's in-app review. Default: nothing.
    std::function<void()> ShowReviewDialog;
    // The level's win effect. Default: nothing.
    std::function<void()> ShowWinEffect;
    // The level-fail controller's run of fails starts again. Default: nothing.
    std::function<void()> ResetFailCount;
    // The HUD: its win-screen arrangement, all hidden, the coin bar alone. Default: nothing.
    std::function<void()> HudShowElementsInDebriefing;
    std::function<void()> HudHideAll;
    std::function<void(bool aShow)> HudShowCashbar;
    // The HUD ink meter's ink left (paid-ink mode). Default: a warning; the saved ink stays as it is.
    std::function<float()> CurInkLength;
    // Plays the ink-refill overlay up to aInkLength (it saves the new budget) and runs aOnComplete once it
    // is over and hidden. Default: a warning and aOnComplete at once, so the next level still loads.
    std::function<void(float aInkLength, std::function<void()> aOnComplete)> ShowInkRefill;
    // Editor switches of the boot data. Default: off.
    std::function<bool()> HideUI;
    std::function<bool()> HideInterstitial;

    static WinScreenLinks& Current();
};
