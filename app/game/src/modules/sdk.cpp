#include "Module.h"

#include <platform/sdk/VideoPlayer.h>

namespace game::modules
{
extern const Module sdk{
    .name = "sdk",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { platform::RegisterSdkComponents(aRegistry); },
};
} // namespace game::modules
