/*
 * Builds cores from templates, holds them on a hinge and follows them into flight.
 * BaseCore::Initialize caches the joints and the body that the hinge, break and contact code rely
 * on, so it must run before a core is swung; CoresGenerator::GetCore does not call it,
 * RopeCore::Charge does. The engine's collision and fixed-step callbacks arrive as ContactStep and
 * PhysicsStep, which CoreMetall extends by calling the base first. RopeCore goes through charge
 * and swing by itself from Start, using the same IRope calls as the catapult.
 */
#include "actors/shooting/Cores.h"

#include "actors/base/ActorServices.h"
#include "actors/base/IPropLevelFlow.h"
#include "actors/ragdolls/Pendulums.h"
#include "actors/ragdolls/Rope.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/Material.h>
#include <platform/render/MeshRenderer.h>
#include <platform/render/SpriteRenderer.h>

using namespace platform;

// ---------------------------------------------------------------- BaseCore

void BaseCore::Initialize()
{
    ActiveObject::Initialize();
    HingeJoint* hinge = GetComponent<HingeJoint>();
    if (!hinge)
    {
        // The z axis makes the core swing in the xy plane; a hinge already on the template keeps
        // its own axis. Initializing again after the joints are gone would add a fresh hinge, and
        // HasJoint would be true again.
        hinge = gameObject().AddComponent<HingeJoint>();
        hinge->SetAxis({0, 0, 1});
    }
    _hingeJoint.Reset(hinge);
    _fixedJoint.Reset(GetComponent<FixedJoint>());
    _rigidbody.Reset(GetComponent<platform::Rigidbody>());
}

bool BaseCore::HasJoint() const
{
    // True from Initialize on, even before the hinge is connected to a body, because it tests that
    // a joint exists and not what it holds.
    return _hingeJoint.Get() != nullptr || _fixedJoint.Get() != nullptr;
}

void BaseCore::SetTrack(const TemplateRef& aTemplate)
{
    if (!aTemplate)
        return;
    if (GameObject* track = Instantiate(aTemplate, &transform()))
    {
        track->transform().SetLocalPosition({0, 0, 1});
        _swingTrack.Reset(track);
    }
}

void BaseCore::SetShotTrack(const TemplateRef& aTemplate)
{
    if (!aTemplate)
        return;
    if (GameObject* track = Instantiate(aTemplate, &transform()))
    {
        track->transform().SetLocalPosition({0, 0, 0.5f});
        _shotTrack.Reset(track);
        // Stays hidden during the swing; BreakJoint switches it on at the shot.
        track->SetActive(false);
    }
}

void BaseCore::SetMaterial(const Color& aColor)
{
    // Each core owns its copy, so recolouring one never recolours the next.
    if (MeshRenderer* mesh = GetComponentInChildren<MeshRenderer>(true))
        mesh->material().color = aColor;
}

void BaseCore::SetHingeJointWith(platform::Rigidbody* aBody)
{
    HingeJoint* hinge = _hingeJoint.Get();
    if (!hinge || !aBody)
        return;
    // The anchor is measured from where the core stands now, so place the core first. With the
    // pivot at x 0 and an unrotated, unscaled core at x 3.5, the anchor is x -3.5 and the core
    // swings at radius 3.5.
    hinge->SetConnectedBody(aBody);
    // The anchor at the body's centre, in the core's space: the core swings around the pivot.
    hinge->SetAnchor(transform().InverseTransformPoint(aBody->transform().position()));
}

void BaseCore::SetFixedJointWith(platform::Rigidbody* aBody)
{
    if (FixedJoint* fixed = _fixedJoint.Get())
        fixed->SetConnectedBody(aBody);
}

void BaseCore::DestroyJoints()
{
    if (HingeJoint* hinge = _hingeJoint.Get())
        Object::Destroy(hinge);
    if (FixedJoint* fixed = _fixedJoint.Get())
        Object::Destroy(fixed);
    // Clearing the references makes HasJoint false at once, without waiting for the engine to
    // finish destroying the joints.
    _hingeJoint.Reset();
    _fixedJoint.Reset();
}

void BaseCore::BreakJoint()
{
    A::Log("BaseCore BreakJoint");
    DestroyJoints();
    // PhysicsStep tests the down line once this is set. DestroyJoints alone leaves it false, so a
    // metal core that fails the level before the shot never reports reaching the line.
    _isFlying = true;
    ShowShotTrack(true);
}

