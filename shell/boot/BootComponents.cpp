#include "shell/boot/BootComponents.h"

#include "shell/boot/Game.h"
#include "shell/notify/NotifyManager.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/stats/StatsSettings.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/ui/UiComponents.h"

#include <framework/ZilCameraShake.h>
#include <platform/data/ComponentRegistry.h>

void RegisterBootComponents(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<Game>("Game");
    aRegistry.Register<StatsWrapper>("StatsWrapper");
    aRegistry.Register<NotifyManager>("NotifyManager");
    aRegistry.RegisterPreset<StatsSettings>("StatsSettings");
    // The boot scene holds the UI base and the camera shake; register them unless the game already did.
    if (aRegistry.Find("TransitionView") == nullptr)
        RegisterShellUiComponents(aRegistry);
    if (aRegistry.Find("GameOverView") == nullptr)
        RegisterShellScreenComponents(aRegistry);
    if (aRegistry.Find("ZilCameraShake") == nullptr)
        RegisterCameraShakeTypes(aRegistry);
}
