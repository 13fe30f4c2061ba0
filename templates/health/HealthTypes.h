// Registers the health bars' types with the component registry; EnsureHealthTypes does it on the current registry
// when the game has not (the controllers call it before creating their views).
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterHealthTypes(platform::ComponentRegistry& aRegistry);
void EnsureHealthTypes();
