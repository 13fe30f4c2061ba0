// Registers the template screens' view components and the name lists' preset with the component
// registry, so that their view resources load. EnsureScreenTypes does it on the current registry when the
// game has not (the controllers call it before creating their views).
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterShellScreenComponents(platform::ComponentRegistry& aRegistry);

namespace screens
{
void EnsureScreenTypes();
}
