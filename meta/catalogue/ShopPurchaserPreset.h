// The shop's catalogues: one preset per kind of item (line colours, hats), rows in display order. Ownership
// and selection live in each item's PurchaserData record, never in the preset.
#pragma once

#include "shell/save/RecordEnums.h"

#include <platform/data/Preset.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
class Sprite;
}

enum class PurchaserMode : int32_t
{
    CommingSoon = 0,
    Close = 1,
    Open = 2,
    Bought = 3,
};

struct PurchaserItem
{
    std::string name;
    // Left out of the shop scene and of the chest's hat offers; the hub's tabs show it all the same.
    bool locked = false;
    // Resource path of the item's sprite ("" for none).
    std::string image;
    std::string bolder;
    PurchaseId purchaseId = PurchaseId::Empty;
    int32_t price = 0;
    bool adsBuy = false;

    bool HasImage() const { return !image.empty(); }
    // The sprite at `image`, loaded once per path; null (one logged error per path) when the file is missing.
    std::shared_ptr<platform::Sprite> Image() const;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class ShopPurchaserPreset : public platform::Preset
{
public:
    std::vector<PurchaserItem> ListPurchaser;
    bool AllowMultiSelect = false;
    PurchaseId DefaultSkin = PurchaseId::GreenDraw;

    // Some row is not CommingSoon, not locked and not owned (the image is not looked at).
    bool GetNonBoughtPurchaserExist() const;
    // The first row at or after aStartInd (past the end counts as 0) that is not CommingSoon, not owned, not
    // locked and has an image; searched once more from 0 when none is found. (empty row, -1) when none.
    std::pair<PurchaserItem, int> GetNextNonBoughtPurchaser(int aStartInd) const;
    // The single forward search of GetNextNonBoughtPurchaser, without wrapping.
    std::pair<PurchaserItem, int> GetNonBoughtPurchaserByFindFromInd(int aStartInd) const;
    // The item becomes owned and selected, saved at once.
    static bool UnlockPurchaser(PurchaseId aPurchaseId);
    // A prize won from this catalogue, selected as a purchase is: the only selected item of the catalogue.
    bool GrantAsBought(PurchaseId aPurchaseId) const;
    // Clears and saves the selection of every selected item of the list (one flush).
    static void UnselectAll(const std::vector<PurchaserItem>& aRows);

    const PurchaserItem* Find(PurchaseId aPurchaseId) const;
    // Ids of every row, in order.
    std::vector<PurchaseId> Ids() const;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
