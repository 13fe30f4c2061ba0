// The shooting controller's switch, as the zombie levels reach it: shooting lives above the actors, so the
// gameplay layer implements this and registers it with ManagerControllers.
#pragma once

class IShootingSwitch
{
public:
    virtual ~IShootingSwitch() = default;
    // Lets the player shoot (the last zombie has died).
    virtual void EnableShooting() = 0;
};
