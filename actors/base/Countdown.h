// Countdown: a one-shot wait counted down in a component's Update, for the loops that repeat all level
// long (blinks, looks, idle voices, upright checks): unlike a routine or a delayed call it allocates
// nothing when it is set again. Scaled time, as the component's Update sees it.
#pragma once

struct Countdown
{
    float remaining = -1.0f;

    void Set(float aSeconds) { remaining = aSeconds > 0.0f ? aSeconds : 0.0f; }
    void Cancel() { remaining = -1.0f; }
    bool Running() const { return remaining >= 0.0f; }
    // True once, in the step that reaches the end.
    bool Tick(float aDelta)
    {
        if (remaining < 0.0f)
            return false;
        remaining -= aDelta;
        if (remaining > 0.0f)
            return false;
        remaining = -1.0f;
        return true;
    }
};