void BaseCore::ShowShotTrack(bool aShow)
{
    if (GameObject* track = _shotTrack.Get())
        track->SetActive(aShow);
}

void BaseCore::AllowTestDownTarget(Transform* aTarget)
{
    _targetDown.Reset(aTarget);
    _isAllowTestDown = true;
}

void BaseCore::ContactStep(const Collision&)
{
    _hasCollision = true;
}

void BaseCore::PhysicsStep()
{
    // Arming may come before or after the shot, as both flags are needed.
    if (!_isFlying || !_isAllowTestDown)
        return;
    const Transform* line = _targetDown.Get();
    if (!line || transform().position().y >= line->position().y)
        return;
    // Once per arming: the listeners go with the report.
    EventTargetDownReached.Raise();
    // _isAllowTestDown stays set, so Raise runs on each step below the line and the emptied list
    // is what keeps it to one report. A listener added while the core is still below would be
    // called on the next step.
    EventTargetDownReached.Clear();
}

// ---------------------------------------------------------------- CoreMetall

void CoreMetall::ContactStep(const Collision& aCollision)
{
    BaseCore::ContactStep(aCollision);
    // The counter starts at 0 and must drop below it, so a contact before the first physics step
    // is silent. After a clang it goes from 30 to -1 in 31 steps.
    if (_pauseSound < 0)
    {
        ActorServices::PlaySound("Metall");
        _pauseSound = kSoundPause;
    }
    // A static collider has no rigidbody and passes this test along with kinematic ones; a dynamic
    // body stops here and costs nothing but the sound.
    if (aCollision.rigidbody && !aCollision.rigidbody->isKinematic())
        return;
    if (!HasJoint())
        return;
    // Swung into fixed scenery before the shot: the catapult lost its core, the level is lost.
    DestroyJoints();
    // The joints are already gone, so a further contact stops at HasJoint and cannot fail the
    // level a second time.
    if (IPropLevelFlow* flow = FindPropLevelFlow(*this))
        flow->ActivateLevelFail();
}

void CoreMetall::PhysicsStep()
{
    BaseCore::PhysicsStep();
    _pauseSound -= 1;
}

// ---------------------------------------------------------------- CoresGenerator

void CoreItem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("corePrefab", corePrefab);
    aVisitor.Field("coreMaterial", coreMaterial);
    aVisitor.Field("coreTrack", coreTrack);
    aVisitor.Field("coreShotTrack", coreShotTrack);
}

void CoreSlot::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Full", Full);
    aVisitor.Field("Empty", Empty);
}

BaseCore* CoresGenerator::GetCore()
{
    if (SingleCore)
        _coreItemIndex = 0;
    if (_coreItemIndex < 0 || _coreItemIndex >= static_cast<int>(ListCores.size()))
    {
        A::Warning("CoresGenerator on `" + gameObject().name() + "` has no core to give", "[CoresGenerator]");
        return nullptr;
    }
    const CoreItem& item = ListCores[static_cast<std::size_t>(_coreItemIndex)];
    // Wraps round: three entries give 0, 1, 2, 0. The index moves on before the template is tried,
    // so without SingleCore a bad entry does not block the following call.
    _coreItemIndex = (_coreItemIndex + 1) % static_cast<int>(ListCores.size());
    GameObject* made = Instantiate(item.corePrefab);
    BaseCore* core = made ? made->GetComponent<BaseCore>() : nullptr;
    if (!core)
    {
        A::Warning("CoresGenerator on `" + gameObject().name() + "`: a core template without a core",
                   "[CoresGenerator]");
        // Without this the object made from a template that has no core would stay behind in the
        // scene.
        if (made)
            Object::Destroy(made);
        return nullptr;
    }
    core->SetTrack(item.coreTrack);
    core->SetShotTrack(item.coreShotTrack);
    core->SetMaterial(item.coreMaterial);
    return core;
}

std::optional<Color> CoresGenerator::GetNextCoreMaterial() const
{
    if (_coreItemIndex < 0 || _coreItemIndex >= static_cast<int>(ListCores.size()))
        return std::nullopt;
    return ListCores[static_cast<std::size_t>(_coreItemIndex)].coreMaterial;
}

