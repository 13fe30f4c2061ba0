// What the rotate hint asks of a ball emitter: the event raised when it starts releasing balls. The
// emitter component implements it on its own object.
#pragma once

#include <platform/core/Event.h>

class IBallEmitterEvents
{
public:
    virtual ~IBallEmitterEvents() = default;
    virtual platform::Event<>& EventActivate() = 0;
};
