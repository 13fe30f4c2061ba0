// LevelFailController: the fail edge of a main level. It counts the fail, freezes the scene, lets the
// living eggs laugh half a second later and half a second after that opens the game-over screen (or,
// in paid-ink mode with no ink left, saves the empty ink and opens the ran-out-ink dialog). Without a
// game-over screen it logs one warning and restarts the level itself 1.5 s later, as that screen would.
#pragma once

#include "gameplay/level/BaseLevelEdge.h"

#include <platform/core/Routine.h>

class LevelFailController : public BaseLevelEdge
{
public:
    // Consecutive main-level fails: +1 per fail, 0 on a win; tutorials and hints read it.
    static inline int CountFailRecurring = 0;

    void Activate() override;

private:
    platform::Routine AfterFail();
    // Opens the menu's game-over screen; false (after one warning a level) when there is none.
    bool ShowGameOver();

    bool _warnedNoGameOver = false;
};
