// A stopwatch over a monotonic high-resolution clock, for timing one call or one whole operation.
//
// Elapsed time is the sum of every Start..Stop span since the last Reset, plus the span still running.
// The clock is the steady clock unless SetTimeSource gave another one: tests hand in a manual clock so that
// the figures are exact. Main thread only (the time source is read on the calling thread).
#pragma once

#include <platform/core/Time.h>

class ZilStopwatch
{
public:
    // Null restores the steady clock. The clock must outlive its use.
    static void SetTimeSource(const platform::IClock* aClock);

    void Start();
    void Stop();
    // Stops and clears the elapsed time.
    void Reset();
    bool IsRunning() const { return _running; }
    double ElapsedMilliseconds() const;

private:
    static double Now();

    double _startedAt = 0.0;
    double _elapsed = 0.0;
    bool _running = false;
};
