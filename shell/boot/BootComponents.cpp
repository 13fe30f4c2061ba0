#include "shell/boot/BootComponents.h"

#include "shell/boot/Game.h"
#include "shell/effects/InstantSystems.h"
#include "shell/effects/OneShotSets.h"
#include "shell/notify/NotifyManager.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/stats/StatsSettings.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/ui/UiComponents.h"

#include <framework/ZilCameraShake.h>
#include <framework/ZilPoolLoader.h>
#include <platform/data/ComponentRegistry.h>

void RegisterBootComponents(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<Game>("Game");
    aRegistry.Register<StatsWrapper>("StatsWrapper");
    aRegistry.Register<NotifyManager>("NotifyManager");
    aRegistry.RegisterPreset<StatsSettings>("StatsSettings");
    aRegistry.Register<SoundSet>("SoundSet");
    aRegistry.Register<EffectSet>("EffectSet");
    aRegistry.Register<InstantSound>("InstantSound");
    aRegistry.Register<InstantEffect>("InstantEffect");
    // The Gameplay scenario times the pooled one-shots out.
    InstallInstantSystems();
    // The boot scene holds the UI base and the camera shake; register them unless the game already did.
    if (aRegistry.Find("TransitionView") == nullptr)
        RegisterShellUiComponents(aRegistry);
    if (aRegistry.Find("GameOverView") == nullptr)
        RegisterShellScreenComponents(aRegistry);
    if (aRegistry.Find("ZilCameraShake") == nullptr)
        RegisterCameraShakeTypes(aRegistry);
    // The pooled one-shot templates carry the pool marker.
    if (aRegistry.Find("ZilPoolable") == nullptr)
        RegisterPoolTypes(aRegistry);
}
