/*
 * Runs a callback once after a wait, using two coroutines: one waits seconds, the other physics
 * steps. Each public method starts its coroutine on the host component and passes the resulting
 * handle back to the caller.
 */
#include "shell/timing/Delay.h"

namespace
{
platform::Routine SecondRoutine(float aDelay, Delay::CallBack aCallBack, bool aUnscaled)
{
    if (aUnscaled)
    {
        co_await platform::Wait::RealSeconds(aDelay);
    }
    else
    {
        co_await platform::Wait::Seconds(aDelay);
    }
    // Calling an empty std::function throws, so a wait without a callback just ends here.
    if (aCallBack)
    {
        aCallBack();
    }
}

platform::Routine FramesRoutine(int aFrames, Delay::CallBack aCallBack, bool aUnscaled)
{
    if (aUnscaled)
    {
        // Steps count as sixtieths of a second here: 30 waits 0.5 s, whatever the real frame rate.
        co_await platform::Wait::RealSeconds(static_cast<float>(aFrames) / 60.0f);
    }
    else
    {
        for (int i = 0; i < aFrames; ++i)
        {
            co_await platform::Wait::FixedStep();
        }
    }
    if (aCallBack)
    {
        aCallBack();
    }
}
} // namespace

platform::RoutineHandle Delay::Second(platform::Component& aBehavior, float aDelaySecond, CallBack aCallBack,
                                      bool aUnscaledTime)
{
    // The coroutine takes the callback by value, so it still exists after this call has returned.
    return aBehavior.StartRoutine(SecondRoutine(aDelaySecond, std::move(aCallBack), aUnscaledTime));
}

platform::RoutineHandle Delay::Frames(platform::Component& aBehavior, int aDelayFrames, CallBack aCallBack,
                                      bool aUnscaledTime)
{
    return aBehavior.StartRoutine(FramesRoutine(aDelayFrames, std::move(aCallBack), aUnscaledTime));
}
