/*
 * Drives three kinds of character from standing to ragdoll, plus the controller that reacts when
 * the zombies are gone. Contacts, or for Zombie also displacement, lead to a one-time death
 * latched in _isDied; from then on FixedUpdate pushes the head with HeadImpuls at physics steps.
 * Zombie and Hostage swap an animated body for a separate ragdoll container, whereas Zombie2 has
 * no container and just loses its animator a few steps after the hit. Zombie deaths reach
 * RagdollController through the static Zombie::EventDied, so it has to subscribe in Initialize
 * before the first death. Zombie2 reports through TargetMarker::EventGeted instead and does not
 * enter that count.
 */
#include "actors/shooting/Zombies.h"

#include "actors/base/ActorServices.h"
#include "actors/base/DynamicMarker.h"
#include "actors/base/IPropLevelFlow.h"
#include "actors/base/IShootingSwitch.h"
#include "actors/base/Removers.h"
#include "actors/props/GlassObjects.h"
#include "actors/ragdolls/Pendulums.h"
#include "actors/ragdolls/Ragdolls.h"
#include "actors/targets/Targets.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/anim/Animator.h>
#include <platform/audio/AudioSource.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Random.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/ParticleSystem.h>

#include <algorithm>

using namespace platform;

namespace zombie_detail
{
const std::vector<std::string>& PainSounds()
{
    static const std::vector<std::string> sounds{"Pain_1", "Pain_2", "Pain_3", "Pain_4",
                                                 "Pain_5", "Pain_6", "Pain_7"};
    return sounds;
}

// Takes the larger of the two absolute speeds, not the relative one: own speed 3 against 5 gives
// 5, and two bodies moving side by side at 3 still give 3. A contact with something that has no
// rigidbody, such as plain scenery, is judged by this body's speed alone.
float ContactSpeed(const platform::Rigidbody* aOwn, const Collision& aCollision)
{
    const float own = aOwn ? Magnitude(aOwn->velocity()) : 0.0f;
    const float other = aCollision.rigidbody ? Magnitude(aCollision.rigidbody->velocity()) : 0.0f;
    return std::max(own, other);
}
} // namespace zombie_detail

namespace
{
// Plays aSpecific when it is set; otherwise takes the next name from the shared list and advances
// aIndex in the caller. Zombie and Zombie2 pass their own static counters, so their sequences run
// independently.
void PlayPain(const std::string& aSpecific, int& aIndex, float aPitch)
{
    const std::vector<std::string>& sounds = zombie_detail::PainSounds();
    std::string name = aSpecific;
    if (name.empty())
    {
        // The counter can be set from outside through SetSoundIndex, so it is checked before
        // indexing. A value of 9 falls back to 0, plays Pain_1 and leaves 1 behind.
        if (aIndex < 0 || aIndex >= static_cast<int>(sounds.size()))
            aIndex = 0;
        name = sounds[static_cast<std::size_t>(aIndex)];
        // Wraps at the end of the seven names: index 6 plays Pain_7 and the next is 0. The counter
        // moves on even if the sound is not found below.
        aIndex = (aIndex + 1) % static_cast<int>(sounds.size());
    }
    if (AudioSource* source = ActorServices::GetSound(name))
    {
        source->SetPitch(aPitch);
        source->Play();
    }
}

float DieSoundPitch()
{
    return Random::Range(1.4f, 1.5f);
}

void PlayAll(const std::vector<Ref<ParticleSystem>>& aSystems)
{
    for (const Ref<ParticleSystem>& system : aSystems)
        if (ParticleSystem* p = system.Get())
        {
            p->gameObject().SetActive(true);
            p->Play();
        }
}

// Turns the collider off at once for a delay of zero or less, otherwise through a delayed call on
// aHost. A null collider is accepted and ignored.
void SwitchColliderOff(Component& aHost, Collider* aCollider, float aDelay)
{
    if (!aCollider)
        return;
    if (aDelay <= 0.0f)
    {
        aCollider->SetEnabled(false);
        return;
    }
    // The delayed call holds a Ref and checks it again, because the collider may be gone by the
    // time the delay ends.
    Ref<Collider> held(aCollider);
    ActorServices::DelaySeconds(aHost, aDelay, [held] {
        if (Collider* c = held.Get())
            c->SetEnabled(false);
    });
}
} // namespace

// ---------------------------------------------------------------- Zombie

