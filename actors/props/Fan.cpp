/*
 * Switches a fan on and off and pushes bodies in its wind, and lets a gear catch bodies that touch
 * its trigger. A tap toggles the fan's active state, which also drives the particles, the button
 * colour and the wind zone; every push checks that state first. Trigger stays reach the fan
 * directly or through a relay on a separate zone object, and both paths end in the same push. The
 * gear prepares itself once, on Start or on a contact, whichever comes first.
 */
#include "actors/props/Fan.h"

#include "actors/base/PointerDetectors.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/MeshRenderer.h>
#include <platform/render/ParticleSystem.h>

using namespace platform;

void FanWindZone::OnTriggerStay(Collider& aOther)
{
    if (Fan* fan = Owner.Get())
        fan->Blow(aOther);
}

void Fan::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ButtonStart", ButtonStart);
    aVisitor.Field("MatOff", MatOff);
    aVisitor.Field("MatOn", MatOn);
    aVisitor.Field("Propeller", Propeller);
    aVisitor.Field("Wind", Wind);
    aVisitor.Field("Force", Force);
    aVisitor.Field("MouseTrigger", MouseTriggerRef);
    aVisitor.Field("WindTrigger", WindTrigger);
    aVisitor.Field("ActiveOnStart", ActiveOnStart);
}

void Fan::Start()
{
    // The wind zone may be its own object (its trigger's stays go there): a relay hands them over.
    if (GameObject* zone = WindTrigger.Get(); zone && zone != &gameObject())
    {
        auto* relay = zone->GetComponent<FanWindZone>();
        if (!relay)
            relay = zone->AddComponent<FanWindZone>();
        // A relay already on the zone is reused, so a second one is not added; from here its stays
        // go to this fan.
        relay->Owner.Reset(this);
    }
    if (ActiveOnStart)
    {
        Activate();
        return;
    }
    Deactivate();
    if (::MouseTrigger* trigger = MouseTriggerRef.Get())
    {
        _press = trigger->EventOnMouseDown.Subscribe(this, [this] {
            if (IsActive())
                Deactivate();
            else
                Activate();
        });
        trigger->EventOnMouseUp.Subscribe(this, [] {});
    }
    else
    {
        Log(LogLevel::Warning, Path(), "Fan has no MouseTrigger: it cannot be switched");
    }
}

void Fan::OnDestroy()
{
    // The handlers hold a pointer to this fan, so they must leave the trigger before the fan goes.
    if (::MouseTrigger* trigger = MouseTriggerRef.Get())
    {
        trigger->EventOnMouseDown.Unsubscribe(this);
        trigger->EventOnMouseUp.Unsubscribe(this);
    }
}

void Fan::ShowButton(const Color& aColor)
{
    if (GameObject* button = ButtonStart.Get())
        if (auto* renderer = button->GetComponent<MeshRenderer>())
            renderer->color = aColor;
}

void Fan::Activate()
{
    ActiveObject::Activate();
    if (ParticleSystem* wind = Wind.Get())
        wind->Play();
    if (ParticleSystem* propeller = Propeller.Get())
        propeller->Play();
    if (GameObject* zone = WindTrigger.Get())
        zone->SetActive(true);
    ShowButton(MatOn);
}

void Fan::Deactivate()
{
    ActiveObject::Deactivate();
    if (ParticleSystem* wind = Wind.Get())
        wind->Stop();
    if (ParticleSystem* propeller = Propeller.Get())
        propeller->Stop();
    // A zone on the fan's own object stays active, since switching it off would switch off the fan
    // itself; the state check in Blow stops the wind in that case.
    if (GameObject* zone = WindTrigger.Get(); zone && zone != &gameObject())
        zone->SetActive(false);
    ShowButton(MatOff);
}

void Fan::SetMute(const std::string&)
{
    A::Log("Fan SetMute!!!");
}

void Fan::OnTriggerStay(Collider& aOther)
{
    Blow(aOther);
}

void Fan::Blow(Collider& aOther)
{
    if (!IsActive())
        return;
    // The push points along the fan's local -x in world space: for an unturned fan with Force 100
    // it is (-100, 0, 0). A collider without a body is skipped.
    if (Rigidbody* body = aOther.attachedRigidbody())
        body->AddForce(-Force * transform().right(), ForceMode::Force);
}

void Gear::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Images", Images);
    aVisitor.Field("ChangePosOnStart", ChangePosOnStart);
    aVisitor.Field("FixedJointOnTrigger", FixedJointOnTrigger);
}

void Gear::Start()
{
    // Runs once: a second pass could move the images back to zero after a catch has put them at
    // their starting place.
    if (_started)
        return;
    _started = true;
    if (Transform* images = Images.Get())
    {
        _startLocalPos = images->localPosition();
        if (ChangePosOnStart)
            images->SetLocalPosition(Vector3(0.0f));
    }
    _rigidbody.Reset(gameObject().GetComponent<Rigidbody>());
}

void Gear::OnTriggerEnter(Collider& aOther)
{
    Start(); // the first physics step runs before the frame's Start

    Rigidbody* body = aOther.attachedRigidbody();
    if (!body || body == _rigidbody.Get() || body->gameObject().GetComponent<GearChangeParentIgnor>())
        return;
    GameObject& caught = body->gameObject();
    if (FixedJointOnTrigger)
    {
        caught.AddComponent<FixedJoint>()->SetConnectedBody(_rigidbody.Get());
        return;
    }
    if (Transform* images = Images.Get())
        images->SetLocalPosition(_startLocalPos);
    caught.transform().SetParent(&transform(), true);
    // The body is removed after the reparenting, so that the object follows the gear's transform
    // instead of being simulated by itself.
    Object::Destroy(body);
}
