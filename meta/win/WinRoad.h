// WinRoad: the standard win screen's way from the win to the next level, once the coins are paid. It may
// offer the challenge-unlocked popup (challenge layout) and the chest popup, saves the ink left, then
// leaves behind the transition through LevelLeave, refilling the ink first where the progress row
// reached a refill level. Each step holds the screen by handle: a screen destroyed on the way ends the
// road quietly. Part of DebriefingControllerCanvas, which it lives and dies with; main thread only.
#pragma once

class DebriefingControllerCanvas;

class WinRoad
{
public:
    explicit WinRoad(DebriefingControllerCanvas& aScreen) : _screen(aScreen) {}

    // The count of open challenge levels the next popup offer compares with.
    void RememberAvailableChallenges();
    // Challenge layout: the challenge-unlocked popup when new challenge levels opened, then the level.
    void TestUnlockedChallengePopup();
    // Once per win (HasLoadLevel): the chest popup when due, then the next level.
    void LoadNextLevel();

private:
    void LeaveBehindTransition();
    void SaveInkLeft();
    void LoadAfterCover();
    void RefillThenLoad();
    static float RefillInkFor(int aLevelIndex);

    DebriefingControllerCanvas& _screen;
    int _lastCountAvailableChallenge = 0;
};
