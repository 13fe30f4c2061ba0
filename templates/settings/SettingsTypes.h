// Registers the settings popup's types with the component registry; EnsureSettingsTypes does it on the current registry
// when the game has not (the controllers call it before creating their views).
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterSettingsTypes(platform::ComponentRegistry& aRegistry);
void EnsureSettingsTypes();
