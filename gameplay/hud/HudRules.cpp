/*
 * Turns the place and the switches into one flag per element: first what the place requests, then
 * that request narrowed by the element's own switches. It depends on its arguments alone.
 */
#include "gameplay/hud/HudRules.h"

HudElements HudRules::Compute(ShowPlace aPlace, const HudSwitches& s, bool aAll)
{
    const bool v = aAll && !s.hideUI;
    const bool inLevel = aPlace == ShowPlace::InLevel;
    const bool inDebriefing = aPlace == ShowPlace::InDebriefing;
    const bool notRoller = aPlace != ShowPlace::InRoller;
    // Thresholds count levels from 1: with showSpecialLevels = 2, levelIndex 0 gives n = 1 and no
    // special button, levelIndex 1 gives n = 2 and shows it.
    const int n = s.levelIndex + 1;

    HudElements e;
    // Requests of the arrangement table.
    const bool rSettings = v && (inLevel ? s.showSelector != 1 : inDebriefing && s.showMenu != 1);
    const bool rHome = v && s.showMenu == 1;
    const bool rLevels = v && inLevel && s.showSelector == 1;
    const bool rLevelOnly = v && inLevel;
    const bool rNotRoller = v && notRoller;

    e.restart = v;
    e.skip = rLevelOnly && s.levelIndex > 0;
    e.settings = rSettings;
    e.home = rHome;
    e.levels = rLevels;
    e.hint = rLevelOnly && s.hasTutorial && !s.tutorialShowing;
    e.drawProgress = rLevelOnly && s.showSelector > 0 && n >= s.showSelector;
    // Left out of v on purpose of use: the flag stays set while all elements are hidden.
    e.hidePaidInkOnFirstLevel = s.showPaidInk > 0 && s.levelIndex == 0 && s.firstLevelUnfinished;
    e.paidInk = rLevelOnly && s.showPaidInk > 0 && !e.hidePaidInkOnFirstLevel;
    e.challenge = rNotRoller && s.showChallenge > 0 && n > 1;
    e.cashbar = rNotRoller && inDebriefing && (s.showChallenge > 0 || s.showShopButton > 0) && s.levelIndex > 0;
    // With the challenge on, the shop's own level threshold is skipped.
    e.shop = rNotRoller && s.showShopButton > 0 && (s.showChallenge > 0 || n >= s.showShopButton);
    e.special = rNotRoller && s.showSpecialLevels > 0 && n >= s.showSpecialLevels;
    return e;
}
