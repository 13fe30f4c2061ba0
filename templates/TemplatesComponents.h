// Registers every type of the template screens and the demo kit (their views, the demo scene's
// components, the tutorials) with the component registry; app/game calls it.
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterTemplatesComponents(platform::ComponentRegistry& aRegistry);
