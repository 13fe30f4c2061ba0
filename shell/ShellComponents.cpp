/*
 * Fills the component registry with the shell's types, each under the string name by which data
 * files refer to it. Components go in through Register and presets through RegisterPreset. The
 * boot's own types follow at the end through RegisterBootComponents.
 */
#include "shell/ShellComponents.h"

#include "shell/presets/BonusProgressPreset.h"
#include "shell/boot/BootComponents.h"
#include "shell/boot/BuildVersion.h"
#include "shell/presets/GameData.h"
#include "shell/presets/InkLenghtPreset.h"
#include "shell/boot/RemoteConfig.h"
#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/registry/UIManager.h"
#include "shell/sound/MusicController.h"
#include "shell/sound/SoundController.h"
#include "shell/sound/SoundManager.h"
#include "shell/timing/DeveloperLeftovers.h"
#include "shell/timing/FpsMonitorView.h"
#include "shell/util/MathKvant.h"
#include "shell/ui/SceneHelpers.h"

#include <framework/ZilEntity.h>
#include <platform/data/ComponentRegistry.h>

void RegisterShellComponents(platform::ComponentRegistry& aRegistry)
{
    // The framework registers no component types of its own; level scenes mark their entities with it.
    aRegistry.Register<ZilEntity>("ZilEntity");
    // The string, not the C++ type, is what scene and template files name, so renaming a class
    // must leave its string alone unless those files change too.
    aRegistry.Register<LevelLoader>("LevelLoader");
    aRegistry.Register<LevelManager>("LevelManager");
    aRegistry.Register<ManagerControllers>("ManagerControllers");
    aRegistry.Register<UIManager>("UIManager");
    aRegistry.Register<SoundManager>("SoundManager");
    aRegistry.Register<SoundController>("SoundController");
    aRegistry.Register<MusicController>("MusicController");
    aRegistry.Register<GameData>("GameData");
    aRegistry.Register<FpsMonitorView>("FpsMonitorView");
    aRegistry.Register<RemoteConfig>("RemoteConfig");
    aRegistry.Register<Decision>("Decision");
    aRegistry.Register<DecisionA>("DecisionA");
    aRegistry.Register<DecisionB>("DecisionB");
    aRegistry.Register<MathKvant>("MathKvant");
    aRegistry.Register<ExecuteOnEnable>("ExecuteOnEnable");
    aRegistry.Register<DestroyOnDelay>("DestroyOnDelay");
    aRegistry.Register<DelayImageActivate>("DelayImageActivate");
    aRegistry.Register<Test>("Test");
    aRegistry.Register<Test2>("Test2");
    aRegistry.Register<AppraterScript>("AppraterScript");
    // Presets take a separate call from components; a type moved between the two kinds has to
    // change its call as well.
    aRegistry.RegisterPreset<InkLenghtPreset>("InkLenghtPreset");
    aRegistry.RegisterPreset<BonusProgressPreset>("BonusProgressPreset");
    aRegistry.RegisterPreset<BuildVersion>("BuildVersion");
    // Also installs the instant systems, and adds the UI, screen, camera shake and pool types when
    // a lookup of one name from each group finds nothing.
    RegisterBootComponents(aRegistry);
}
