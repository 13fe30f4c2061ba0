// LevelLeave: how a meta screen leaves for a level, and the level partners the win screens reach. Both
// win screens, the menu and the hub leave through it: the Menu scenario's transition covers the screen,
// the level manager loads the level (with the scene its record keeps), the cover lifts once it is in.
// Direct calls downward: the shell's transition and level manager, the HUD and the level's controllers of
// gameplay. A partner that is missing is one logged warning (error for the level manager) from aWho and
// the safe default written beside each call, so the road to the next level goes on. Main thread only.
#pragma once

#include <functional>
#include <string>

class ILevelHud;
class RateUsController;
class TransitionController;

namespace LevelLeave
{
// The transition of the Menu scenario, or null.
TransitionController* Transition();

// Covers the screen and runs aOnCovered once covered. Without a transition: a warning and at once.
void Cover(const char* aWho, std::function<void()> aOnCovered);
// Lifts the cover. Without a transition: nothing.
void Uncover();

// Loads the standard level of game index aLevelIndex; once it is in, lifts the cover and runs aOnLoaded.
// Without a level manager: an error, the cover stays down for the caller to lift, and false.
bool LoadLevel(const char* aWho, int aLevelIndex, std::function<void()> aOnLoaded = {});

// Cover, then LoadLevel: the menu's and the hub's start. aOnCovered runs between the two.
void CoverAndLoad(const char* aWho, int aLevelIndex, std::function<void()> aOnCovered = {});

// Loads a scene that is not a level (the shop scene) behind the cover; false without a level manager.
bool LoadScene(const char* aWho, const char* aScene);

// The hub's launch of an extra level: covers, runs aOnCovered, replaces the current scene with aScene (a
// scene missing from the build falls back to the saved standard level), lifts the cover and runs
// aOnLoaded once it is in. Without a level manager: an error, aOnCovered, aOnLoaded and the cover lifted.
void CoverAndLoadScene(const char* aWho, const std::string& aScene, std::function<void()> aOnCovered,
                       std::function<void()> aOnLoaded);

// The in-level HUD in the boot scene's UIManager, or null.
ILevelHud* Hud();
// The HUD's win-screen arrangement without its coin bar (the win screen counts the coins on its own).
void HudShowElementsInDebriefing();
void HudHideAll();
// The HUD's roller arrangement (the roller screen).
void HudShowElementsInRoller();
// The ink left in the HUD's meter; without a HUD the saved ink.
float CurInkLength();
// Plays the ink-refill overlay up to aInkLength (it saves the new budget) and runs aOnComplete once it is
// over and hidden. Without the overlay: a warning from aWho and aOnComplete at once.
void ShowInkRefill(const char* aWho, float aInkLength, std::function<void()> aOnComplete);

// The level's win effect, if the level has one.
void ShowWinEffect();
// The run of fails starts again.
void ResetFailCount();

// The rate-us popup of the Menu scenario, or null.
RateUsController* RateUs();
// Opens the rate-us popup; aOnNext gets the stars chosen (0: closed without rating). Without the popup:
// a warning from aWho and aOnNext(0) at once.
void ShowRateUs(const char* aWho, std::function<void(int aStars)> aOnNext);
// The store's in-app review, run on the boot object that outlives the screens.
void ShowReviewDialog();

// The boot data's editor switches; off without boot data.
bool HideUI();
bool HideInterstitial();
} // namespace LevelLeave
