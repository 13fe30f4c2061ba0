/*
 * Registers the in-level component types by name, so that the views' templates can be created with
 * them.
 */
#include "templates/ingame/InGameTypes.h"

#include "templates/ingame/DebriefingView.h"
#include "templates/ingame/FlyingCoin.h"
#include "templates/ingame/FlyingCoinsView.h"
#include "templates/ingame/InGameView.h"
#include "shell/screens/ScreenComponents.h"

#include <platform/data/ComponentRegistry.h>

void RegisterInGameTypes(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<InGameView>("InGameView");
    aRegistry.Register<ButtonsBar>("ButtonsBar");
    aRegistry.Register<CashBar>("CashBar");
    aRegistry.Register<Velmora::LevelProgress>("Velmora.LevelProgress");
    aRegistry.Register<FlyingCoinsView>("FlyingCoinsView");
    aRegistry.Register<FlyingCoin>("FlyingCoin");
    aRegistry.Register<DebriefingView>("DebriefingView");
}

// The shared screen types come first. InGameView stands for the whole set: if it is found, nothing
// is registered again, which makes repeated calls from several controllers harmless. Without a
// current registry only the first step happens.
void EnsureInGameTypes()
{
    screens::EnsureScreenTypes();
    platform::ComponentRegistry* registry = platform::ComponentRegistry::Current();
    if (registry != nullptr && registry->Find("InGameView") == nullptr)
        RegisterInGameTypes(*registry);
}
