// The two lifetime systems of the pooled one-shots, run by the Gameplay scenario's execute phase at
// priority 0, one step per instance out of its pool per frame: a playing instance's time left drops by the
// frame's game time (so nothing ends at time scale 0) and it stops at 0 or below; a stopped one is
// returned to its pool (which removes its entity from the engine). A Stop() from outside returns it on
// the next frame. InstallInstantSystems makes the Gameplay scenario add both when it joins the engine.
#pragma once

#include "shell/effects/InstantEffect.h"
#include "shell/effects/InstantSound.h"

#include <framework/ZilPool.h>
#include <framework/ZilSimpleSystem.h>

class InstantSoundSystem : public ZilSimpleSystem<InstantSound, ZilPoolable>
{
public:
    void UpdateNode(InstantSound* aSound, ZilPoolable* aPoolable) override;
};

class InstantEffectSystem : public ZilSimpleSystem<InstantEffect, ZilPoolable>
{
public:
    void UpdateNode(InstantEffect* aEffect, ZilPoolable* aPoolable) override;
};

void InstallInstantSystems();
