/*
 * Runs optional hooks around the base engine steps; both hooks are function-local statics shared
 * by all instances, and an empty one is skipped because calling it would throw.
 */
#include "shell/registry/Gameplay.h"

void Gameplay::AddedToEngine()
{
    ZilScenario::AddedToEngine();
    if (AddHook())
    {
        AddHook()(*this);
    }
}

void Gameplay::RemovedFromEngine()
{
    if (RemoveHook())
    {
        RemoveHook()(*this);
    }
    ZilScenario::RemovedFromEngine();
}

void Gameplay::SetSystemHooks(Hook aAdd, Hook aRemove)
{
    AddHook() = std::move(aAdd);
    RemoveHook() = std::move(aRemove);
}

Gameplay::Hook& Gameplay::AddHook()
{
    static Hook hook;
    return hook;
}

Gameplay::Hook& Gameplay::RemoveHook()
{
    static Hook hook;
    return hook;
}
