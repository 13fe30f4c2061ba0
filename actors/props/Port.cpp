/*
 * Takes a door from shut to swinging open to settled. Start sets the shut state and may open it at
 * once; later the messages registered in Awake call the same two methods. Opening frees the body,
 * arms the stop trigger and gives the push, and the door's arrival in that trigger settles it and
 * starts the CameraMover. Settling drops the subscription, so it happens once for each port.
 */
#include "actors/props/Port.h"

#include "actors/base/Triggers.h"
#include "actors/movers/CameraMover.h"
#include "actors/base/IPropTargets.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/MeshRenderer.h>

using namespace platform;

void Port::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("PhysicTrigger", PhysicTriggerRef);
    aVisitor.Field("OpenImpuls", OpenImpuls);
    aVisitor.Field("GoldKey", GoldKeyRef);
    aVisitor.Field("myMeshRenderer", myMeshRenderer);
    aVisitor.Field("KeyTarget", KeyTarget);
    aVisitor.Field("Lock", Lock);
    aVisitor.Field("OpenOnStart", OpenOnStart);
    aVisitor.Field("MatOpen", MatOpen);
    aVisitor.Field("MatClose", MatClose);
}

void Port::Awake()
{
    // A level's switch (CallOnContact, a button) opens or shuts the port by message.
    RegisterMessage("Activate", [this] { Activate(); });
    RegisterMessage("Deactivate", [this] { Deactivate(); });
}

void Port::Start()
{
    if (Transform* key = KeyTarget.Get())
        key->gameObject().SetActive(false);
    if (PhysicTrigger* trigger = PhysicTriggerRef.Get())
        _stop = trigger->EventTriggerEnter.Subscribe(this, [this](Collider* aOther) { OnStop(aOther); });
    else
        Log(LogLevel::Warning, Path(), "Port has no stop trigger: it never settles");
    // Opening arms the stop trigger, so a door still shut cannot settle the port.
    if (PhysicTrigger* trigger = PhysicTriggerRef.Get())
        trigger->Deactivate();
    Deactivate();
    // Taking the key leaves the port as it is, so the port listens to nothing from it.
    if (auto* key = dynamic_cast<IPortKey*>(GoldKeyRef.Get()))
        key->Activate();
    // This has to follow Deactivate above, which would otherwise shut the door again.
    if (OpenOnStart)
        Activate();
}

void Port::OnDestroy()
{
    if (PhysicTrigger* trigger = PhysicTriggerRef.Get())
        trigger->EventTriggerEnter.Unsubscribe(this);
}

void Port::Deactivate()
{
    ActiveObject::Deactivate();
    // A kinematic body does not yield to forces or the hinge spring, which is what keeps the door
    // shut.
    if (auto* body = gameObject().GetComponent<Rigidbody>())
        body->SetIsKinematic(true);
    if (MeshRenderer* renderer = myMeshRenderer.Get())
        renderer->color = MatClose;
    if (Transform* lock = Lock.Get())
        lock->gameObject().SetActive(true);
}

void Port::Activate()
{
    ActiveObject::Activate();
    auto* body = gameObject().GetComponent<Rigidbody>();
    // The body must be dynamic before the push at the end, since a force does not move a kinematic
    // one.
    if (body)
        body->SetIsKinematic(false);
    if (PhysicTrigger* trigger = PhysicTriggerRef.Get())
        trigger->Activate();
    if (MeshRenderer* renderer = myMeshRenderer.Get())
        renderer->color = MatOpen;
    if (Transform* lock = Lock.Get())
        lock->gameObject().SetActive(false);
    if (body)
        body->AddForce(Vector3(0.0f, OpenImpuls, 0.0f), ForceMode::Force);
}

void Port::OnStop(Collider* aOther)
{
    // Only this door settles this port; another door passing through its stop does not.
    if (!aOther || aOther->gameObject().GetComponent<Port>() != this)
        return;
    if (PhysicTrigger* trigger = PhysicTriggerRef.Get())
    {
        // Activate may arm the trigger again after this, but with the handler gone the port does
        // not settle a second time.
        trigger->Deactivate();
        trigger->EventTriggerEnter.Unsubscribe(this);
    }
    if (auto* hinge = gameObject().GetComponent<HingeJoint>())
        hinge->SetUseSpring(false);
    _settled = true;
    if (auto* mover = gameObject().GetComponent<CameraMover>())
        mover->Activate();
}
