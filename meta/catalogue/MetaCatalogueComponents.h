// Registers the shop catalogue's presets and components (called through RegisterMetaComponents).
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterMetaCatalogueComponents(platform::ComponentRegistry& aRegistry);
