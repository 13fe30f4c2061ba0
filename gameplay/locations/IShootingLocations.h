// What a location of a shooting level asks of the level around it: the coin popup of an egg's death, the
// end of its eggs, and whether the level already failed (its voices stop then). The shooting levels'
// location sequencer implements it and registers with ManagerControllers; without one a location logs one
// warning and counts its eggs on its own.
#pragma once

#include <platform/core/Math.h>

class Egg;

class IShootingLocations
{
public:
    virtual ~IShootingLocations() = default;
    virtual void ShowIncomePopup(const platform::Vector3& aPosition) = 0;
    virtual void AllLocationCharacterslDied(Egg* aLastEgg) = 0;
    virtual bool IsLevelFailActive() const = 0;
};
