/*
 * Carries a bomb from arming through a fuse to its blast. A contact and another bomb's blast both
 * end in Light, which starts the fuse and delays SetBlast; SetBlast in turn calls IBlastReact on
 * the bodies it reaches, so bombs set one another off with a fuse between blasts. _isActive,
 * _hasCollision and _fusePlay are shared by these steps and keep later contacts and blasts from
 * lighting the bomb again.
 */
#include "actors/hazards/BombSmash.h"

#include "actors/base/ActorServices.h"
#include "actors/eggs/EggGoodController.h"
#include "actors/movers/ShakeTransform.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Physics.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/ParticleSystem.h>

#include <algorithm>
#include <cmath>

using namespace platform;

void BombSmash::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ActivateDelay", ActivateDelay);
    aVisitor.Field("BlastDelay", BlastDelay);
    aVisitor.Field("OunsideBlastDelay", OunsideBlastDelay);
    aVisitor.Field("ForceBlast", ForceBlast);
    aVisitor.Field("ForceTorque", ForceTorque);
    aVisitor.Field("BlastArea", BlastArea);
    aVisitor.Field("Blast", Blast);
    aVisitor.Field("Fuse", Fuse);
    aVisitor.Field("ExcludeColliders", ExcludeColliders);
    aVisitor.Field("BlastDirection", BlastDirection);
    aVisitor.Field("IgnorTestSpeed", IgnorTestSpeed);
}

void BombSmash::Start()
{
    _body.Reset(GetComponent<Rigidbody>());
    _shaker.Reset(FindCameraShaker());
    if (Transform* area = BlastArea.Get())
    {
        // Halved because the scale is a diameter, and made positive because a mirrored area has a
        // negative scale: an x of -4 gives a radius of 2.
        _damageRadius = std::fabs(area->localScale().x) * 0.5f;
        area->gameObject().SetActive(false);
    }
    else
    {
        LogWarning("actors", Path() + ": BombSmash has no BlastArea; its blast reaches nothing");
    }
    ActorServices::DelaySeconds(*this, ActivateDelay, [this] { Activate(); });
}

void BombSmash::Activate()
{
    _isActive = true;
    _soundFuse.Reset(ActorServices::GetSound("Fuse"));
    _soundBomb.Reset(ActorServices::GetSound("Bomb"));
}

// Both flags are set before the delay starts: _hasCollision shuts out further contacts and
// _fusePlay further blasts, so no second fuse starts while this one burns.
void BombSmash::Light(float aDelay)
{
    if (ParticleSystem* fuse = Fuse.Get())
        fuse->Play();
    _hasCollision = true;
    _fusePlay = true;
    ActorServices::DelaySeconds(*this, aDelay, [this] { SetBlast(); });
}

void BombSmash::OnCollisionEnter(const Collision&)
{
    if (!_isActive || _hasCollision)
        return;
    Light(BlastDelay);
    if (AudioSource* sound = _soundFuse.Get())
        sound->Play();
}

void BombSmash::OutsideBlastReaction()
{
    // A burning fuse isn't shortened: a blast arriving 1 s into a 1.5 s fuse leaves the remaining
    // 0.5 s to run.
    if (!_isActive || _fusePlay)
        return;
    // Whatever the bomb still had pending gives way to the short fuse: one fuse, one blast.
    StopAllRoutines();
    Light(OunsideBlastDelay);
}

void BombSmash::SetBlast()
{
    if (!_isActive)
    {
        _fusePlay = false;
        return;
    }
    if (ParticleSystem* fuse = Fuse.Get())
        fuse->Stop();
    if (AudioSource* sound = _soundFuse.Get())
        sound->Stop();
    Transform* parent = transform().parent();
    if (ParticleSystem* blast = Blast.Get())
    {
        // The effect outlives the bomb: it stays where the bomb was, under the bomb's parent.
        Transform& t = blast->transform();
        t.SetParent(parent, true);
        const Vector3 s = t.localScale();
        // A mirrored bomb can leave the effect with a negative scale; (-1, 1, 1) becomes (1, 1,
        // 1).
        t.SetLocalScale(Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)));
        blast->Play();
    }
    if (AudioSource* sound = _soundBomb.Get())
        sound->Play();
    if (ShakeTransform* shaker = _shaker.Get())
        shaker->Shake();

    // Reactions may destroy or re-parent what they touch: hold the colliders by handle.
    Physics::OverlapSphere(transform().position(), _damageRadius, _overlaps, Physics::AllLayers);
    std::vector<Ref<Collider>> hits(_overlaps.begin(), _overlaps.end());
    for (const Ref<Collider>& ref : hits)
    {
        Collider* collider = ref.Get();
        if (!collider)
            continue;
        Rigidbody* body = collider->attachedRigidbody();
        if (!body)
            continue;
        if (std::any_of(ExcludeColliders.begin(), ExcludeColliders.end(),
                        [collider](const Ref<Collider>& aEx) { return aEx.Raw() == collider; }))
            continue;
        bool push = true;
        if (IBlastReact* react = body->gameObject().GetComponent<IBlastReact>())
        {
            // Asked before the reaction, which may change the answer or destroy the object. A body
            // without IBlastReact is pushed.
            push = react->AllowOutsideBlastForce();
            react->OutsideBlastReaction();
        }
        Ref<Rigidbody> held(body);
        if (push && held && ref)
            Push(*held.Get(), *ref.Get());
    }

    ActorServices::DelaySeconds(*this, kDestroyDelay, [this] { Object::Destroy(&gameObject()); });
    // Cleared after the loop: a bomb caught in its own sphere still has _fusePlay set from its
    // fuse and ignores its own blast. From here on, a later blast returns at the _isActive test,
    // before StopAllRoutines could cancel the pending destroy.
    _isActive = false;
    _fusePlay = false;
}

// The mass factor cancels the body's own mass, so light and heavy bodies gain the same speed: for
// a unit direction, ForceBlast 2 and mass 3 give a force of 3000, an acceleration of 1000.
// Distance doesn't weaken the push. A fixed BlastDirection isn't normalised, so its length scales
// the force.
void BombSmash::Push(Rigidbody& aBody, const Collider& aCollider)
{
    const Vector3 bomb = transform().position();
    const Vector3 target = aCollider.transform().position();
    const bool fixed = glm::length(BlastDirection) != 0.0f;
    Vector3 direction = BlastDirection;
    if (!fixed)
    {
        const Vector3 delta = target - bomb;
        const float length = glm::length(delta);
        // Coinciding positions have no direction; zero avoids a division by zero and leaves just
        // the torque.
        direction = length < 0.00001f ? Vector3(0.0f) : delta / length;
    }
    const float mass = aBody.mass();
    aBody.AddForceAtPosition(direction * (ForceBlast * mass * kForceFactor), fixed ? bomb : target, ForceMode::Force);
    aBody.AddTorque(Vector3(0.0f, 0.0f, ForceTorque * mass), ForceMode::Force);
}

float BombSmash::GetVelocity() const
{
    if (_fusePlay)
        return kBurningSpeed;
    const Rigidbody* body = _body.Get();
    return body ? glm::length(body->velocity()) : 0.0f;
}
