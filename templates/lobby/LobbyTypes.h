// Registers the lobby's types with the component registry; EnsureLobbyTypes does it on the current registry
// when the game has not (the controllers call it before creating their views).
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterLobbyTypes(platform::ComponentRegistry& aRegistry);
void EnsureLobbyTypes();
