// Registers the meta-game's common widgets with the component registry (called through RegisterMetaComponents).
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterMetaWidgetsComponents(platform::ComponentRegistry& aRegistry);
