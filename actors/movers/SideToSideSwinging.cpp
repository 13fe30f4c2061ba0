#include "actors/movers/SideToSideSwinging.h"

#include "actors/base/EaseField.h"

#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>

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
    const Vector3 euler = target->eulerAngles();
    _swing = DoRotate(*target, Vector3(euler.x, euler.y, ZAngle * static_cast<float>(_curCours)), Delay)
                 .SetEase(Ease)
                 .OnComplete([self = Ref<SideToSideSwinging>(this)] {
                     if (SideToSideSwinging* swinging = self.Get())
                     {
                         swinging->_curCours = -swinging->_curCours;
                         swinging->StartAction();
                     }
                 });
}

void SideToSideSwinging::StopAction()
{
    _hasStarted = false;
    _swing.Kill();
    _swing = {};
}
