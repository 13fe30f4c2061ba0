// Gameplay: the framework scenario "Gameplay" (priority 2 in the engine, so it runs before Menu). It holds
// the systems that time out pooled one-shot effects and sounds. Their owner registers a pair of hooks with
// SetSystemHooks; AddedToEngine runs the base step and then the add hook, RemovedFromEngine the remove
// hook and then the base step. Without hooks the scenario is empty. Main thread only.
#pragma once

#include <framework/ZilBaseScenario.h>

#include <functional>

class Gameplay : public ZilScenario
{
public:
    using Hook = std::function<void(Gameplay&)>;

    Gameplay() : ZilScenario("Gameplay") {}

    void AddedToEngine() override;
    void RemovedFromEngine() override;

    // Set before the boot adds the scenario (RegisterShellComponents time is early enough).
    static void SetSystemHooks(Hook aAdd, Hook aRemove);

private:
    static Hook& AddHook();
    static Hook& RemoveHook();
};
