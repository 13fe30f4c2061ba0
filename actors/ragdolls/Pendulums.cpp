/*
 * Runs a ragdoll pendulum and a rope pendulum, and draws a cable between two points. The ragdoll
 * one becomes active in Start and stays so until a failure report passes through
 * OnPartFailCollision, which fails the level, cuts the axis joints and deactivates it. The rope
 * one is assembled once in Start, and its bodies are handed to physics only when every link is
 * connected.
 */
#include "actors/ragdolls/Pendulums.h"

#include "actors/base/IPropLevelFlow.h"
#include "actors/movers/BodyMover.h"
#include "actors/ragdolls/Ragdolls.h"
#include "actors/ragdolls/Rope.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/LineRenderer.h>

#include <sstream>

using namespace platform;

// Searches anew on each call and keeps nothing; callers must be ready for null in a level without
// a flow.
IPropLevelFlow* FindPropLevelFlow(const Component& aAsker)
{
    IPropLevelFlow* flow = aAsker.gameObject().engine().FindObjectOfType<IPropLevelFlow>();
    if (!flow)
        LogWarning(aAsker.Path(), "the level has no prop level flow; this prop ends nothing");
    return flow;
}

// ---------------------------------------------------------------- PendulumRagroll

void PendulumRagroll::Start()
{
    Activate();
}

Transform* PendulumRagroll::Axis() const
{
    Rigidbody* axis = AxisBody.Get();
    return axis ? &axis->transform() : nullptr;
}

PositionWithoutChildren* PendulumRagroll::Placer() const
{
    return GetComponent<PositionWithoutChildren>();
}

// The activity check lets only one failure through: if two limbs hit together, the first call ends
// in Deactivate and the second returns at once. A win already running takes precedence and leaves
// the joints alone. Without a flow the joints are still cut and the blood still shown.
void PendulumRagroll::OnPartFailCollision(bool aBlood)
{
    if (!IsActive())
        return;
    IPropLevelFlow* flow = FindPropLevelFlow(*this);
    if (flow && flow->IsLevelWinActive())
        return;
    if (flow)
        flow->ActivateLevelFail();
    if (Rigidbody* axis = AxisBody.Get())
        for (Joint* joint : axis->gameObject().GetComponents<Joint>())
            Object::Destroy(joint);
    if (aBlood)
        if (::Ragdoll* ragdoll = RagdollRef.Get())
            ragdoll->ShowBlood();
    Deactivate();
}

void PendulumRagroll::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Ragdoll", RagdollRef);
    aVisitor.Field("Axis", AxisBody);
    aVisitor.Field("Cabel", CabelRef);
}

// ---------------------------------------------------------------- RendulumAxis

void RendulumAxis::OnJointBreak(float aBreakForce)
{
    std::ostringstream force;
    force << aBreakForce;
    A::Log("RendulumAxis A joint has just been broken!, force: " + force.str());
    // The global qualifier is needed because the member hides the class of the same name.
    if (::PendulumRagroll* pendulum = PendulumRagroll.Get())
        pendulum->OnPartFailCollision(false);
}

void RendulumAxis::OnTriggerEnter(Collider& aOther)
{
    // IRagdollTouchable is not a Component, so each component is cast in turn. The first match
    // takes the touch; a second on the same object gets none.
    for (Component* component : aOther.gameObject().GetComponents<Component>())
        if (auto* target = dynamic_cast<IRagdollTouchable*>(component))
        {
            target->SetTouch();
            return;
        }
}

void RendulumAxis::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("PendulumRagroll", PendulumRagroll);
}

// ---------------------------------------------------------------- Pendulum

void Pendulum::Start()
{
    // The four step methods use these references unchecked, so this test guards them all.
    if (!Rope.Get() || !Core.Get() || !Axis.Get())
    {
        LogError(Path(), "Pendulum: needs its Rope, Core and Axis; it stays as placed");
        return;
    }
    // CreateRope must come first, since the later steps read the ends of the chain. The segments
    // stay kinematic until SetDynamic, so the rope cannot sag while it is being connected.
    CreateRope();
    JointRopeWithAxis();
    CreateCore();
    JointRopeWithCore();
    Rope.Get()->SetDynamic();
    Core.Get()->SetIsKinematic(false);
    if (GameObject* surface = Surface.Get())
        surface->SetActive(false);
    Rope.Get()->HideLastSegment();
}

void Pendulum::CreateRope()
{
    Rope.Get()->Initialize();
    Rope.Get()->BalansMass(StartSegmentMass, AddSegmentMass);
}

void Pendulum::JointRopeWithAxis()
{
    Rope.Get()->JointWithStartBody(Axis.Get());
}

void Pendulum::CreateCore()
{
    Rigidbody* core = Core.Get();
    Vector3 end = Rope.Get()->GetEndPoint();
    // The shift is along world x: a rope ending at x = 2 with DeltaCorePosition 0.5 puts the core
    // at 1.5.
    end.x -= DeltaCorePosition;
    core->transform().SetPosition(end);
    core->SetMass(CoreMass);
}

void Pendulum::JointRopeWithCore()
{
    // The core's own joint makes this link, because the last segment's hinge already holds it to
    // the segment above.
    if (Joint* joint = Core.Get()->GetComponent<Joint>())
        joint->SetConnectedBody(Rope.Get()->GetEndBody());
    else
        LogWarning(Path(), "Pendulum: the core carries no joint; it falls free");
}

void Pendulum::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Rope", Rope);
    aVisitor.Field("Core", Core);
    aVisitor.Field("Axis", Axis);
    aVisitor.Field("Surface", Surface);
    aVisitor.Field("DeltaCorePosition", DeltaCorePosition);
    aVisitor.Field("CoreMass", CoreMass);
    aVisitor.Field("StartSegmentMass", StartSegmentMass);
    aVisitor.Field("AddSegmentMass", AddSegmentMass);
}

// ---------------------------------------------------------------- CableLine

void CableLine::LateUpdate()
{
    LineRenderer* line = GetComponent<LineRenderer>();
    Transform* from = From.Get();
    Transform* to = To.Get();
    if (!line)
        return;
    // With either end gone the line is emptied, or the cable would stay drawn at its last
    // position.
    if (!from || !to)
    {
        line->SetPositionCount(0);
        return;
    }
    if (line->positionCount() != 2)
        line->SetPositionCount(2);
    line->SetPosition(0, from->position());
    line->SetPosition(1, to->position());
}

void CableLine::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("From", From);
    aVisitor.Field("To", To);
}
