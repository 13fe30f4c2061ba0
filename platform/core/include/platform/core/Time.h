// Time: the current engine's clocks, read by game code as a static facade.
//
// All values are in seconds and refer to the frame being run (read them on the main thread):
// - deltaTime: scaled frame delta (unscaled delta x timeScale); inside FixedUpdate and the fixed-step stage
//   it is fixedDeltaTime.
// - unscaledDeltaTime: real frame delta, capped at maximumDeltaTime.
// - time: scaled game time since the engine started, at the start of this frame (in the fixed-step stage:
//   the time of that step, fixedTime).
// - unscaledTime: sum of unscaled deltas; realtimeSinceStartup: the clock itself, read when asked.
// - timeScale: >= 0; 0 stops fixed steps and scaled time (frames, unscaled tweens and input go on).
// - frameCount: frames begun so far (1 during the first frame).
// - UtcNow: the wall clock, behind IWallClock so tests can set and move it.
// With no current engine every value is 0 (timeScale 1) and setters do nothing.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform
{

// A monotonic clock in seconds.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0;
};

class SteadyClock final : public IClock
{
public:
    SteadyClock();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point _start;
};

// Moves only when told; Engine::RunFrame(delta) advances the engine's own manual clock by delta.
class ManualClock final : public IClock
{
public:
    double Now() const override { return _now; }
    void Advance(double aSeconds) { _now += aSeconds; }
    void Set(double aSeconds) { _now = aSeconds; }

private:
    double _now = 0.0;
};

using UtcTime = std::chrono::system_clock::time_point;

class IWallClock
{
public:
    virtual ~IWallClock() = default;
    virtual UtcTime UtcNow() const = 0;
};

class SystemWallClock final : public IWallClock
{
public:
    UtcTime UtcNow() const override { return std::chrono::system_clock::now(); }
};

class ManualWallClock final : public IWallClock
{
public:
    explicit ManualWallClock(UtcTime aStart = UtcTime{}) : _now(aStart) {}
    UtcTime UtcNow() const override { return _now; }
    void Set(UtcTime aTime) { _now = aTime; }
    template <class Rep, class Period>
    void Advance(std::chrono::duration<Rep, Period> aBy)
    {
        _now += std::chrono::duration_cast<UtcTime::duration>(aBy);
    }

private:
    UtcTime _now;
};

class Time
{
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static float realtimeSinceStartup();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float aSeconds); // > 0; refused and logged otherwise
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float aSeconds);
    static float timeScale();
    static void SetTimeScale(float aScale); // negative values are refused and logged
    static int64_t frameCount();
    // Fixed steps run since start.
    static int64_t fixedStepCount();
    // True while the fixed-step stage runs (FixedUpdate, physics, contact events).
    static bool inFixedTimeStep();
    static UtcTime UtcNow();
};

} // namespace platform
