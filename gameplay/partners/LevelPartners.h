// LevelPartners: how the level's gameplay code finds its partners in the screens above it.
//
// The HUD, the win screen, the banner and the ran-out-of-ink dialog implement the small interfaces in this
// folder and are found through UIManager; the level's tutorial is a level-scene component. A partner that
// is missing gives null after one logged warning per kind and level, and every caller goes on with a safe
// default. Calls downward (the level's controllers, sounds, levels, analytics) go to the shell, the kit
// and the actors directly.
#pragma once

class ILevelHud;
class IWinScreen;
class ILevelBanner;
class IRanOutInkDialog;
class ILevelTutorial;

class LevelPartners
{
public:
    LevelPartners() = delete;

    static ILevelHud* Hud();
    static IWinScreen* WinScreen();
    static ILevelBanner* Banner();
    static IRanOutInkDialog* RanOutInkDialog();
    // The level's scripted tutorial (a level-scene component), or null without one (no warning).
    static ILevelTutorial* Tutorial();

    // Forget the warnings given, so the next level warns again (the start edge calls it).
    static void ResetWarnings();
};
