/*
 * Decides when pick-ups count as taken or lost and plays out what follows. A contact with a
 * ragdoll part latches a touched flag and triggers the reward, while timed TestDown calls compare
 * the height with the level's down line and fail the level for an untouched target. TargetCoin
 * starts that watch when a moving body hits it, whereas FallingTarget starts it by itself and
 * leaves the reward to OnTouched in its subclasses. GoldKey and LevelCoin react to triggers
 * instead, have no fall watch and cannot fail the level.
 */
#include "actors/targets/Targets.h"

#include "actors/balls/BallItems.h"
#include "actors/base/ActorServices.h"
#include "actors/base/IPropLevelFlow.h"
#include "actors/base/Removers.h"
#include "actors/ragdolls/Pendulums.h"

#include <platform/anim/Animator.h>
#include <platform/audio/AudioSource.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/core/Random.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/Camera.h>
#include <platform/render/ParticleSystem.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>

#include <cmath>

using namespace platform;

namespace
{
bool IsRagdoll(const GameObject* aObject)
{
    return aObject && aObject->GetComponent<PartRagdoll>();
}

bool LevelFailActive(const Component& aAsker)
{
    IPropLevelFlow* flow = aAsker.gameObject().engine().FindObjectOfType<IPropLevelFlow>();
    return flow && flow->IsLevelFailActive();
}

void FailLevel(const Component& aAsker)
{
    if (IPropLevelFlow* flow = FindPropLevelFlow(aAsker))
        flow->ActivateLevelFail();
}

// Moves an effect out of the object about to go, so it plays on where the object was.
void PlayLeftBehind(ParticleSystem* aEffect, Transform& aOwner)
{
    if (!aEffect)
        return;
    aEffect->transform().SetParent(aOwner.parent(), true);
    aEffect->gameObject().SetActive(true);
    aEffect->Play();
}
} // namespace

// The event is a function-local static, built on first use, so subscribers do not depend on the
// initialisation order of other source files.
Event<Transform*>& TargetMarker::EventGeted()
{
    static Event<Transform*> event;
    return event;
}

// Looks the line up anew on each call instead of caching it, so a line that appears or moves later
// is respected. Falls back to -10 when there is no line or it has no position.
float TargetDownLineY(const Component& aAsker)
{
    if (IDownScreenLine* line = aAsker.gameObject().engine().FindObjectOfType<IDownScreenLine>())
        if (Transform* down = line->DownScreenPosition())
            return down->position().y;
    return kDefaultDownY;
}

// ---------------------------------------------------------------- TargetCoin

void TargetCoin::Awake()
{
    RegisterMessage("TestDown", [this] { TestDown(); });
}

void TargetCoin::Start()
{
    _rigidbody.Reset(GetComponent<Rigidbody>());
    _startPos = transform().position();
    // Contacts that arrive before Start are ignored, although SetTouch can still be called
    // directly.
    _allowTestCollision = true;
}

void TargetCoin::OnCollisionEnter(const Collision& aCollision)
{
    if (!_allowTestCollision)
        return;
    const GameObject* other = aCollision.gameObject;
    if (IsRagdoll(other))
    {
        SetTouch();
        return;
    }
    const Rigidbody* body = aCollision.rigidbody;
    // A body that is not kinematic may have knocked the coin loose, so its fall is watched from
    // now on. The animator is switched off so that it no longer drives the coin's motion.
    if (body && !body->isKinematic())
    {
        StartFallWatch();
        if (Animator* animator = GetComponent<Animator>())
            animator->SetEnabled(false);
    }
}

// Takes the coin, either from the collision above or through IRagdollTouchable. The coin comes
// loose in any case, but the reward is given once and not while a level fail is active.
void TargetCoin::SetTouch()
{
    if (Animator* animator = GetComponent<Animator>())
        animator->SetEnabled(false);
    if (Rigidbody* body = _rigidbody.Get())
        body->SetIsKinematic(false);
    if (_hasRagdollTouched || LevelFailActive(*this))
        return;
    _hasRagdollTouched = true;
    TargetMarker::EventGeted().Raise(&transform());
    // Must come before the coin is hidden and destroyed, as the effect would go with its parent.
    PlayLeftBehind(TakeEffect.Get(), transform());
    ActorServices::PlaySound(NameTakeSound);
    // Stops a fall watch that an earlier knock may have started.
    CancelInvoke();
    gameObject().SetActive(false);
    Object::Destroy(&gameObject());
}

