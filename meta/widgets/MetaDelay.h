// One-shot delayed calls hosted on a component: the call runs on a later frame (never inside the call that
// asked for it, even for 0 s) and is dropped when the host is destroyed, its object deactivated or its
// routines stopped, so a screen that hides cancels everything it scheduled with one StopAllRoutines.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Routine.h>

#include <functional>

namespace MetaDelay
{

// aRealTime: unscaled seconds (runs at time scale 0); otherwise game seconds.
platform::RoutineHandle Second(platform::Component& aHost, float aSeconds, std::function<void()> aCallback,
                               bool aRealTime = false);

} // namespace MetaDelay
