/*
 * Lets scene objects switch themselves on, off or away through editor fields, without code of
 * their own. ExecuteOnEnable passes start and visibility callbacks on to the active object beside
 * it, looked up anew for each callback. DestroyOnDelay schedules its object's destruction from
 * Start. DelayImageActivate starts a timer and an event subscription together in Start, and both
 * end in the same image switch.
 */
#include "shell/ui/SceneHelpers.h"

#include "shell/registry/IActiveObject.h"
#include "shell/timing/Delay.h"
#include "shell/ui/TransitionController.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>

namespace
{
// Returns null after a warning, so callers must check the result. Nothing is remembered, and each
// failed lookup warns again.
IActiveObject* ActiveObjectOf(platform::Component& aComponent)
{
    IActiveObject* found = aComponent.gameObject().GetComponent<IActiveObject>();
    if (!found)
    {
        A::Warning("ExecuteOnEnable on `" + aComponent.gameObject().name() + "` finds no active object beside it.",
                   "[ExecuteOnEnable]");
    }
    return found;
}
} // namespace

void ExecuteOnEnable::Start()
{
    // Leaves before the lookup when neither flag is set, so an object that uses just the
    // visibility flags gets no warning here.
    if (!InitOnStart && !ActivateOnStart)
    {
        return;
    }
    IActiveObject* target = ActiveObjectOf(*this);
    if (!target)
    {
        return;
    }
    // Initialize comes before Activate when both flags are set.
    if (InitOnStart)
    {
        target->Initialize();
    }
    if (ActivateOnStart)
    {
        target->Activate();
    }
}

void ExecuteOnEnable::OnBecameVisible()
{
    if (ActivateOnBecameVisible)
    {
        if (IActiveObject* target = ActiveObjectOf(*this))
        {
            target->Activate();
        }
    }
}

void ExecuteOnEnable::OnBecameInvisible()
{
    if (DeactivateOnBecameInvisible)
    {
        if (IActiveObject* target = ActiveObjectOf(*this))
        {
            target->Deactivate();
        }
    }
}

void ExecuteOnEnable::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("InitOnStart", InitOnStart);
    aVisitor.Field("ActivateOnStart", ActivateOnStart);
    aVisitor.Field("ActivateOnBecameVisible", ActivateOnBecameVisible);
    aVisitor.Field("DeactivateOnBecameInvisible", DeactivateOnBecameInvisible);
}

void DestroyOnDelay::Start()
{
    platform::Object::Destroy(&gameObject(), DelayOnStart);
}

void DestroyOnDelay::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("DelayOnStart", DelayOnStart);
}

// Switches the graphic and not the game object, which stays active; without a graphic it does
// nothing.
void DelayImageActivate::SetImageEnabled(bool aEnabled)
{
    if (auto* image = gameObject().GetComponent<platform::Graphic>())
    {
        image->SetEnabled(aEnabled);
    }
}

void DelayImageActivate::Start()
{
    Delay::Second(*this, DelayActivate, [this] { SetImageEnabled(true); });
    _transition = TransitionController::EventStartTransition().Subscribe(this, [this] {
        TransitionController::EventStartTransition().Unsubscribe(_transition);
        // Zero marks the subscription as ended, so OnDestroy does not unsubscribe it a second
        // time.
        _transition = 0;
        SetImageEnabled(false);
    });
}

// The event is static and outlives this component, so a subscription still held must end here.
void DelayImageActivate::OnDestroy()
{
    if (_transition)
    {
        TransitionController::EventStartTransition().Unsubscribe(_transition);
        _transition = 0;
    }
}

void DelayImageActivate::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("DelayActivate", DelayActivate);
}
