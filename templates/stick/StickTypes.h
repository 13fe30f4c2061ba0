// Registers the touch stick's, crosshair's and demo player's types with the component registry; EnsureStickTypes does it on the current registry
// when the game has not (the controllers call it before creating their views).
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterStickTypes(platform::ComponentRegistry& aRegistry);
void EnsureStickTypes();
