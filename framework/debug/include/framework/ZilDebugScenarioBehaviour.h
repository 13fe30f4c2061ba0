// The scene component on a timing scenario's container object: it only points back at the scenario whose
// figures the container's name shows, for inspecting it in the scene. The pointer is cleared when the
// scenario is destroyed.
#pragma once

#include <platform/core/Behaviour.h>

class ZilDebugScenario;

class ZilDebugScenarioBehaviour : public platform::Behaviour
{
public:
    void Init(ZilDebugScenario* aScenario) { Scenario = aScenario; }

    ZilDebugScenario* Scenario = nullptr;
};
