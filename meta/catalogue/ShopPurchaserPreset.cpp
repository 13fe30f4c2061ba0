/*
 * Answers which catalogue rows can still be offered, and turns catalogue actions into ledger
 * writes. IsForSale asks PurchaserDataLoader for ownership on every check, so the searches follow
 * purchases without the preset being updated. GrantAsBought, UnlockPurchaser and UnselectAll leave
 * the storing to ShopLedger.
 */
#include "meta/catalogue/ShopPurchaserPreset.h"

#include "meta/catalogue/ShopLedger.h"
#include "shell/save/LevelData.h"

#include <framework/ZilEnum.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/render/Sprite.h>

#include <map>

namespace
{
constexpr const char* kSender = "Shop";

// A row the chest may offer and the shop may sell: neither a placeholder nor locked nor owned.
bool IsForSale(const PurchaserItem& aRow)
{
    return aRow.purchaseId != PurchaseId::CommingSoon && !aRow.locked &&
           !PurchaserDataLoader::Load(aRow.purchaseId).HasBought;
}
} // namespace

std::shared_ptr<platform::Sprite> PurchaserItem::Image() const
{
    if (image.empty())
        return nullptr;
    // Shared by all rows and never emptied, so a loaded sprite is held until the program ends. A
    // failed load is stored as null too, which keeps it from being tried and logged again.
    static std::map<std::string, std::shared_ptr<platform::Sprite>, std::less<>> loaded;
    if (auto it = loaded.find(image); it != loaded.end())
        return it->second;
    std::shared_ptr<platform::Sprite> sprite = platform::Sprite::Load(image);
    if (!sprite)
        platform::LogError(kSender, "the item \"" + name + "\" names the missing image \"" + image + "\"");
    loaded.emplace(image, sprite);
    return sprite;
}

void PurchaserItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    // The id passes through the visitor as text. It is filled from the current value first, so a
    // visitor that leaves the field alone keeps the row's id when the text is parsed back.
    std::string id = ZilEnumToText(purchaseId);
    aVisitor.Field("name", name);
    aVisitor.Field("locked", locked);
    aVisitor.Field("image", image);
    aVisitor.Field("bolder", bolder);
    aVisitor.Field("purchaseId", id);
    aVisitor.Field("price", price);
    aVisitor.Field("adsBuy", adsBuy);
    const PurchaseId parsed = ZilEnum::Parse<PurchaseId>(id, PurchaseId::Empty);
    // Parse gives Empty both for unknown text and for the text "Empty"; the second test keeps the
    // valid one out of the log.
    if (parsed == PurchaseId::Empty && id != "Empty")
        platform::LogError(kSender, "the catalogue row \"" + name + "\" names the unknown item \"" + id + "\"");
    purchaseId = parsed;
}

bool ShopPurchaserPreset::GetNonBoughtPurchaserExist() const
{
    for (const PurchaserItem& row : ListPurchaser)
        if (IsForSale(row))
            return true;
    return false;
}

std::pair<PurchaserItem, int> ShopPurchaserPreset::GetNonBoughtPurchaserByFindFromInd(int aStartInd) const
{
    const int count = static_cast<int>(ListPurchaser.size());
    // A negative start is raised to 0; a start past the end skips the loop and gives -1.
    for (int i = std::max(0, aStartInd); i < count; ++i)
    {
        const PurchaserItem& row = ListPurchaser[static_cast<std::size_t>(i)];
        if (IsForSale(row) && row.HasImage())
            return {row, i};
    }
    return {PurchaserItem{}, -1};
}

std::pair<PurchaserItem, int> ShopPurchaserPreset::GetNextNonBoughtPurchaser(int aStartInd) const
{
    // With 5 rows, a start of 5 becomes 0. A start of 3 looks at rows 3 and 4, then searches again
    // from row 0. A start of 0 needs no second pass, as the first has covered the whole list.
    const int start = aStartInd >= static_cast<int>(ListPurchaser.size()) ? 0 : aStartInd;
    auto found = GetNonBoughtPurchaserByFindFromInd(start);
    if (found.second < 0 && start > 0)
        found = GetNonBoughtPurchaserByFindFromInd(0);
    return found;
}

bool ShopPurchaserPreset::UnlockPurchaser(PurchaseId aPurchaseId)
{
    // No list is passed, so other items keep their selection, unlike in GrantAsBought.
    return ShopLedger::Grant(aPurchaseId);
}

bool ShopPurchaserPreset::GrantAsBought(PurchaseId aPurchaseId) const
{
    return ShopLedger::Grant(aPurchaseId, Ids());
}

void ShopPurchaserPreset::UnselectAll(const std::vector<PurchaserItem>& aRows)
{
    std::vector<std::pair<PurchaseId, bool>> changes;
    for (const PurchaserItem& row : aRows)
        if (PurchaserDataLoader::Load(row.purchaseId).HasSelected)
            changes.emplace_back(row.purchaseId, false);
    if (!changes.empty())
        ShopLedger::SaveSelection(changes);
}

// The pointer leads into ListPurchaser and is valid only until that list changes. If an id occurs
// twice, the first row wins.
const PurchaserItem* ShopPurchaserPreset::Find(PurchaseId aPurchaseId) const
{
    for (const PurchaserItem& row : ListPurchaser)
        if (row.purchaseId == aPurchaseId)
            return &row;
    return nullptr;
}

std::vector<PurchaseId> ShopPurchaserPreset::Ids() const
{
    std::vector<PurchaseId> ids;
    for (const PurchaserItem& row : ListPurchaser)
        ids.push_back(row.purchaseId);
    return ids;
}

void ShopPurchaserPreset::VisitFields(platform::FieldVisitor& aVisitor)
{
    std::string skin = ZilEnumToText(DefaultSkin);
    aVisitor.Field("ListPurchaser", ListPurchaser);
    aVisitor.Field("AllowMultiSelect", AllowMultiSelect);
    aVisitor.Field("DefaultSkin", skin);
    // Unknown text falls back to GreenDraw without a log entry.
    DefaultSkin = ZilEnum::Parse<PurchaseId>(skin, PurchaseId::GreenDraw);
}
