// The timing record a timing scenario (ZilDebugScenario.h) keeps for one of its systems.
//
// Durations are in milliseconds. The minimum and maximum start at 0 and are never reset: a sample becomes
// the minimum when it is below it or the minimum is still 0, otherwise it becomes the maximum when it is
// above it, so one sample never sets both (the first sample sets the minimum only). The average covers the
// samples since the last reset. Main thread only.
#pragma once

#include "framework/ISystem.h"

#include <string>
#include <string_view>

class ZilDebugScenario;

class ZilSystemInfo
{
public:
    // Trailing part of a type name left out of Name.
    static constexpr std::string_view SYSTEM_SUFFIX = "System";

    // aSystem must not be null.
    explicit ZilSystemInfo(ISystem* aSystem);

    // When false the timing scenario does not run the system at all, so its figures stand still.
    bool isActive = true;

    ISystem* const System;
    // A scenario's Name; else the system's type name without its namespace and without a trailing "System".
    const std::string Name;
    const bool IsInitializeSystem;
    const bool IsExecuteSystem;

    void AddExecutionDuration(double aDuration);
    // Restarts the average (sum and count); a nested timing scenario resets its own records too.
    void ResetDurations();

    // 0 when there is no sample since the last reset.
    double AverageExecutionDuration() const
    {
        return _durationCount == 0 ? 0.0 : _accumulatedExecutionDuration / _durationCount;
    }
    double MinExecutionDuration() const { return _minExecutionDuration; }
    double MaxExecutionDuration() const { return _maxExecutionDuration; }

private:
    friend class ZilDebugScenario;

    // The phase views of System, matched against the scenario's phase lists during a walk.
    IInitializeSystem* const _initialize;
    IExecuteSystem* const _execute;
    ZilDebugScenario* const _nested;

    double _accumulatedExecutionDuration = 0.0;
    double _minExecutionDuration = 0.0;
    double _maxExecutionDuration = 0.0;
    int _durationCount = 0;
};
