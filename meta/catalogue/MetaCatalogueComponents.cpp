/*
 * Binds each catalogue type to the name the registry knows it by, the preset through
 * RegisterPreset and the component through Register.
 */
#include "meta/catalogue/MetaCatalogueComponents.h"

#include "meta/catalogue/ShopPurchaserPreset.h"
#include "meta/catalogue/WardrobeControler.h"

#include <platform/data/ComponentRegistry.h>

void RegisterMetaCatalogueComponents(platform::ComponentRegistry& aRegistry)
{
    aRegistry.RegisterPreset<ShopPurchaserPreset>("ShopPurchaserPreset");
    aRegistry.Register<WardrobeControler>("WardrobeControler");
}
