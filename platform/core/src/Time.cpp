/*
 * Offers the current engine's time values as static calls. The engine is looked up on every call,
 * so results follow whichever engine is current; with none, getters return fixed defaults, UtcNow
 * reads the system clock and setters do nothing. SteadyClock stands apart and counts seconds from
 * its own construction.
 */
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace platform
{

SteadyClock::SteadyClock() : _start(std::chrono::steady_clock::now()) {}

double SteadyClock::Now() const
{
    // A steady clock is not moved by changes to the system time, so differences between readings
    // are never negative.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

namespace
{
Engine* E()
{
    return Engine::Current();
}
} // namespace

float Time::deltaTime()
{
    return E() ? E()->deltaTime() : 0.0f;
}
float Time::unscaledDeltaTime()
{
    return E() ? E()->unscaledDeltaTime() : 0.0f;
}
float Time::time()
{
    // Narrowing costs precision as time grows: near 100000 seconds neighbouring floats are about
    // 0.008 apart, where timeAsDouble stays exact enough for differences.
    return E() ? static_cast<float>(E()->time()) : 0.0f;
}
double Time::timeAsDouble()
{
    return E() ? E()->time() : 0.0;
}
float Time::unscaledTime()
{
    return E() ? static_cast<float>(E()->unscaledTime()) : 0.0f;
}
float Time::realtimeSinceStartup()
{
    return E() ? static_cast<float>(E()->realtimeSinceStartup()) : 0.0f;
}
float Time::fixedTime()
{
    return E() ? static_cast<float>(E()->fixedTime()) : 0.0f;
}
float Time::fixedDeltaTime()
{
    return E() ? E()->fixedDeltaTime() : 0.02f;
}
void Time::SetFixedDeltaTime(float aSeconds)
{
    if (E())
        E()->SetFixedDeltaTime(aSeconds);
}
float Time::maximumDeltaTime()
{
    return E() ? E()->maximumDeltaTime() : 1.0f / 3.0f;
}
void Time::SetMaximumDeltaTime(float aSeconds)
{
    if (E())
        E()->SetMaximumDeltaTime(aSeconds);
}
float Time::timeScale()
{
    return E() ? E()->timeScale() : 1.0f;
}
void Time::SetTimeScale(float aScale)
{
    if (E())
        E()->SetTimeScale(aScale);
}
int64_t Time::frameCount()
{
    return E() ? E()->frameCount() : 0;
}
int64_t Time::fixedStepCount()
{
    return E() ? E()->fixedStepCount() : 0;
}
bool Time::inFixedTimeStep()
{
    return E() ? E()->inFixedTimeStep() : false;
}
UtcTime Time::UtcNow()
{
    return E() ? E()->UtcNow() : std::chrono::system_clock::now();
}

} // namespace platform
