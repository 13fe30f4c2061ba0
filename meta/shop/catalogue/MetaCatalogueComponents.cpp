/*
 * Binds the shop catalogue's purchaser preset and wardrobe component to the string names the
 * registry knows them by.
 */
#include "meta/shop/catalogue/MetaCatalogueComponents.h"

#include "meta/shop/catalogue/ShopPurchaserPreset.h"
#include "meta/shop/catalogue/WardrobeControler.h"

#include <platform/data/ComponentRegistry.h>

void RegisterMetaCatalogueComponents(platform::ComponentRegistry& aRegistry)
{
    aRegistry.RegisterPreset<ShopPurchaserPreset>("ShopPurchaserPreset");
    aRegistry.Register<WardrobeControler>("WardrobeControler");
}