void Zombie::Awake()
{
    // Both are registered by name so they can be sent as messages. EndAnimationIdle1 is what keeps
    // the idle cycle going, since it schedules the next play.
    RegisterMessage("AllowTestDownPosition", [this] { AllowTestDownPosition(); });
    RegisterMessage("EndAnimationIdle1", [this] { EndAnimationIdle1(); });
}

void Zombie::Activate()
{
    ActiveObject::Activate();
    _animator.Reset(GetComponent<Animator>());
    _downLine = gameObject().engine().FindObjectOfType<IDownScreenLine>();
    // Colliders that lack a GlassImpulsException get one, and both of its factors are then set
    // from RaglollKoeffBreakGlass, overwriting values already there.
    for (platform::Collider* collider : GetComponentsInChildren<platform::Collider>())
    {
        GlassImpulsException* exception = collider->GetComponent<GlassImpulsException>();
        if (!exception)
            exception = collider->gameObject().AddComponent<GlassImpulsException>();
        exception->AddImpulsFoeff = RaglollKoeffBreakGlass;
        exception->AddVelocityFoeff = RaglollKoeffBreakGlass;
    }
    if (Transform* ragdoll = RagdollContainer.Get())
        ragdoll->gameObject().SetActive(false);
    _rigidbody.Reset(GetComponent<platform::Rigidbody>());
    // A first rest position is needed straight away, because FixedUpdate already measures
    // displacement during the second before it is taken again.
    _starPos = transform().position();
    ActorServices::DelaySeconds(*this, 1.0f, [this] {
        // Settled by now: the rest position is where it stands.
        _starPos = transform().position();
        if (platform::Rigidbody* body = _rigidbody.Get())
            body->Sleep();
    });
    sfgsdg();
}

// Schedules a single Idle1 play 3 to 10 s ahead and does not repeat by itself; the next one is
// scheduled when EndAnimationIdle1 arrives. A dead zombie schedules nothing, and an animator
// without the state is left as it is.
void Zombie::sfgsdg()
{
    if (_isDied)
        return;
    ActorServices::DelaySeconds(*this, Random::Range(3.0f, 10.0f), [this] {
        if (Animator* anim = _animator.Get(); anim && anim->HasState("Idle1"))
            anim->Play("Idle1");
    });
}

void Zombie::FixedUpdate()
{
    if (!IsActive())
        return;
    if (_isDied)
    {
        if (platform::Rigidbody* head = Head.Get())
            head->AddForce(HeadImpuls);
    }
    else if (Distance(transform().position(), _starPos) > CriticDist)
        Die(false);
    // Waits for AllowTestDownPosition, and needs both a down line and a head body; without either
    // of them the zombie is not removed here.
    if (_isAllowTestDown && _downLine)
        if (const Transform* line = _downLine->DownScreenPosition())
            if (platform::Rigidbody* head = Head.Get(); head && head->transform().position().y < line->position().y)
                Object::Destroy(&gameObject());
}

void Zombie::OnCollisionEnter(const Collision& aCollision)
{
    if (!IsActive() || _isDied)
        return;
    // The comparison is strict: with the default of 1.0, a contact at exactly 1.0 leaves the
    // zombie standing and one at 1.1 kills it with blood.
    if (zombie_detail::ContactSpeed(_rigidbody.Get(), aCollision) > CollisionVelocity)
        Die(true);
}

void Zombie::Die(bool aWithBlood)
{
    if (_isDied)
        return;
    // Comes before CreateRagdoll, which may schedule the delayed collider switch-off; stopping
    // routines afterwards could cancel that call too.
    StopAllRoutines();
    // Set before the remaining steps, so that a further Die call during them returns at once and
    // the death is reported a single time.
    _isDied = true;
    CreateRagdoll();
    PlaySoundDie();
    if (aWithBlood && AllowBlood)
        PlayAll(Blood);
    // Raised last, so listeners find the ragdoll already on and IsDied() true.
    EventDied.Raise(this);
}

void Zombie::CreateRagdoll()
{
    if (platform::Rigidbody* body = _rigidbody.Get())
        Object::Destroy(body);
    // Cleared right after the destroy request, so that Rigidbody() returns null from here on
    // instead of a body that is on its way out.
    _rigidbody.Reset();
    SwitchColliderOff(*this, Collider.Get(), colliderDelay);
    if (Animator* anim = _animator.Get())
        anim->SetEnabled(false);
    if (Transform* ragdoll = RagdollContainer.Get())
        ragdoll->gameObject().SetActive(true);
}

