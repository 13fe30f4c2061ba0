// What the rotate hint asks of the level's rotation controller: turning started, pointer released. The
// rotation controller implements it and registers with ManagerControllers.
#pragma once

#include <platform/core/Event.h>

class IRotationEvents
{
public:
    virtual ~IRotationEvents() = default;
    virtual platform::Event<>& EventStartRotating() = 0;
    virtual platform::Event<>& EventEndRotating() = 0;
};
