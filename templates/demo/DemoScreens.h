// DemoScreens: the demo scene's start edge. Opened alone, the scene remembers itself and goes through the
// boot scene, which comes back to it. Loaded by the boot, it makes sure the Menu scenario holds the
// template screens the demo drives (in the order they look each other up: HUD, flying coins, debriefing,
// then health bars and touch stick; the ones already there stay), shows the HUD, the stick and the health
// bars, and puts them away when the scene goes (the stick's view inactive, so that its touch area does not
// take the presses of the level that follows). The pools of its presets are made once per process (a
// restart of the scene finds them there). The screens stay in the Menu scenario, hidden, after it.
// Main thread only.
#pragma once

#include <framework/ZilPool.h>
#include <platform/core/Behaviour.h>
#include <platform/data/AssetRef.h>

#include <vector>

class DemoScreens : public platform::Behaviour
{
public:
    // ---- editor fields ----
    std::vector<platform::AssetRef<ZilPoolPreset>> pools;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
    void OnDestroy() override;

    // Creates the missing template screens in the Menu scenario; false without one.
    static bool InstallScreens();
    // Makes the pools of aPresets that do not exist yet.
    static void InstallPools(const std::vector<platform::AssetRef<ZilPoolPreset>>& aPresets);

private:
    bool _installed = false;
    bool _shown = false;
};
