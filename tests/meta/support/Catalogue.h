// A shop catalogue of (item, price) rows, as the shop's tabs and the purchase systems read it.
#pragma once

#include "meta/catalogue/ShopPurchaserPreset.h"

#include <memory>
#include <utility>
#include <vector>

inline std::shared_ptr<ShopPurchaserPreset> MakeCatalogue(const std::vector<std::pair<PurchaseId, int>>& aRows,
                                                          bool aMulti)
{
    auto preset = std::make_shared<ShopPurchaserPreset>();
    preset->AllowMultiSelect = aMulti;
    for (const auto& [id, price] : aRows)
    {
        PurchaserItem row;
        row.name = ZilEnumToText(id);
        row.purchaseId = id;
        row.price = price;
        preset->ListPurchaser.push_back(row);
    }
    return preset;
}
