// Tap-to-wake items: the level's wake-up controller prepares each ITapAction once, lets taps through
// while AllowWakeup is set, and listens to EventWakeuped (raised once, when the item starts).
// IAllower: a condition an item may wait for before it wakes.
#pragma once

#include <platform/core/Event.h>

class ITapAction
{
public:
    virtual ~ITapAction() = default;
    // Raised once when the item starts; true when a tap started it (it plays its sound).
    virtual platform::Event<bool>& EventWakeuped() = 0;
    virtual void Init() = 0;
    // The player pressed on the item's collider.
    virtual void OnTapDown() = 0;
    virtual bool GetIsStartAction() const = 0;
    virtual bool AllowWakeup() const = 0;
    virtual void SetAllowWakeup(bool aAllow) = 0;
};

class IAllower
{
public:
    virtual ~IAllower() = default;
    virtual bool Allow() const = 0;
};
