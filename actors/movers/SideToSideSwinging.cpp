#include "actors/movers/SideToSideSwinging.h"

#include "actors/base/EaseField.h"

#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/core/Time.h>

#include <algorithm>

using namespace platform;

void SideToSideSwinging::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ZAngle", ZAngle);
    aVisitor.Field("Delay", Delay);
    ActorFields::Ease(aVisitor, "Ease", Ease);
}

void SideToSideSwinging::Init(Transform& aTarget)
{
    _hasStarted = false;
    _target.Reset(&aTarget);
    _curCours = StartCours;
    StartCours = -StartCours;
}

void SideToSideSwinging::StartAction()
{
    Transform* target = _target.Get();
    if (!target)
        return;
    _hasStarted = true;
    _startEuler = target->eulerAngles();
    // The shorter way round: a swing from 355 to +5 turns 10 degrees.
    if (_startEuler.z > 180.0f)
        _startEuler.z -= 360.0f;
    _elapsed = 0.0f;
}

void SideToSideSwinging::Update()
{
    Transform* target = _target.Get();
    if (!_hasStarted || !target)
        return;
    _elapsed += Time::deltaTime();
    const float end = ZAngle * static_cast<float>(_curCours);
    const float t = Delay > 0.0f ? std::min(1.0f, _elapsed / Delay) : 1.0f;
    const float z = _startEuler.z + (end - _startEuler.z) * EvaluateEase(Ease, t);
    target->SetEulerAngles(Vector3(_startEuler.x, _startEuler.y, z));
    if (t < 1.0f)
        return;
    _curCours = -_curCours;
    _startEuler.z = end;
    _elapsed = 0.0f;
}

void SideToSideSwinging::StopAction()
{
    _hasStarted = false;
}
