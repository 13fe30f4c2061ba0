// The gameplay layer's component and preset types, registered by name for scenes and templates.
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterGameplayComponents(platform::ComponentRegistry& aRegistry);
