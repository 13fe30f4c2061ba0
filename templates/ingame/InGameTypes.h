// Registers the in-level screens' (HUD, flying coins, debriefing) types with the component registry; EnsureInGameTypes does it on the current registry
// when the game has not (the controllers call it before creating their views).
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterInGameTypes(platform::ComponentRegistry& aRegistry);
void EnsureInGameTypes();
