#include "actors/eggs/EggSmashSystem.h"

#include "actors/base/ActorServices.h"
#include "actors/eggs/EggBlood.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/GameObject.h>
#include <platform/core/Random.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/ParticleSystem.h>
#include <publisher_kit/FlintboxConfig.h>

#include <string>

using namespace platform;

namespace
{
// The fragments' push: strength per kilogram, reach and lift (the explosion-force parameters).
constexpr float kFragmentForcePerMass = 350.0f;
constexpr float kFragmentRadius = 5.0f;
constexpr float kFragmentUpwards = 3.0f;

GameObject* OtherObject(const Collision& aCollision)
{
    return aCollision.gameObject;
}
} // namespace

void EggSmashSystem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("FragmentsContainer", FragmentsContainer);
    aVisitor.Field("RootContainer", RootContainer);
    aVisitor.Field("ExplosionPos", ExplosionPos);
    aVisitor.Field("SmashDelay", SmashDelay);
    aVisitor.Field("SmashImpuls", SmashImpuls);
    aVisitor.Field("BloodFlowing", BloodFlowing);
    aVisitor.Field("SmashEffects", SmashEffects);
    aVisitor.Field("CrackImage", CrackImage);
    aVisitor.Field("KinematicOnSmash", KinematicOnSmash);
    aVisitor.Field("NeedBloodPause", NeedBloodPause);
    aVisitor.Field("Rigidbody", Rigidbody);
    aVisitor.Field("PlaySmashSoundBol", PlaySmashSoundBol);
}

void EggSmashSystem::Init()
{
    _fragmetsList.clear();
    if (Transform* container = FragmentsContainer.Get())
        for (platform::Rigidbody* body : container->gameObject().GetComponentsInChildren<platform::Rigidbody>(true))
            _fragmetsList.emplace_back(body);
    _soundTresk.Reset(ActorServices::GetSound("SmashEgg"));
    _soundBol.Reset(ActorServices::GetSound("Bol_" + std::to_string(Random::Range(1, 5))));
    _soundSliz_2.Reset(ActorServices::GetSound("Sliz_2"));
    _soundSliz_3.Reset(ActorServices::GetSound("Sliz_3"));
    _rope.Reset(nullptr);
    if (Transform* root = RootContainer.Get())
        if (EggRope* rope = root->gameObject().GetComponentInChildren<EggRope>())
            _rope.Reset(&rope->gameObject());
}

std::pair<bool, bool> EggSmashSystem::SmashDetect(const Collision& aCollision)
{
    GameObject* other = OtherObject(aCollision);
    if (!_isAllowDetect || (other && other->GetComponent<MarkerDontSmashEgg>()))
        return {false, false};

    bool firstCrack = false;
    if (!_hasCrack)
    {
        _hasCrack = true;
        firstCrack = true;
        if (GameObject* crack = CrackImage.Get())
            crack->SetActive(true);
        if (AudioSource* s = _soundTresk.Get())
            s->Play();
        if (AudioSource* s = _soundBol.Get())
            s->Play();
        if (IEggAnimator* face = _eggAnimator.Get())
            face->PlayCryAnim(1.0f);
    }

    const float step = Time::fixedDeltaTime();
    const Vector3 force = step > 0.0f ? aCollision.impulse / step : Vector3(0.0f);
    const float squared = glm::dot(force, force);
    const bool breaks = squared >= SmashImpuls || (other && other->GetComponent<MarkerNeedSmashEgg>());
    if (breaks)
    {
        if (GameObject* rope = _rope.Get())
            rope->SetActive(false);
        if (_needAutoSmash)
            Smash();
    }
    return {firstCrack, breaks};
}

void EggSmashSystem::Smash()
{
    if (_hasSmash)
        return;
    _hasSmash = true;
    if (AudioSource* s = _soundBol.Get())
    {
        s->Stop();
        if (PlaySmashSoundBol)
            s->Play();
    }
    if (platform::Rigidbody* body = Rigidbody.Get(); body && !body->isKinematic())
        body->SetIsKinematic(KinematicOnSmash);

    Transform* effectsParent = RootContainer ? RootContainer->parent() : nullptr;
    if (ParticleSystem* blood = BloodFlowing.Get())
    {
        blood->transform().SetParent(effectsParent, true);
        blood->Play();
        if (NeedBloodPause)
            if (auto* eggBlood = blood->GetComponent<EggBlood>())
                eggBlood->SetPause();
    }

    // MaxFrailty 1 throws on the next frame; any other value waits the smash delay.
    const float pause = ActorServices::Config().GetMaxFrailty() == 1 ? 0.0f : SmashDelay;
    ActorServices::DelaySeconds(*this, pause, [this] { AfterSmashPause(); });
}

void EggSmashSystem::AfterSmashPause()
{
    if (platform::Rigidbody* body = Rigidbody.Get())
        body->SetIsKinematic(true);
    if (AudioSource* s = _soundTresk.Get())
        s->Stop();
    Transform* effectsParent = RootContainer ? RootContainer->parent() : nullptr;
    for (const Ref<ParticleSystem>& effect : SmashEffects)
        if (ParticleSystem* e = effect.Get())
        {
            e->transform().SetParent(effectsParent, true);
            e->Play();
        }
    SmashEffects.clear();
    if (AudioSource* s = _soundTresk.Get())
        s->Play();
    if (AudioSource* s = _soundSliz_2.Get())
        s->Play();
    if (AudioSource* s = _soundSliz_3.Get())
        s->Play();
    _needFragments = true;
}

void EggSmashSystem::FixedUpdate()
{
    if (!_needFragments)
        return;
    _needFragments = false;
    const Vector3 centre = ExplosionPos ? ExplosionPos->position() : transform().position();
    LaunchFragments(centre);
    _eventFragmentLaunched.Raise();
}

void EggSmashSystem::LaunchFragments(const Vector3& aExplosionPosition)
{
    // The shell is gone: its colliders would only throw the fragments that start inside it out of the
    // level in one step.
    if (platform::Rigidbody* body = Rigidbody.Get())
        for (Collider* collider : body->gameObject().GetComponents<Collider>())
            collider->SetEnabled(false);
    for (const Ref<platform::Rigidbody>& fragment : _fragmetsList)
    {
        platform::Rigidbody* body = fragment.Get();
        if (!body)
            continue;
        body->gameObject().SetActive(true);
        body->transform().SetParent(nullptr, true);
        body->AddExplosionForce(body->mass() * kFragmentForcePerMass, aExplosionPosition, kFragmentRadius,
                                kFragmentUpwards, ForceMode::Force);
        // A random tumble. As a torque of up to 500 it would give a light fragment a spin far past its cap
        // for the whole first step, enough to fling it through the player's line; as a spin it starts
        // within the cap (the template's fragments also keep to it inside every step). It turns about the
        // view axis, the only one the plane leaves them; x and y are still drawn so the random sequence
        // every other user sees stays as it was.
        const int x = Random::Range(-500, 500);
        const int y = Random::Range(-500, 500);
        const int z = Random::Range(-500, 500);
        (void)x;
        (void)y;
        body->SetAngularVelocity(Vector3(0.0f, 0.0f, body->maxAngularVelocity() * static_cast<float>(z) / 500.0f));
    }
}
