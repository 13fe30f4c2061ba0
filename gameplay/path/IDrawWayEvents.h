// What the level hints ask of the path-drawing controller: the event raised when a path's start point is
// placed. The path-drawing controller implements it and registers with ManagerControllers; a level
// without one leaves its path hint waiting (one warning).
#pragma once

#include <platform/core/Event.h>

class IDrawWayEvents
{
public:
    virtual ~IDrawWayEvents() = default;
    virtual platform::Event<>& EventStartDraw() = 0;
};
