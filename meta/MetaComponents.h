// Registers every component of the meta-game (the common widgets included) with the component registry;
// app/game calls it once before the first scene loads.
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterMetaComponents(platform::ComponentRegistry& aRegistry);
