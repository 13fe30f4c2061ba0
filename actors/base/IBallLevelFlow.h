// The level's side of the ball-level actors. The edges, the settle test and the drawing live above the
// actors, so the gameplay layer implements this on one component of the level scene; the actors find it
// with FindObjectOfType when they need it (none: one logged warning, and the catch decides nothing).
#pragma once

class IBallLevelFlow
{
public:
    virtual ~IBallLevelFlow() = default;
    // The catch is complete: the settle test and the drawing stop; the win edge follows.
    virtual void StopLevelForWin() = 0;
    virtual void ActivateLevelWin() = 0;
    // A cup filled with an enemy bubble, or a balloon left without balls.
    virtual void ActivateLevelFail() = 0;
    // A prop is being turned (true) or was let go (false): drawing is blocked and a cursor shown meanwhile.
    virtual void SetTurning(bool aTurning) = 0;
};

// The level's IBallLevelFlow, or null after a logged warning (aWho names the asking actor in it).
IBallLevelFlow* FindBallLevelFlow(const char* aWho);
