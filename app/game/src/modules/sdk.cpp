#include "Module.h"

#include <platform/sdk/SdkStandIn.h>
#include <platform/sdk/VideoPlayer.h>

namespace game::modules
{
extern const Module sdk{
    .name = "sdk",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { platform::RegisterSdkComponents(aRegistry); },
    // The stand-ins' call log is written through a buffer; the game's last calls go out on quit.
    .close = [] {
        platform::SdkCallLog::Flush();
        return true;
    },
};
} // namespace game::modules