void Zombie::PlaySoundDie()
{
    PlayPain(SpecificSound, _SoundInd, DieSoundPitch());
}

void Zombie::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("RagdollContainer", RagdollContainer);
    aVisitor.Field("CollisionVelocity", CollisionVelocity);
    aVisitor.Field("colliderDelay", colliderDelay);
    aVisitor.Field("Blood", Blood);
    aVisitor.Field("Head", Head);
    aVisitor.Field("HeadImpuls", HeadImpuls);
    aVisitor.Field("Collider", Collider);
    aVisitor.Field("CriticDist", CriticDist);
    aVisitor.Field("SpecificSound", SpecificSound);
    aVisitor.Field("AllowBlood", AllowBlood);
    aVisitor.Field("RaglollKoeffBreakGlass", RaglollKoeffBreakGlass);
}

// ---------------------------------------------------------------- Zombie2

void PartZombie::OnCollisionEnter(const Collision& aCollision)
{
    Zombie2* owner = Zombie.Get();
    if (!owner || !aCollision.gameObject)
        return;
    // Contacts with anything but a ragdoll part or a marked dynamic body are ignored, whatever
    // their speed.
    if (!aCollision.gameObject->GetComponent<PartRagdoll>() && !aCollision.gameObject->GetComponent<DynamicMarker>())
        return;
    // Happens before the owner's own death check, so parts touched after the first hit still move
    // to the dead layer while Die() does nothing more.
    gameObject().SetLayer(Zombie2::kDeadLayer);
    owner->Die();
}

void Zombie2::Activate()
{
    ActiveObject::Activate();
    _downLine = gameObject().engine().FindObjectOfType<IDownScreenLine>();
    _animator.Reset(GetComponent<Animator>());
    // Reuses a relay already on the collider, so a second activation, for instance by Start after
    // an explicit call, does not add another.
    for (platform::Collider* collider : GetComponentsInChildren<platform::Collider>())
    {
        PartZombie* relay = collider->GetComponent<PartZombie>();
        if (!relay)
            relay = collider->gameObject().AddComponent<PartZombie>();
        relay->Zombie.Reset(this);
    }
    if (Animator* anim = _animator.Get())
        anim->SetSpeed(Random::Range(0.8f, 1.0f));
    _rigidbody.Reset(GetComponent<platform::Rigidbody>());
}

void Zombie2::Die()
{
    if (_isDied)
        return;
    StopAllRoutines();
    _isDied = true;
    // Death is only latched here; the visible part waits for FixedUpdate to count the steps down.
    _dieSteps = kDieSteps;
}

void Zombie2::PlaySoundDie()
{
    // Names from the shared list play at 0.8, a specific sound at 1.4 to 1.5.
    PlayPain(SpecificSound, _SoundInd, SpecificSound.empty() ? 0.8f : DieSoundPitch());
}

void Zombie2::FixedUpdate()
{
    // Counts 5, 4, 3, 2, 1 and acts on the fifth step, when the value reaches 0. The idle value -1
    // and the final 0 both fail the first test, so this runs once per death. It stands before the
    // IsActive check, so the countdown finishes even if the object is deactivated meanwhile.
    if (_dieSteps > 0 && --_dieSteps == 0)
    {
        if (Animator* anim = _animator.Get())
            anim->SetEnabled(false);
        PlaySoundDie();
        if (AllowBlood)
            PlayAll(Blood);
        TargetMarker::EventGeted().Raise(&transform());
    }
    if (!IsActive())
        return;
    if (_isDied)
        if (platform::Rigidbody* head = Head.Get())
            head->AddForce(HeadImpuls);
    // The head must be 3 units below the line: with the line at -5, removal starts below -8.
    if (_downLine)
        if (const Transform* line = _downLine->DownScreenPosition())
            if (platform::Rigidbody* head = Head.Get(); head && head->transform().position().y < line->position().y - 3.0f)
                Object::Destroy(&gameObject());
}

void Zombie2::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Blood", Blood);
    aVisitor.Field("Head", Head);
    aVisitor.Field("HeadImpuls", HeadImpuls);
    aVisitor.Field("SpecificSound", SpecificSound);
    aVisitor.Field("AllowBlood", AllowBlood);
}

// ---------------------------------------------------------------- Hostage

