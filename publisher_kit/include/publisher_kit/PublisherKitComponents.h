// Makes the kit's scene components known to scene and template files: the kit object (Flintbox), the ad
// slots (ApplovinMax), the in-game ad place markers and the review handle.
#pragma once

namespace platform
{
class ComponentRegistry;
}

void RegisterPublisherKitComponents(platform::ComponentRegistry& aRegistry);
