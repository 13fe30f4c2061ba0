/*
 * Binds type names to component classes in the registry handed in. Five calls cover the in-game,
 * health, stick, lobby and settings groups; the demo and tutorial classes follow one by one.
 */
#include "templates/TemplatesComponents.h"

#include "templates/demo/DemoScreens.h"
#include "templates/demo/DemoTriggers.h"
#include "templates/health/HealthTypes.h"
#include "templates/ingame/InGameTypes.h"
#include "templates/lobby/LobbyTypes.h"
#include "templates/settings/SettingsTypes.h"
#include "templates/stick/StickTypes.h"
#include "templates/tutorials/Tutorials.h"

#include <platform/data/ComponentRegistry.h>

void RegisterTemplatesComponents(platform::ComponentRegistry& aRegistry)
{
    RegisterInGameTypes(aRegistry);
    RegisterHealthTypes(aRegistry);
    RegisterStickTypes(aRegistry);
    RegisterLobbyTypes(aRegistry);
    RegisterSettingsTypes(aRegistry);
    // The name is a separate literal, so renaming a class leaves its registered name as it was
    // until both are changed.
    aRegistry.Register<GameOverTrigger>("GameOverTrigger");
    aRegistry.Register<LevelCompleteTrigger>("LevelCompleteTrigger");
    aRegistry.Register<GemTrigger>("GemTrigger");
    aRegistry.Register<GemRotator>("GemRotator");
    aRegistry.Register<DemoScreens>("DemoScreens");
    aRegistry.Register<TutorialDragToMove>("TutorialDragToMove");
    aRegistry.Register<TutorialTapToPlay>("TutorialTapToPlay");
}
