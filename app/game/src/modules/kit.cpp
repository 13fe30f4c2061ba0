#include "Module.h"

#include <publisher_kit/PublisherKitComponents.h>
#include <publisher_kit/SdkStandInSettings.h>

namespace game::modules
{
extern const Module kit{
    .name = "kit",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { RegisterPublisherKitComponents(aRegistry); },
    .install = [](platform::Engine&, const ModuleOptions&) {
        // The desktop stand-ins answer as the build's settings script them (consent granted, ads loading).
        ApplyDesktopSdkSettings();
        return true;
    },
};
} // namespace game::modules
