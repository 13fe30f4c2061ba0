/*
 * Registers the health bar view and item under string names; the guarded path sees to the screen
 * types first, then looks up HealthBarView alone to decide whether both still need registering.
 */
#include "templates/health/HealthTypes.h"

#include "templates/health/HealthBarView.h"
#include "shell/screens/ScreenComponents.h"

#include <platform/data/ComponentRegistry.h>

void RegisterHealthTypes(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<HealthBarView>("HealthBarView");
    aRegistry.Register<HealthBarItem>("HealthBarItem");
}

void EnsureHealthTypes()
{
    screens::EnsureScreenTypes();
    platform::ComponentRegistry* registry = platform::ComponentRegistry::Current();
    if (registry != nullptr && registry->Find("HealthBarView") == nullptr)
        RegisterHealthTypes(*registry);
}
