// Delay: the game's one-shot timer, a routine on a host component.
//
//     Delay::Second(*this, 0.5f, [this] { ShowWin(); });          // 0.5 s of game time
//     Delay::Second(*this, 1.0f, [] { ... }, true);               // 1 s of real time (runs at time scale 0)
//     Delay::Frames(*this, 2, [] { ... });                        // after the second physics step
//
// Second waits aDelaySecond of game time (stops while the time scale is 0), or real time with
// aUnscaledTime; the callback runs at the earliest on the next frame, even for 0 s. Frames waits
// aDelayFrames physics steps (0: the callback runs at once, inside the call), or aDelayFrames / 60 s of real
// time with aUnscaledTime.
// The callback runs only while the host is alive and its object active: destroying the host, deactivating
// its object, or stopping its routines (StopAllRoutines, StopRoutine with the handle) drops the call
// silently. The returned handle is null when the host cannot run routines (inactive object), and the call
// is then dropped with the platform's warning. Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Routine.h>

#include <functional>

class Delay
{
public:
    using CallBack = std::function<void()>;

    Delay() = delete;

    static platform::RoutineHandle Second(platform::Component& aBehavior, float aDelaySecond, CallBack aCallBack,
                                          bool aUnscaledTime = false);
    static platform::RoutineHandle Frames(platform::Component& aBehavior, int aDelayFrames, CallBack aCallBack,
                                          bool aUnscaledTime = false);
};
