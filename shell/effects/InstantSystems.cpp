/*
 * Runs down the time left of the playing one-shots and sends stopped ones back to their pools,
 * with the same two steps for sounds and effects.
 */
#include "shell/effects/InstantSystems.h"

#include "shell/registry/Gameplay.h"

#include <platform/core/Time.h>

void InstantSoundSystem::UpdateNode(InstantSound* aSound, ZilPoolable* aPoolable)
{
    if (aSound->IsPlaying())
    {
        aSound->SetDuration(aSound->Duration() - platform::Time::deltaTime());
        if (aSound->Duration() <= 0.0f)
            aSound->Stop();
    }
    // Tested after the countdown, so an expiry is handled in the same step: 0.010 s left minus a
    // 0.016 s frame is below 0, Stop() raises the flag and the instance goes back.
    if (aSound->IsStopped())
    {
        aSound->SetStopped(false);
        aPoolable->ReturnToPool();
    }
}

void InstantEffectSystem::UpdateNode(InstantEffect* aEffect, ZilPoolable* aPoolable)
{
    if (aEffect->IsPlaying())
    {
        aEffect->SetDuration(aEffect->Duration() - platform::Time::deltaTime());
        if (aEffect->Duration() <= 0.0f)
            aEffect->Stop();
    }
    if (aEffect->IsStopped())
    {
        // Instances are reused; a flag left set would send this one back on its first step after
        // the next extraction.
        aEffect->SetStopped(false);
        aPoolable->ReturnToPool();
    }
}

void InstallInstantSystems()
{
    Gameplay::SetSystemHooks(
        [](Gameplay& aGameplay) {
            aGameplay.Add<InstantSoundSystem>(0);
            aGameplay.Add<InstantEffectSystem>(0);
        },
        nullptr);
}
