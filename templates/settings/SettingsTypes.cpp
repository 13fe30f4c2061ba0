/*
 * Registers the settings view and its switch by name, after the shared screen types.
 */
#include "templates/settings/SettingsTypes.h"

#include "templates/settings/SettingsView.h"
#include "shell/screens/ScreenComponents.h"

#include <platform/data/ComponentRegistry.h>

void RegisterSettingsTypes(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<SettingsView>("SettingsView");
    aRegistry.Register<SettingsToggle>("SettingsToggle");
}

void EnsureSettingsTypes()
{
    screens::EnsureScreenTypes();
    platform::ComponentRegistry* registry = platform::ComponentRegistry::Current();
    // Both types are registered together, so finding the view's name is taken to mean the switch
    // is there too.
    if (registry != nullptr && registry->Find("SettingsView") == nullptr)
        RegisterSettingsTypes(*registry);
}
