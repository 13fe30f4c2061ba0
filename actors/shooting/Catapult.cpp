/*
 * Takes a core from hanging to free flight, draws its cable and previews its path. Initialize
 * looks the rope up once, so it has to run before Charge, StartSwing and Shoot can work with a
 * rope. The cable exerts no force: it tells where the core hangs and which body holds it, and
 * redraws a line in LateUpdate, while the core's own hinge does the holding. ConsrtainsTrigger and
 * ArrowControl stand apart from this and share no state with the catapult.
 */
#include "actors/shooting/Catapult.h"

#include "actors/base/ActorServices.h"
#include "actors/shooting/Cores.h"

#include <framework/A.h>
#include <platform/anim/Animator.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Physics.h>
#include <platform/render/LineRenderer.h>

#include <cmath>

using namespace platform;

// ---------------------------------------------------------------- Cable

void Cable::Initialize(platform::Rigidbody* aJointWith)
{
    _jointWith.Reset(aJointWith);
    _ropeLineRenderer.Reset(GetComponent<LineRenderer>());
    if (LineRenderer* line = _ropeLineRenderer.Get())
        line->SetEnabled(false);
}

Vector3 Cable::GetJointPosition() const
{
    // The hanging point lies Lenght to the core's side of the cable's origin.
    const Transform* parent = transform().parent();
    // The offset is in the parent's space, so the parent's rotation and scale affect it but the
    // cable's own do not. From local x 1 with Lenght 3.5, course 1 gives x 4.5 and course -1 gives
    // x -2.5.
    const Vector3 local = transform().localPosition() + Vector3(Lenght * static_cast<float>(_coreCourse), 0, 0);
    return parent ? parent->TransformPoint(local) : local;
}

void Cable::SetActivate()
{
    _isActive = true;
    LineRenderer* line = _ropeLineRenderer.Get();
    if (!line)
        return;
    line->SetPositionCount(2);
    line->SetPosition(0, transform().position());
    line->SetPosition(1, _core.Get() ? _core->position() : transform().position());
    line->SetEnabled(true);
}

void Cable::SetDeacive()
{
    _isActive = false;
    if (LineRenderer* line = _ropeLineRenderer.Get())
        line->SetEnabled(false);
}

void Cable::LateUpdate()
{
    if (!_isActive)
        return;
    LineRenderer* line = _ropeLineRenderer.Get();
    if (line && line->positionCount() >= 2)
    {
        line->SetPosition(0, transform().position());
        if (const Transform* core = _core.Get())
            line->SetPosition(1, core->position());
    }
}

void Cable::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Lenght", Lenght);
    aVisitor.Field("PrefabSegment", PrefabSegment);
}

// ---------------------------------------------------------------- Catapult

void Catapult::Initialize()
{
    ActiveObject::Initialize();
    GameObject* rope = Rope.Get();
    // A plain pointer, not a Ref: nothing here resets it if the rope's object goes, so that object
    // has to live as long as the catapult uses it.
    _rope = rope ? rope->GetComponent<IRope>() : nullptr;
    if (!_rope)
        A::Error("Catapult on `" + gameObject().name() + "` has no rope; it cannot shoot", "[Catapult]");
    Transform* axis = Axis.Get();
    if (!axis)
        A::Error("Catapult on `" + gameObject().name() + "` has no pivot; it cannot shoot", "[Catapult]");
    if (_rope)
        _rope->Initialize(axis ? axis->GetComponent<platform::Rigidbody>() : nullptr);
    _trackLineRenderer.Reset(GetComponent<LineRenderer>());
    if (PicRope* piece = PicRopePrefab.Get())
        piece->gameObject().SetActive(false);
    if (axis)
        _startRot = axis->localRotation();
}

void Catapult::Activate()
{
    ActiveObject::Activate();
    if (Transform* axis = Axis.Get())
        axis->SetLocalRotation(_startRot);
}

