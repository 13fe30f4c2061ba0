// DemoScreens: the demo scene's start edge. Opened alone, the scene remembers itself and goes through the
// boot scene, which comes back to it. Loaded by the boot, it makes sure the Menu scenario holds the
// template screens the demo drives (in the order they look each other up: HUD, flying coins, debriefing,
// then health bars and touch stick; the ones already there stay), shows the HUD, the stick and the health
// bars, and puts them away when the scene goes. The screens stay in the Menu scenario, hidden, after it.
// Main thread only.
#pragma once

#include <platform/core/Behaviour.h>

class DemoScreens : public platform::Behaviour
{
public:
    void Start() override;
    void OnDestroy() override;

    // Creates the missing template screens in the Menu scenario; false without one.
    static bool InstallScreens();

private:
    bool _shown = false;
};
