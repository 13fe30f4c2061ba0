/*
 * Wraps a callback in a routine that waits on the chosen clock, and starts it on the host.
 */
#include "meta/widgets/MetaDelay.h"

namespace
{
// The parameters are taken by value because the suspended routine outlives the call to Second.
platform::Routine Wait(float aSeconds, bool aRealTime, std::function<void()> aCallback)
{
    if (aRealTime)
        co_await platform::Wait::RealSeconds(aSeconds);
    else
        co_await platform::Wait::Seconds(aSeconds);
    if (aCallback)
        aCallback();
}
} // namespace

namespace MetaDelay
{
platform::RoutineHandle Second(platform::Component& aHost, float aSeconds, std::function<void()> aCallback,
                               bool aRealTime)
{
    return aHost.StartRoutine(Wait(aSeconds, aRealTime, std::move(aCallback)));
}
} // namespace MetaDelay