void Catapult::Deactivate()
{
    ActiveObject::Deactivate();
    if (_rope)
        _rope->SetDeacive();
    // Drops the reference without destroying the core. _picRope stays set, and the next Charge
    // with a core removes that piece.
    _curCore.Reset();
    CatapultMode = СatapultMode::empty;
    _updateCoreTrack = false;
    if (LineRenderer* line = _trackLineRenderer.Get())
        line->SetEnabled(false);
}

Vector3 Catapult::GetCorePosition()
{
    if (!_rope)
        return transform().position();
    // The course must be set before the position is read, because Cable multiplies Lenght by it: 1
    // and -1 choose the side, 0 would give the cable's origin.
    _rope->SetCourse(Side);
    return _rope->GetJointPosition();
}

void Catapult::Charge(BaseCore* aCore)
{
    _curCore.Reset(aCore);
    if (!aCore)
        return;
    // The core must be in place before StartSwing, which derives the hinge anchor from where it
    // stands; its distance to the pivot becomes the radius of the swing.
    aCore->transform().SetPosition(GetCorePosition());
    if (_rope)
        _rope->SetCore(&aCore->transform());
    if (PicRope* old = _picRope.Get())
        old->Remove();
    _picRope.Reset();
    if (PicRope* piece = PicRopePrefab.Get())
    {
        Transform& from = piece->transform();
        GameObject* copy = Instantiate(piece->gameObject(), from.parent(), false);
        if (copy)
        {
            // The copy takes the template's world pose before it goes under the core, so it starts
            // where the template stands and then travels with the core.
            copy->transform().SetPosition(from.position());
            copy->transform().SetRotation(from.rotation());
            copy->transform().SetParent(&aCore->transform(), true);
            copy->SetActive(true);
            _picRope.Reset(copy->GetComponent<PicRope>());
        }
    }
    if (_rope)
        _rope->SetActivate();
    CatapultMode = СatapultMode::charged;
}

void Catapult::StartSwing()
{
    BaseCore* core = _curCore.Get();
    if (!core)
        return;
    if (_rope)
        core->SetHingeJointWith(_rope->GetJointBody());
    if (LineRenderer* line = _trackLineRenderer.Get(); line && ShowTrace)
    {
        // Going down to one point drops the rest of an earlier path before the line grows to the
        // 30 points FixedUpdate fills.
        line->SetPositionCount(1);
        line->SetPosition(0, Vector3(0.0f));
        line->SetPositionCount(N_TRAJECTORY_POINTS);
        line->SetEnabled(true);
    }
    if (_rope)
        _rope->SetActivate();
    // Comes after the hinge is tied: a kinematic body is not moved by gravity or joints, and from
    // here both act on the core.
    if (platform::Rigidbody* body = core->Rigidbody())
        body->SetIsKinematic(false);
    _updateCoreTrack = true;
    CatapultMode = СatapultMode::swing;
}

void Catapult::Shoot()
{
    ActorServices::PlaySound("Shoot");
    if (PicRope* piece = _picRope.Get())
    {
        // The catapult's half of the rope stays with the catapult; the core takes its own half along.
        if (Transform* catapultHalf = piece->CatapultRope.Get())
            catapultHalf->SetParent(PicRopePrefab.Get() ? PicRopePrefab->transform().parent() : nullptr, true);
        piece->BreakRope();
        // The animation starts 0.2 s later and a new Charge may have removed the piece by then, so
        // the callback holds a Ref and tests it.
        Ref<PicRope> held(piece);
        ActorServices::DelaySeconds(*this, kBreakAnimDelay, [held] {
            PicRope* p = held.Get();
            if (!p)
                return;
            for (Transform* half : {p->CatapultRope.Get(), p->CoreRope.Get()})
                if (half)
                    if (Animator* anim = half->GetComponent<Animator>())
                    {
                        anim->SetSpeed(kBreakAnimSpeed);
                        anim->Play("breakRope");
                    }
        });
    }
    if (BaseCore* core = _curCore.Get())
        core->BreakJoint();
    if (_rope)
        _rope->SetDeacive();
    // Stops the updates without hiding the trace, so the last path stays drawn until Deactivate.
    // _curCore is kept too, and CurrentCore still returns the core in flight.
    _updateCoreTrack = false;
    CatapultMode = СatapultMode::empty;
}

