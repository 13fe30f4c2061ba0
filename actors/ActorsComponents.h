// The actors' component types (level blocks, object controllers and markers, movers, eggs, hazards), registered
// under their class names for scene and template files.
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterActorsComponents(platform::ComponentRegistry& aRegistry);
