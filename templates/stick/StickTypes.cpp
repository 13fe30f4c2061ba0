/*
 * Puts the three component types of this folder into a registry under the names used to find them,
 * either on request or on the current registry when they are not there yet.
 */
#include "templates/stick/StickTypes.h"

#include "templates/stick/CrossChair.h"
#include "templates/stick/PlayerMovement.h"
#include "templates/stick/TouchStickView.h"
#include "shell/screens/ScreenComponents.h"

#include <platform/data/ComponentRegistry.h>

void RegisterStickTypes(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<TouchStickView>("TouchStickView");
    aRegistry.Register<CrossChair>("CrossChair");
    aRegistry.Register<PlayerMovement>("PlayerMovement");
}

void EnsureStickTypes()
{
    screens::EnsureScreenTypes();
    platform::ComponentRegistry* registry = platform::ComponentRegistry::Current();
    // TouchStickView stands for all three, so repeated calls register nothing twice.
    if (registry != nullptr && registry->Find("TouchStickView") == nullptr)
        RegisterStickTypes(*registry);
}
