/*
 * Takes a mine from a frozen swell clip to its burst. Contacts and bursting neighbours both go
 * through StartBoom, which sets the clip's speed and marks the contact; the clip itself then
 * brings on the burst by sending OnSweell. A chain of mines therefore spreads through their clips
 * and not by nested calls. The Trigger object is hidden from the start, yet its scale is read at
 * the burst.
 */
#include "actors/hazards/Bomb.h"

#include "actors/base/ActorServices.h"
#include "actors/movers/CameraMover.h"
#include "actors/movers/MoveUpPerformer.h"

#include <framework/ZilCameraShake.h>
#include <platform/anim/Animator.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Physics.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/Camera.h>

#include <algorithm>

using namespace platform;

void Bomb::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("DelayStartCollision", DelayStartCollision);
    aVisitor.Field("ForceBlast", ForceBlast);
    aVisitor.Field("ForceTorque", ForceTorque);
    aVisitor.Field("Trigger", Trigger);
    aVisitor.Field("Blast", Blast);
    aVisitor.Mask("LayerMask", LayerMask);
    aVisitor.Field("ExcludeColliders", ExcludeColliders);
}

void Bomb::Awake()
{
    RegisterMessage("OnSweell", [this] { OnSweell(); });
}

void Bomb::Start()
{
    if (Transform* trigger = Trigger.Get())
        trigger->gameObject().SetActive(false);
    _animator.Reset(GetComponent<Animator>());
    if (Animator* animator = _animator.Get())
        animator->SetSpeed(0.0f);
    else
        LogWarning("actors", Path() + ": the mine has no animator; it never swells");
    ActorServices::DelaySeconds(*this, DelayStartCollision, [this] { Activate(); });
}

void Bomb::Activate()
{
    _isActive = true;
}

// The speed is set whether or not the mine is armed, so a neighbour's burst also sets off a mine
// still in its start delay. _isActive decides just whether the contact is marked.
void Bomb::StartBoom(float aAnimSpeed)
{
    if (Animator* animator = _animator.Get())
        animator->SetSpeed(aAnimSpeed);
    if (_isActive && !_hasCollision)
        _hasCollision = true;
}

void Bomb::OnCollisionEnter(const Collision&)
{
    if (_isActive && !_hasCollision)
        StartBoom(1.0f);
}

void Bomb::OnSweell()
{
    // A looping swell clip would call this again at every wrap; the mine bursts once.
    if (_burst)
        return;
    _burst = true;
    Transform* parent = transform().parent();
    if (GameObject* blast = Blast.Get())
    {
        // Moved out before the mine is destroyed below, since children go with their parent.
        blast->transform().SetParent(parent, true);
        blast->SetActive(true);
    }
    if (CameraMover* mover = GetComponentInChildren<CameraMover>(true))
    {
        // The move outlives the mine.
        mover->transform().SetParent(parent, true);
        mover->Activate();
    }

    // The scale is used whole as the radius: an x of 3 reaches 3 units. Without a Trigger the
    // radius is 0.
    const float radius = Trigger ? Trigger->localScale().x : 0.0f;
    const Vector3 centre = transform().position();
    Camera* camera = Camera::main();
    const Vector3 towards = camera ? camera->transform().position() - centre : Vector3(0.0f, 0.0f, -1.0f);
    // Normalising a near-zero vector could give NaN; a camera right at the mine means no throw,
    // just the spin.
    const Vector3 throwDirection = glm::length(towards) > 0.00001f ? glm::normalize(towards) : Vector3(0.0f);

    Physics::OverlapSphere(centre, radius, _overlaps, LayerMask);
    std::vector<Ref<Collider>> hits(_overlaps.begin(), _overlaps.end());
    for (const Ref<Collider>& ref : hits)
    {
        Collider* collider = ref.Get();
        if (!collider)
            continue;
        GameObject& object = collider->gameObject();
        // Stands before the marker and exclusion tests, so a neighbouring mine swells without a
        // BombDetectMarker and even when its collider is excluded.
        if (Bomb* neighbour = object.GetComponentInParent<Bomb>(); neighbour && neighbour != this)
            neighbour->StartBoom(kNeighbourSwellSpeed);
        if (!object.GetComponent<BombDetectMarker>())
            continue;
        if (std::any_of(ExcludeColliders.begin(), ExcludeColliders.end(),
                        [collider](const Ref<Collider>& aEx) { return aEx.Raw() == collider; }))
            continue;
        Rigidbody* body = collider->attachedRigidbody();
        if (!body)
            body = object.AddComponent<Rigidbody>();
        if (MoveUpPerformer* mover = object.GetComponent<MoveUpPerformer>())
            mover->StopMove();
        // A kinematic body ignores forces, so this has to come before AddForce and AddTorque.
        body->SetIsKinematic(false);
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        body->SetConstraints(RigidbodyConstraints::None);
        // With ForceBlast 500 the force lies between 350 and 650. It isn't scaled by mass, so
        // heavier bodies gain less speed.
        body->AddForce(throwDirection * (Random::Range(kMinThrow, kMaxThrow) * ForceBlast), ForceMode::Force);
        body->AddTorque(Vector3(ForceTorque), ForceMode::Force);
        if (ZilCameraShake* shake = camera ? camera->GetComponent<ZilCameraShake>() : nullptr)
            shake->Shake("spike_hit");
        else if (!_warnedNoShake)
        {
            _warnedNoShake = true;
            LogError("actors", Path() + ": the main camera has no ZilCameraShake for the mine's \"spike_hit\"");
        }
    }
    Object::Destroy(&gameObject());
}
