#include "gameplay/draw/LevelDrawPreset.h"

#include "gameplay/partners/LevelPartners.h"

#include <platform/data/FieldVisitor.h>
#include <platform/data/Resources.h>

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

const LevelDrawItem* LevelDrawPreset::GetSelectedItem() const
{
    for (const LevelDrawItem& item : ListDraw)
        if (LevelPartners::IsShopItemSelected(item.purchaserId))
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