int CoresGenerator::ShowLeft()
{
    if (_coresLeft >= 0 && _coresLeft < static_cast<int>(CoreSlots.size()))
        if (CoreSlot* slot = CoreSlots[static_cast<std::size_t>(_coresLeft)].Get())
        {
            if (SpriteRenderer* empty = slot->Empty.Get())
                empty->gameObject().SetActive(true);
            if (SpriteRenderer* full = slot->Full.Get())
                full->gameObject().SetActive(false);
        }
    return _coresLeft;
}

void CoresGenerator::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ListCores", ListCores);
    aVisitor.Field("CoreSlots", CoreSlots);
    aVisitor.Field("SingleCore", SingleCore);
}

// ---------------------------------------------------------------- CoreImpulsTrigger

void CoreImpulsTrigger::OnTriggerEnter(Collider& aOther)
{
    BaseCore* core = aOther.GetComponent<BaseCore>();
    // The collider may sit on a child of the core, so the object carrying its rigidbody is tried
    // next. A later trigger overwrites the impulse stored by an earlier one.
    if (!core)
        if (platform::Rigidbody* body = aOther.attachedRigidbody())
            core = body->GetComponent<BaseCore>();
    if (core)
        core->SetTargetImpuls(Impuls);
}

void CoreImpulsTrigger::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Impuls", Impuls);
}

// ---------------------------------------------------------------- RopeCore

void RopeCore::Start()
{
    // The order matters: Initialize finds the rope, CreateCore makes the core that Charge
    // initializes and places, and StartSwing needs both its hinge and its position.
    Initialize();
    Activate();
    CreateCore();
    Charge();
    StartSwing();
}

void RopeCore::Initialize()
{
    ActiveObject::Initialize();
    GameObject* rope = Rope.Get();
    _rope = rope ? rope->GetComponent<IRope>() : nullptr;
    if (!_rope)
    {
        A::Warning("RopeCore on `" + gameObject().name() + "` has no rope", "[RopeCore]");
        return;
    }
    _rope->Initialize(Axis.Get() ? Axis->GetComponent<platform::Rigidbody>() : nullptr);
}

void RopeCore::CreateCore()
{
    GameObject* made = Instantiate(Item.corePrefab);
    BaseCore* core = made ? made->GetComponent<BaseCore>() : nullptr;
    if (!core)
        return;
    core->SetTrack(Item.coreTrack);
    core->SetShotTrack(Item.coreShotTrack);
    core->SetMaterial(Item.coreMaterial);
    made->transform().SetParent(&transform(), true);
    _curCore.Reset(core);
}

Vector3 RopeCore::GetCorePosition() const
{
    if (!_rope)
        return transform().position();
    // The course is fixed at 1, so this core hangs on the positive side. The method can be const
    // because the change is made in the rope.
    _rope->SetCourse(1);
    return _rope->GetJointPosition();
}

void RopeCore::Charge()
{
    BaseCore* core = _curCore.Get();
    if (!core)
        return;
    // Has to come before StartSwing, which would otherwise find no cached hinge or body.
    core->Initialize();
    core->transform().SetPosition(GetCorePosition());
    if (_rope)
    {
        _rope->SetCore(&core->transform());
        _rope->SetActivate();
    }
    CatapultMode = СatapultMode::charged;
}

void RopeCore::StartSwing()
{
    BaseCore* core = _curCore.Get();
    // Without a rope the core is not released and the mode stays charged.
    if (!core || !_rope)
        return;
    core->SetHingeJointWith(_rope->GetJointBody());
    _rope->SetActivate();
    if (platform::Rigidbody* body = core->Rigidbody())
        body->SetIsKinematic(false);
    CatapultMode = СatapultMode::swing;
}

void RopeCore::Break()
{
    ActorServices::PlaySound("Shoot");
    // _curCore is kept, so Core still returns the core in flight until Deactivate; the core also
    // remains a child of this object.
    if (BaseCore* core = _curCore.Get())
        core->BreakJoint();
    if (_rope)
        _rope->SetDeacive();
    CatapultMode = СatapultMode::empty;
}

void RopeCore::Deactivate()
{
    ActiveObject::Deactivate();
    if (_rope)
        _rope->SetDeacive();
    _curCore.Reset();
    CatapultMode = СatapultMode::empty;
}

void RopeCore::VisitFields(FieldVisitor& aVisitor)
{
    // The field name is CoreItem though the member is Item; changing the string would cut the link
    // to data saved under it.
    aVisitor.Field("CoreItem", Item);
    aVisitor.Field("Rope", Rope);
    aVisitor.Field("Axis", Axis);
}