void Hostage::Activate()
{
    ActiveObject::Activate();
    if (Transform* ragdoll = RagdollContainer.Get())
        ragdoll->gameObject().SetActive(false);
    _rigidbody.Reset(GetComponent<platform::Rigidbody>());
    _animator.Reset(GetComponent<Animator>());
}

void Hostage::Happy()
{
    ActorServices::DelaySeconds(*this, HappyDelay, [this] {
        // _isDied is tested when the delay ends, because the hostage's death does not stop pending
        // routines.
        if (Animator* anim = _animator.Get(); anim && !_isDied)
            anim->Play("wave");
    });
}

void Hostage::OnCollisionEnter(const Collision& aCollision)
{
    if (!IsActive() || _isDied)
        return;
    if (zombie_detail::ContactSpeed(_rigidbody.Get(), aCollision) <= CollisionVelocity)
        return;
    _isDied = true;
    CreateRagdoll();
    for (ParticleSystem* effect : {BloodExplosionEffect.Get(), BloodFlowingEffect.Get()})
        if (effect)
            effect->Play();
    EventDied.Raise(this);
}

// Besides swapping the body for the ragdoll, this also fails the level, so calling it directly has
// that effect as well.
void Hostage::CreateRagdoll()
{
    if (platform::Rigidbody* body = _rigidbody.Get())
        Object::Destroy(body);
    _rigidbody.Reset();
    SwitchColliderOff(*this, GetComponent<platform::Collider>(), colliderDelay);
    if (Animator* anim = _animator.Get())
        anim->SetEnabled(false);
    if (Transform* ragdoll = RagdollContainer.Get())
        ragdoll->gameObject().SetActive(true);
    if (IPropLevelFlow* flow = FindPropLevelFlow(*this))
        flow->ActivateLevelFail();
}

void Hostage::FixedUpdate()
{
    if (!_isDied)
        return;
    if (platform::Rigidbody* head = Head.Get())
    {
        head->AddForce(HeadImpuls);
        if (head->transform().position().y < kRemoveY)
            Object::Destroy(&gameObject());
    }
}

void Hostage::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("RagdollContainer", RagdollContainer);
    aVisitor.Field("CollisionVelocity", CollisionVelocity);
    aVisitor.Field("colliderDelay", colliderDelay);
    aVisitor.Field("BloodExplosionEffect", BloodExplosionEffect);
    aVisitor.Field("BloodFlowingEffect", BloodFlowingEffect);
    aVisitor.Field("Head", Head);
    aVisitor.Field("HeadImpuls", HeadImpuls);
    aVisitor.Field("HappyDelay", HappyDelay);
}

// ---------------------------------------------------------------- RagdollController

void RagdollController::Initialize()
{
    ActiveObject::Initialize();
    // A second subscription would count each death twice, so a nonzero handle blocks it.
    if (_subscription == 0)
        _subscription = Zombie::EventDied.Subscribe(this, [this](Zombie* aZombie) { OnZombieDied(aZombie); });
}

void RagdollController::Activate()
{
    ActiveObject::Activate();
    _zombiesList.clear();
    // The list is rebuilt from the level on each activation, then its zombies are activated and
    // the count is reset to its size.
    for (Zombie* zombie : gameObject().engine().FindObjectsOfType<Zombie>())
        _zombiesList.emplace_back(zombie);
    for (const Ref<Zombie>& zombie : _zombiesList)
        if (Zombie* z = zombie.Get())
            z->Activate();
    _countOnLevel = static_cast<int>(_zombiesList.size());
}

void RagdollController::OnZombieDied(Zombie*)
{
    // With three zombies the count goes 2, 1, 0, and the third death passes the test below. Which
    // zombie died does not matter.
    _countOnLevel -= 1;
    if (_countOnLevel > 0)
        return;
    if (IShootingSwitch* shooting = ManagerControllers::GetController<IShootingSwitch>())
        shooting->EnableShooting();
    else
        A::Warning("RagdollController: the level has no shooting to switch on", "[RagdollController]");
    if (::Hostage* hostage = Hostage.Get())
        hostage->Happy();
}

void RagdollController::OnDestroy()
{
    // The event is static and outlives this object, while the handler captures this; leaving it
    // subscribed would call into a destroyed controller.
    Zombie::EventDied.Unsubscribe(_subscription);
    _subscription = 0;
}

void RagdollController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Hostage", Hostage);
}