std::vector<Vector3> Catapult::Trajectory(const Vector3& aPosition, const Vector3& aVelocity, float aGravity)
{
    std::vector<Vector3> points;
    points.reserve(N_TRAJECTORY_POINTS);
    // Assumes motion in the xy plane, since a z part would add to speed but not to angle. Velocity
    // (3, 4) from the origin under gravity 10 gives speed 5 and, at t = 0.1, x = 0.3 and y = 0.4 -
    // 0.05 = 0.35. The first point is the start itself, the last is at t = 2.9.
    const float angle = std::atan2(aVelocity.y, aVelocity.x);
    const float speed = Magnitude(aVelocity);
    float t = 0.0f;
    for (int i = 0; i < N_TRAJECTORY_POINTS; ++i)
    {
        points.emplace_back(aPosition.x + std::cos(angle) * speed * t,
                            aPosition.y + std::sin(angle) * speed * t - 0.5f * aGravity * t * t, 0.0f);
        t += kTrajectoryStep;
    }
    return points;
}

void Catapult::FixedUpdate()
{
    if (!_updateCoreTrack || !ShowTrace)
        return;
    BaseCore* core = _curCore.Get();
    LineRenderer* line = _trackLineRenderer.Get();
    platform::Rigidbody* body = core ? core->Rigidbody() : nullptr;
    if (!line || !body)
        return;
    // Gravity is passed as a bare magnitude, so the preview pulls towards -y whatever the real
    // direction. koeffVelosity scales the launch speed.
    line->SetPositions(Trajectory(core->transform().position(), body->velocity() * koeffVelosity,
                                  Magnitude(Physics::gravity())));
}

void Catapult::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Rope", Rope);
    aVisitor.Field("PicRopePrefab", PicRopePrefab);
    aVisitor.Field("Axis", Axis);
    aVisitor.Field("koeffVelosity", koeffVelosity);
    aVisitor.Field("Side", Side);
    aVisitor.Field("ShowTrace", ShowTrace);
    aVisitor.Field("PosCam", PosCam);
}

// ---------------------------------------------------------------- ConsrtainsTrigger

void ConsrtainsTrigger::OnTriggerEnter(Collider& aOther)
{
    // Enter and exit set the same value, so with both flags on, leaving does not restore what the
    // body had before.
    if (TriggerEnter)
        if (platform::Rigidbody* body = aOther.attachedRigidbody())
            body->SetConstraints(RigidbodyConstraints);
}

void ConsrtainsTrigger::OnTriggerExit(Collider& aOther)
{
    if (TriggerExit)
        if (platform::Rigidbody* body = aOther.attachedRigidbody())
            body->SetConstraints(RigidbodyConstraints);
}

void ConsrtainsTrigger::VisitFields(FieldVisitor& aVisitor)
{
    std::uint32_t bits = static_cast<std::uint32_t>(RigidbodyConstraints);
    aVisitor.Field("RigidbodyConstraints", bits);
    RigidbodyConstraints = static_cast<platform::RigidbodyConstraints>(bits);
    aVisitor.Field("TriggerEnter", TriggerEnter);
    aVisitor.Field("TriggerExit", TriggerExit);
}

// ---------------------------------------------------------------- ArrowControl

void ArrowControl::Init()
{
    _animator.Reset(GetComponent<Animator>());
}

void ArrowControl::Play(const char* aState)
{
    // Before Init, or without an animator, no state plays, yet LightFirst and LightSecond still
    // record their flag.
    if (Animator* anim = _animator.Get())
        anim->Play(aState, 0.0f);
}

void ArrowControl::FlashFirst()
{
    Play("FlashFirst");
}

void ArrowControl::FlashSecond()
{
    Play("FlashSecond");
}

void ArrowControl::LightFirst()
{
    _hasLightFirst = true;
    Play("LightFirst");
}

void ArrowControl::LightSecond()
{
    _hasLightFirst = false;
    Play("LightSecond");
}
