/*
 * Reacts to colliders entering, staying in or leaving a trigger. Some classes pass the event on to
 * subscribers after a test of their own, one keeps an answer that others poll through Allow, and
 * DampTrigger changes the body directly. The classes share no state.
 */
#include "actors/base/Triggers.h"

#include "actors/base/ActorServices.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/MeshRenderer.h>

using namespace platform;

void TriggerEnterEvent::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("StartTestDetay", StartTestDetay);
}

void TriggerEnterEvent::Start()
{
    // The flag is never cleared again, so once the delay has passed listening lasts.
    ActorServices::DelaySeconds(*this, StartTestDetay, [this] { _allowTestTrigger = true; });
}

void TriggerEnterEvent::OnTriggerEnter(Collider& aOther)
{
    if (_allowTestTrigger)
        EventTriggerEnter.Raise(&aOther);
}

void TriggerStayAllower::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("TriggeredObject", TriggeredObject);
    aVisitor.Field("AllowOnTriggerStay", AllowOnTriggerStay);
    aVisitor.Field("Debug", Debug);
}

void TriggerStayAllower::OnTriggerStay(Collider& aOther)
{
    if (Debug)
        LogInfo("actors", "TriggerStayAllower OnTriggerStay other=" + aOther.Path());
    // With the default AllowOnTriggerStay of false, Allow is false while the object is inside and
    // turns true when it leaves. An unset TriggeredObject matches no collider, so the status stays
    // false.
    if (TriggeredObject.Get() == &aOther)
        _allowStatus = AllowOnTriggerStay;
}

void TriggerStayAllower::OnTriggerExit(Collider& aOther)
{
    if (Debug)
        LogInfo("actors", "TriggerStayAllower OnTriggerExit other=" + aOther.Path());
    if (TriggeredObject.Get() == &aOther)
        _allowStatus = !AllowOnTriggerStay;
}

void PhysicTrigger::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Debug", Debug);
}

void PhysicTrigger::Start()
{
    // Only the mesh is switched off; the collider keeps whatever state it was given.
    if (!Debug)
        if (auto* mesh = GetComponent<MeshRenderer>())
            mesh->SetEnabled(false);
}

void PhysicTrigger::Activate()
{
    // The flag is needed besides the collider: Start does not switch the collider off, so one that
    // begins enabled can report entries before Activate, and only the flag holds them back.
    _isActive = true;
    if (auto* collider = GetComponent<Collider>())
        collider->SetEnabled(true);
}

void PhysicTrigger::Deactivate()
{
    _isActive = false;
    if (auto* collider = GetComponent<Collider>())
        collider->SetEnabled(false);
}

void PhysicTrigger::OnTriggerEnter(Collider& aOther)
{
    if (_isActive)
        EventTriggerEnter.Raise(&aOther);
}

void OnEventTrigger::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Tag", Tag);
}

void OnEventTrigger::OnTriggerExit(Collider& aOther)
{
    if (aOther.gameObject().tag() == Tag)
        OnEventTriggerExit.Raise(&aOther.gameObject());
}

void DampTrigger::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Drag", Drag);
}

void DampTrigger::OnTriggerEnter(Collider& aOther)
{
    // Colliders without an attached body are passed over.
    if (Rigidbody* body = aOther.attachedRigidbody())
        body->SetDrag(Drag);
}

void DampTrigger::OnTriggerExit(Collider& aOther)
{
    if (Rigidbody* body = aOther.attachedRigidbody())
        body->SetDrag(0.0f);
}
