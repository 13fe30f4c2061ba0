// EggRotationControl: every 0.5 s, a target tilted by more than 10 degrees (the z angle as reported,
// 0..360, so any negative tilt counts) is turned back upright over 0.8 s, then the check starts again.
// Runs from StartCorrectYRotation until Stop. The turn is eased in Update (the tweens' default ease, the
// shorter way) rather than by a tween per turn, so the endless loop allocates nothing.
#pragma once

#include "actors/base/Countdown.h"
#include "actors/eggs/IEggAnimator.h"
#include "actors/eggs/IEggSmashSystem.h"
#include "actors/eggs/IEggRotationControl.h"
#include "actors/eggs/BaseEgg.h"
#include "actors/eggs/MarkerDontSmashEgg.h"
#include "actors/eggs/MarkerNeedSmashEgg.h"
#include "actors/eggs/EggRope.h"

#include <platform/core/Ref.h>

class EggRotationControl : public platform::Behaviour, public IEggRotationControl
{
public:
    static constexpr float kCheckDelay = 0.5f;
    static constexpr float kMaxTilt = 10.0f;
    static constexpr float kTurnDuration = 0.8f;
    static constexpr float kNoise = 0.01f;

    bool Active() const { return _active; }
    bool Turning() const { return _turning; }

    void Init(platform::Transform& aTarget) override;
    void StartCorrectYRotation() override;
    void Stop() override;

    void Update() override;

private:
    void Check();

    platform::Ref<platform::Transform> _target;
    Countdown _pending;
    platform::Vector3 _turnFrom{0.0f}; // z signed, the shorter way to 0
    float _turnElapsed = 0.0f;
    bool _turning = false;
    bool _active = false;
};
