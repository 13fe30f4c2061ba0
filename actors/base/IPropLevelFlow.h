// The level's side of the props that end a level on their own (ragdolls, pendulums, targets): the level
// edges and effects live above the actors, so the gameplay layer implements this on one component of the
// level scene. Props find it with ManagerControllers; without one they log one warning and end nothing.
#pragma once

#include <platform/core/Math.h>

class IPropLevelFlow
{
public:
    virtual ~IPropLevelFlow() = default;
    virtual void ActivateLevelFail() = 0;
    virtual bool IsLevelFailActive() const = 0;
    virtual bool IsLevelWinActive() const = 0;
    // The level's full-screen colour flash and its stars effect at a world point.
    virtual void FlashColor(const platform::Color& aColor) = 0;
    virtual void ShowStars(const platform::Vector3& aPosition) = 0;
};
