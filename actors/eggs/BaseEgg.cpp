/*
 * Holds what the egg classes share: reading the body's speed, turning a fragment launch into a
 * single death callback, and the sounds of a fall. TakeFallSounds must run before PlayFallSounds
 * for anything to be heard.
 */
#include "actors/eggs/IEggSmashSystem.h"
#include "actors/eggs/BaseEgg.h"

#include "actors/base/ActorServices.h"

#include <platform/audio/AudioSource.h>
#include <platform/physics/Rigidbody.h>

#include <glm/geometric.hpp>

using namespace platform;

float BaseEgg::BodySpeed() const
{
    const Rigidbody* body = _body.Get();
    return body ? glm::length(body->velocity()) : 0.0f;
}

void BaseEgg::FollowFragments(IEggSmashSystem& aSmash, std::function<void()> aDie)
{
    // Dropping the earlier subscription first makes a repeated call replace the callback instead
    // of adding a second one.
    aSmash.EventFragmentLaunched().Unsubscribe(_fragmentSubscription);
    _fragmentSubscription = aSmash.EventFragmentLaunched().Subscribe(this, [this, die = std::move(aDie)] {
        if (IEggSmashSystem* smash = EggSmashSystem())
            smash->EventFragmentLaunched().Unsubscribe(_fragmentSubscription);
        _fragmentSubscription = 0;
        die();
    });
}

void BaseEgg::TakeFallSounds()
{
    _soundSmash.Reset(ActorServices::GetSound("SmashEgg"));
    _soundSliz_2.Reset(ActorServices::GetSound("Sliz_2"));
    _soundSliz_3.Reset(ActorServices::GetSound("Sliz_3"));
}

void BaseEgg::PlayFallSounds()
{
    // Each handle is tested on its own, so one missing sound does not silence the others.
    for (const Ref<AudioSource>* s : {&_soundSmash, &_soundSliz_2, &_soundSliz_3})
        if (AudioSource* source = s->Get())
            source->Play();
}
