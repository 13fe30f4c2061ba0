/*
 * Alternates between a delayed tilt check and an eased turn, both driven by Update. A check either
 * starts a turn or arms the next check, and a finished turn arms it again, so the two do not
 * overlap. Init must supply the target first.
 */
#include "actors/eggs/EggRotationControl.h"

#include <platform/core/Time.h>
#include <platform/core/Transform.h>
#include <platform/tween/TweenShortcuts.h>

#include <algorithm>
#include <cmath>

using namespace platform;

void EggRotationControl::Init(Transform& aTarget)
{
    _target.Reset(&aTarget);
    _active = false;
}

void EggRotationControl::StartCorrectYRotation()
{
    _active = true;
    _pending.Set(kCheckDelay);
}

void EggRotationControl::Update()
{
    if (_pending.Tick(Time::deltaTime()))
        Check();
    Transform* target = _target.Get();
    if (!_turning || !target)
        return;
    _turnElapsed += Time::deltaTime();
    const float t = std::min(1.0f, _turnElapsed / kTurnDuration);
    // Scales the starting z towards 0: at t = 1 the factor is 0 and the egg stands upright, with x
    // and y held at their starting values.
    target->SetEulerAngles(Vector3(_turnFrom.x, _turnFrom.y, _turnFrom.z * (1.0f - EvaluateEase(kDefaultEase, t))));
    if (t < 1.0f)
        return;
    _turning = false;
    if (_active)
        StartCorrectYRotation();
}

void EggRotationControl::Check()
{
    Transform* target = _target.Get();
    if (!_active || !target)
        return;
    Vector3 euler = target->eulerAngles();
    // Rounding noise of an upright egg reads just under 360; it is no tilt (a real one still counts).
    if (euler.z > 360.0f - kNoise)
        euler.z = 0.0f;
    if (std::fabs(euler.z) > kMaxTilt)
    {
        // A reported 340 becomes -20, so the egg turns 20 degrees to upright instead of 340 the
        // other way round.
        _turnFrom = Vector3(euler.x, euler.y, euler.z > 180.0f ? euler.z - 360.0f : euler.z);
        _turnElapsed = 0.0f;
        _turning = true;
        return;
    }
    StartCorrectYRotation();
}

void EggRotationControl::Stop()
{
    if (Transform* target = _target.Get())
        TweenManager::Current().Kill(target);
    _turning = false;
    _pending.Cancel();
    _active = false;
}
