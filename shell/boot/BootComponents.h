// Registers the boot's component and preset types (Game, the analytics facade, the push reminders, the
// pooled one-shot effects and sounds) and makes sure the UI base and template screen types the boot scene
// names are known. RegisterShellComponents calls it.
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterBootComponents(platform::ComponentRegistry& aRegistry);
