// Registers the shell's component and preset types with the platform's component registry, so scene and
// template files can name them. app/game calls it once, after the platform modules' registrations.
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterShellComponents(platform::ComponentRegistry& aRegistry);
