/*
 * Registers the lobby view by name, after the shared screen types.
 */
#include "templates/lobby/LobbyTypes.h"

#include "templates/lobby/LobbyView.h"
#include "shell/screens/ScreenComponents.h"

#include <platform/data/ComponentRegistry.h>

void RegisterLobbyTypes(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<LobbyView>("LobbyView");
}

void EnsureLobbyTypes()
{
    screens::EnsureScreenTypes();
    platform::ComponentRegistry* registry = platform::ComponentRegistry::Current();
    // The lookup keeps the name from being registered twice; with no current registry, the view's
    // registration is skipped.
    if (registry != nullptr && registry->Find("LobbyView") == nullptr)
        RegisterLobbyTypes(*registry);
}
