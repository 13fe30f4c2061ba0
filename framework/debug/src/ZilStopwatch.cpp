/*
 * Adds up timed spans in seconds, read from a replaceable clock shared by all stopwatches, and
 * converts to milliseconds on reading.
 */
#include "framework/ZilStopwatch.h"

#include <atomic>
#include <chrono>

namespace
{
std::atomic<const platform::IClock*> gTimeSource{nullptr};
}

void ZilStopwatch::SetTimeSource(const platform::IClock* aClock)
{
    // Replace the clock only while no stopwatch runs: a span must start and end on the same clock.
    gTimeSource.store(aClock);
}

double ZilStopwatch::Now()
{
    if (const platform::IClock* source = gTimeSource.load())
    {
        return source->Now();
    }
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ZilStopwatch::Start()
{
    // A second Start keeps the original starting point.
    if (!_running)
    {
        _startedAt = Now();
        _running = true;
    }
}

void ZilStopwatch::Stop()
{
    if (_running)
    {
        _elapsed += Now() - _startedAt;
        _running = false;
    }
}

void ZilStopwatch::Reset()
{
    _running = false;
    _elapsed = 0.0;
}

double ZilStopwatch::ElapsedMilliseconds() const
{
    // Reading includes the open span without ending it.
    const double seconds = _running ? _elapsed + (Now() - _startedAt) : _elapsed;
    return seconds * 1000.0;
}
