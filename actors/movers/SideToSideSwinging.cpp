/*
 * Swings a target's z angle through a chain of tweens that renews itself. Init must supply the
 * target first, as StartAction does nothing without one. Each completed tween flips _curCours and
 * calls StartAction again, until StopAction kills the tween and the chain with it.
 */
#include "actors/movers/SideToSideSwinging.h"

#include "actors/base/EaseField.h"

#include <platform/core/Transform.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Rigidbody.h>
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
    // This swinger takes the current side and leaves the opposite one for the next Init: 1, then
    // -1, then 1 again.
    _curCours = StartCours;
    StartCours = -StartCours;
}

void SideToSideSwinging::StartAction()
{
    Transform* target = _target.Get();
    if (!target)
        return;
    _hasStarted = true;
    // x and y are read anew for each swing and kept. With the default ZAngle, a first swing from
    // upright covers 5 and later ones 10, each in Delay seconds.
    const Vector3 euler = target->eulerAngles();
    _swing = DoRotate(*target, Vector3(euler.x, euler.y, ZAngle * static_cast<float>(_curCours)), Delay)
                 .SetEase(Ease)
                 .OnUpdate([self = Ref<SideToSideSwinging>(this)] {
                     // The swing owns the egg's angle: a dynamic body keeps the spin its tilt gave it through
                     // each written pose, and that spin rolls the round tip along the ground (a slow drift).
                     if (SideToSideSwinging* swinging = self.Get())
                         if (Transform* t = swinging->_target.Get())
                             if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && !body->isKinematic())
                                 body->SetAngularVelocity(Vector3(0.0f, 0.0f, 0.0f));
                 })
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
