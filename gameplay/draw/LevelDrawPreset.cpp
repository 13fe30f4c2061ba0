/*
 * Finds the pen whose shop record is selected and hands out its entry of the preset. The search
 * goes through the pens in list order and loads the purchase record of each until one is selected,
 * so the answer follows the save at the time of the call.
 */
#include "gameplay/draw/LevelDrawPreset.h"

#include "shell/save/LevelData.h"

#include <framework/ZilEnum.h>
#include <platform/core/Log.h>

#include <platform/data/FieldVisitor.h>
#include <platform/data/Resources.h>

namespace
{
bool IsShopItemSelected(std::string_view aPurchaseId)
{
    // A name that does not parse becomes PurchaseId::Empty, so such a pen is logged and counts as
    // not selected.
    const PurchaseId id = ZilEnum::Parse<PurchaseId>(aPurchaseId, PurchaseId::Empty);
    if (id == PurchaseId::Empty)
    {
        platform::LogError("Level", "a pen names the unknown shop item \"" + std::string(aPurchaseId) + "\"");
        return false;
    }
    return PurchaserDataLoader::Load(id).HasSelected;
}
} // namespace

void LevelDrawItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("name", name);
    aVisitor.Field("purchaserId", purchaserId);
    aVisitor.Field("drawPointStart", drawPointStart);
    aVisitor.Field("drawPointNext", drawPointNext);
}

void LevelDrawPreset::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ListDraw", ListDraw);
}

// The pointer leads into ListDraw, so it holds only while the preset lives and its list is not
// changed.
const LevelDrawItem* LevelDrawPreset::GetSelectedItem() const
{
    for (const LevelDrawItem& item : ListDraw)
        if (IsShopItemSelected(item.purchaserId))
            return &item;
    return nullptr;
}

std::string LevelDrawPreset::GetSelectedDraw() const
{
    const LevelDrawItem* item = GetSelectedItem();
    return item ? item->purchaserId : std::string("Empty");
}

const LevelDrawItem* LevelDrawPreset::SelectedItem()
{
    // Resources caches the preset, so this is a look-up after the first call.
    const std::shared_ptr<LevelDrawPreset> preset = platform::Resources::Load<LevelDrawPreset>(kResourcePath);
    return preset ? preset->GetSelectedItem() : nullptr;
}
