/*
 * Pauses the particle system on its own object kPauseDelay seconds after SetPause, provided the
 * object is active when asked.
 */
#include "actors/eggs/EggBlood.h"

#include "actors/base/ActorServices.h"

#include <platform/core/GameObject.h>
#include <platform/render/ParticleSystem.h>

void EggBlood::SetPause()
{
    if (!gameObject().activeInHierarchy())
        return;
    ActorServices::DelaySeconds(*this, kPauseDelay, [this] {
        if (auto* particles = GetComponent<platform::ParticleSystem>())
            particles->Pause();
    });
}
