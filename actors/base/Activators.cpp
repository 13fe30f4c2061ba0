/*
 * Turns the visibility callbacks of an object into calls on an ActiveObject. Both callbacks look
 * the target up anew through Target(), and do nothing when it finds none.
 */
#include "actors/base/Activators.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>

using namespace platform;

void ActivatorByCameraMover::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("CameraMover", CameraMover);
    aVisitor.Field("ListActiveObjects", ListActiveObjects);
    aVisitor.Field("OnStartMove", OnStartMove);
    aVisitor.Field("OnHalfMove", OnHalfMove);
    aVisitor.Field("OnStopMove", OnStopMove);
}

void ActivatorCameraBecame::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ActiveObject", ActiveObject);
    aVisitor.Field("ActivateOnVisible", ActivateOnVisible);
    aVisitor.Field("DeactivateOninvisible", DeactivateOninvisible);
}

::ActiveObject* ActivatorCameraBecame::Target() const
{
    // The leading :: names the class, because the field of the same name hides it in here.
    if (::ActiveObject* target = ActiveObject.Get())
        return target;
    return GetComponent<::ActiveObject>();
}

void ActivatorCameraBecame::OnBecameVisible()
{
    if (!ActivateOnVisible)
        return;
    if (::ActiveObject* target = Target())
    {
        // The flag is kept by the target, so one already initialised by another driver is not
        // initialised twice; a Tube, for one, makes its pool in that step.
        if (!target->IsInitialized())
            target->Initialize();
        target->Activate();
    }
}

void ActivatorCameraBecame::OnBecameInvisible()
{
    if (!DeactivateOninvisible)
        return;
    if (::ActiveObject* target = Target())
        target->Deactivate();
}
