// EggRotationControl: every 0.5 s, a target tilted by more than 10 degrees (the z angle as reported,
// 0..360, so any negative tilt counts) is turned back upright over 0.8 s, then the check starts again.
// Runs from StartCorrectYRotation until Stop.
#pragma once

#include "actors/eggs/EggParts.h"

#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/tween/Tween.h>

class EggRotationControl : public platform::Behaviour, public IEggRotationControl
{
public:
    static constexpr float kCheckDelay = 0.5f;
    static constexpr float kMaxTilt = 10.0f;
    static constexpr float kTurnDuration = 0.8f;

    bool Active() const { return _active; }

    void Init(platform::Transform& aTarget) override;
    void StartCorrectYRotation() override;
    void Stop() override;

private:
    void Check();

    platform::Ref<platform::Transform> _target;
    platform::RoutineHandle _pending;
    platform::Tween _turn;
    bool _active = false;
};
