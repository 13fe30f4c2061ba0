// HudRules: which HUD elements an arrangement shows, as one pure function of the switches, so the rules
// live in one table that tests read. An element is shown when its arrangement asks for it and its own
// switches allow it.
#pragma once

enum class ShowPlace
{
    InLevel = 0,
    InDebriefing = 1,
    InRoller = 2,
};

struct HudSwitches
{
    bool hideUI = false;
    int showMenu = 0, showSelector = 0, showChallenge = 0, showShopButton = 0, showPaidInk = 0;
    int showSpecialLevels = 2;
    int levelIndex = 0;
    // Level 1 not finished yet (its record's mode is Close or Open).
    bool firstLevelUnfinished = false;
    bool hasTutorial = false, tutorialShowing = false;
};

struct HudElements
{
    bool restart = false, skip = false, settings = false, home = false, levels = false, hint = false;
    bool drawProgress = false, paidInk = false, challenge = false, cashbar = false, shop = false, special = false;
    // The ink bar waits for the first pen point of an unfinished level 1.
    bool hidePaidInkOnFirstLevel = false;

    bool operator==(const HudElements&) const = default;
};

class HudRules
{
public:
    HudRules() = delete;
    // aAll false: every element hidden (HideAll).
    static HudElements Compute(ShowPlace aPlace, const HudSwitches& aSwitches, bool aAll = true);
};
