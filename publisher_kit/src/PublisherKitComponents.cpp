/*
 * Registers the kit's components under fixed names, so that the registry can match a name in data
 * to its type; changing a name breaks data that uses it.
 */
#include "publisher_kit/PublisherKitComponents.h"

#include "publisher_kit/AppStoreService.h"
#include "publisher_kit/ApplovinMax.h"
#include "publisher_kit/Flintbox.h"
#include "publisher_kit/InGameAdPlaces.h"

#include <platform/data/ComponentRegistry.h>

void RegisterPublisherKitComponents(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<Flintbox>("Flintbox");
    aRegistry.Register<ApplovinMax>("ApplovinMax");
    aRegistry.Register<InLevelAdinmo>("InLevelAdinmo");
    aRegistry.Register<InWinAdinmo>("InWinAdinmo");
    aRegistry.Register<ReviewPopUp>("ReviewPopUp");
}
