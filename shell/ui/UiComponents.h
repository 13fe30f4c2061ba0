// Registers the shell's UI base components (buttons, the resize handler, the transition screen and its
// spinner) with the component registry, so that scenes and view resources can name them.
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterShellUiComponents(platform::ComponentRegistry& aRegistry);