void TargetCoin::StartFallWatch()
{
    // The flag stays set, so repeated knocks do not stack further timers. The first check comes
    // after 0.5 s, the next ones every 0.25 s.
    if (_hasNoRagdollTouched)
        return;
    _hasNoRagdollTouched = true;
    InvokeRepeating("TestDown", 0.5f, 0.25f);
}

void TargetCoin::TestDown()
{
    // Being level with the line still counts as up: with the line at -10, a coin at -10 stays and
    // one at -10.2 is lost.
    if (transform().position().y >= TargetDownLineY(*this))
        return;
    CancelInvoke("TestDown");
    if (!_hasRagdollTouched)
        FailLevel(*this);
    gameObject().SetActive(false);
    Object::Destroy(&gameObject());
}

void TargetCoin::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("TakeEffect", TakeEffect);
    aVisitor.Field("NameTakeSound", NameTakeSound);
}

// ---------------------------------------------------------------- TargetUp and Traget

void FallingTarget::Awake()
{
    RegisterMessage("TestDown", [this] { TestDown(); });
}

void FallingTarget::Start()
{
    _rigidbody.Reset(GetComponent<Rigidbody>());
    _startPos = transform().position();
    _allowTestDown = true;
    // The watch runs without needing a knock; the first check comes 2 s after Start.
    InvokeRepeating("TestDown", 2.0f, 0.25f);
}

void FallingTarget::OnCollisionEnter(const Collision& aCollision)
{
    // The first ragdoll contact latches _hasTouched, so OnTouched runs once per target.
    if (!_allowTestCollision || _hasTouched || !IsRagdoll(aCollision.gameObject))
        return;
    _hasTouched = true;
    OnTouched();
}

void FallingTarget::FixedUpdate()
{
    if (!_hasTouched)
        return;
    Rigidbody* body = _rigidbody.Get();
    // The extra force starts once a touched target has moved more than CriticYDist up or down.
    // From a start height of 2 with the default of 1, that means above 3 or below 1. It is then
    // added at each physics step.
    if (body && std::fabs(transform().position().y - _startPos.y) > CriticYDist)
        body->AddForce(FallForce, ForceMode::Force);
}

void FallingTarget::TestDown()
{
    if (!_allowTestDown || transform().position().y >= TargetDownLineY(*this))
        return;
    CancelInvoke("TestDown");
    _allowTestDown = false;
    // A target touched beforehand is removed without failing the level.
    if (!_hasTouched)
        FailLevel(*this);
    Object::Destroy(&gameObject());
}

void FallingTarget::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("CriticYDist", CriticYDist);
    aVisitor.Field("FallForce", FallForce);
}

// Releases the target and shows the reward through the level flow. Unlike Traget, it does not
// raise EventGeted.
void TargetUp::OnTouched()
{
    if (Rigidbody* body = Body())
    {
        body->SetConstraints(RigidbodyConstraints::None);
        body->SetIsKinematic(false);
    }
    if (IPropLevelFlow* flow = FindPropLevelFlow(*this))
    {
        flow->FlashColor(Color(1, 0, 0, 1));
        flow->ShowStars(transform().position() + Vector3(0.0f, 2.0f, 0.0f));
    }
    // GetChild(0) is reached only when a child exists.
    if (transform().childCount() > 0)
        transform().GetChild(0)->gameObject().SetActive(false);
}

// Lifts the constraints but leaves the kinematic flag alone, then signals the take and moves the
// object to the taken layer.
void Traget::OnTouched()
{
    if (Rigidbody* body = Body())
        body->SetConstraints(RigidbodyConstraints::None);
    TargetMarker::EventGeted().Raise(&transform());
    gameObject().SetLayer(kTakenLayer);
}

// ---------------------------------------------------------------- GoldKey

