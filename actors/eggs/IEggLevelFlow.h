// The level's side of the egg controllers. The settle test and the level edges live above the actors,
// so the gameplay layer implements this on one component of the level scene; the egg controllers find it
// there when they activate (a level without one logs one warning and the deaths decide nothing).
#pragma once

class IEggLevelFlow
{
public:
    virtual ~IEggLevelFlow() = default;
    // Target eggs remain: restart the settle test in fail mode (only once it has begun).
    virtual void StartTestLevelFail() = 0;
    // The last target egg died and good eggs remain: the settle test decides the win.
    virtual void StartTestLevelWin() = 0;
    // The fail edge is active (the idle voices stop).
    virtual bool IsLevelFailActive() const = 0;
    // The last target egg died and the level has no good eggs: stop the settle test, drawing, the HUD
    // and the level start. ActivateLevelWin follows 1 s later (scaled time).
    virtual void StopLevelForWin() = 0;
    virtual void ActivateLevelWin() = 0;
    // A good egg died: the red flash and the fail edge.
    virtual void FailByGoodEgg() = 0;
};
