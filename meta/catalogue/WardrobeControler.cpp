/*
 * Picks the hat for the next egg by walking the catalogue from a shared static position.
 * NextHatIndex moves that position to the next selected row, and GetNextHat turns the row into a
 * sprite. Selection is read from the item records at each call, so a change shows with the next
 * egg.
 */
#include "meta/catalogue/WardrobeControler.h"

#include "meta/catalogue/ShopPurchaserPreset.h"
#include "shell/presets/GameData.h"
#include "shell/save/LevelData.h"

#include <platform/core/Log.h>
#include <platform/render/Sprite.h>

namespace
{
int FindSelectedHat(const ShopPurchaserPreset& aPreset, int aFrom)
{
    const int count = static_cast<int>(aPreset.ListPurchaser.size());
    for (int i = aFrom; i < count; ++i)
    {
        const PurchaserItem& row = aPreset.ListPurchaser[static_cast<std::size_t>(i)];
        // NoHeadgear is passed over even when it is selected.
        if (row.purchaseId != PurchaseId::NoHeadgear && PurchaserDataLoader::Load(row.purchaseId).HasSelected)
            return i;
    }
    return -1;
}
} // namespace

int WardrobeControler::NextHatIndex(const ShopPurchaserPreset& aPreset)
{
    const int count = static_cast<int>(aPreset.ListPurchaser.size());
    // Stepping on before the search makes the hats alternate. With rows 1 and 3 of 4 selected, the
    // position goes from -1 to 1, then to 3, then wraps through 0 back to 1.
    IndHatInLevel += 1;
    if (IndHatInLevel >= count || IndHatInLevel < 0)
        IndHatInLevel = 0;
    int found = FindSelectedHat(aPreset, IndHatInLevel);
    if (found < 0)
    {
        IndHatInLevel = 0;
        found = FindSelectedHat(aPreset, 0);
    }
    if (found >= 0)
        IndHatInLevel = found;
    return found;
}

std::shared_ptr<platform::Sprite> WardrobeControler::GetNextHat(const ShopPurchaserPreset* aPreset)
{
    if (!aPreset)
        return nullptr;
    const int index = NextHatIndex(*aPreset);
    return index < 0 ? nullptr : aPreset->ListPurchaser[static_cast<std::size_t>(index)].Image();
}

std::shared_ptr<platform::Sprite> WardrobeControler::GetNextHat()
{
    const GameData* data = GameData::Current();
    const ShopPurchaserPreset* preset = data ? data->ShopWardrobe<ShopPurchaserPreset>() : nullptr;
    if (!preset)
    {
        static bool warned = false;
        if (!warned)
            platform::LogWarning("Shop", "WardrobeControler: no wardrobe catalogue on the boot object; eggs stay bare");
        warned = true;
        return nullptr;
    }
    return GetNextHat(preset);
}