void GoldKey::Start()
{
    _animator.Reset(GetComponent<Animator>());
}

void GoldKey::Activate()
{
    // Switches just the trigger, so a deactivated key stays visible but cannot be taken.
    if (Collider* trigger = Trigger.Get())
        trigger->SetEnabled(true);
}

void GoldKey::Deactivate()
{
    if (Collider* trigger = Trigger.Get())
        trigger->SetEnabled(false);
}

void GoldKey::OnTriggerEnter(Collider& aOther)
{
    if (_hasTaked || !IsRagdoll(&aOther.gameObject()))
        return;
    // Set before the event and the flight, so further ragdoll parts entering the trigger do not
    // take the key again.
    _hasTaked = true;
    EventGetKey.Raise(this);
    FlyAway();
}

void GoldKey::FlyAway()
{
    PlayLeftBehind(TakeEffect.Get(), transform());
    if (AudioSource* source = audioSourceTake.Get())
        source->Play();
    // Without its body the key is no longer moved by physics, which would work against the tween.
    if (Rigidbody* body = GetComponent<Rigidbody>())
        Object::Destroy(body);
    if (Collider* trigger = Trigger.Get())
        trigger->SetEnabled(false);
    if (Animator* animator = _animator.Get())
        animator->SetSpeed(2.0f);
    Vector3 away = transform().position();
    // Only z changes, so the key keeps its x and y while it moves to z = -1. The move takes 1 s
    // and the shrinking 0.2 s, so it is destroyed after about 1.2 s.
    away.z = -1.0f;
    Ref<GoldKey> self(this);
    Tween sequence = Tweens::Sequence();
    sequence.Append(DoMove(transform(), away, 1.0f).SetEase(Ease::OutFlash));
    sequence.Append(DoScale(transform(), 0.0f, 0.2f));
    sequence.OnComplete([self] {
        if (GoldKey* key = self.Get())
            Object::Destroy(&key->gameObject());
    });
}

void GoldKey::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Trigger", Trigger);
    aVisitor.Field("TakeEffect", TakeEffect);
    aVisitor.Field("audioSourceTake", audioSourceTake);
}

// ---------------------------------------------------------------- LevelCoin

void LevelCoin::Start()
{
    // With Hide at its default of true the object starts inactive and has to be activated from
    // elsewhere.
    gameObject().SetActive(!Hide);
}

void LevelCoin::OnTriggerEnter(Collider& aOther)
{
    if (_isActive || !aOther.gameObject().GetComponent<BubbleItem>())
        return;
    _isActive = true;
    if (Animator* animator = GetComponent<Animator>())
        animator->SetEnabled(false);
    if (Rigidbody* body = GetComponent<Rigidbody>())
    {
        // Must precede AddForce and AddTorque, because a kinematic body does not respond to
        // forces.
        body->SetIsKinematic(false);
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        body->SetConstraints(RigidbodyConstraints::None);
        // Stays zero without a main camera or when the coin sits at the camera's position, where
        // normalising would divide by zero. The push then consists of up alone.
        Vector3 toCamera(0.0f);
        if (Camera* camera = Camera::main())
        {
            const Vector3 d = camera->transform().position() - transform().position();
            if (glm::length(d) >= 0.00001f)
                toCamera = glm::normalize(d);
        }
        // With the default Impuls of 100 the push towards the camera is between 70 and 130, and up
        // is added unscaled. The torque below uses the same value on all three axes.
        body->AddForce(toCamera * Random::Range(0.7f * Impuls, 1.3f * Impuls) + up, ForceMode::Force);
        body->AddTorque(Vector3(ForceTorque), ForceMode::Force);
    }
    // Captures a Ref rather than this, so the delayed call finds nothing to do if the coin has
    // already gone.
    Ref<GameObject> self(&gameObject());
    ActorServices::DelaySeconds(*this, 2.0f, [self] {
        if (GameObject* coin = self.Get())
            Object::Destroy(coin);
    });
}

void LevelCoin::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Impuls", Impuls);
    aVisitor.Field("ForceTorque", ForceTorque);
    aVisitor.Field("up", up);
    aVisitor.Field("Hide", Hide);
}
