/*
 * Collects the boss levels out of the configured level list and answers searches for the boss
 * nearest to a level number. The searches walk the full configured list and ask FindItem about
 * each name, so the numbers they return are positions in that list, not in BonusProgressItems.
 * FillBossLevels therefore has to run before any search, and again if the configured levels
 * change. Results carry a copy of the item, so they stay usable after a refill.
 */
#include "shell/presets/BonusProgressPreset.h"

#include "shell/config/GameConfig.h"

#include <platform/data/FieldVisitor.h>

void BonusProgressItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("name", name);
    aVisitor.Field("image", image);
    aVisitor.Field("LevelSceneName", LevelSceneName);
}

void BonusProgressPreset::FillBossLevels()
{
    BonusProgressItems.clear();
    for (const std::string& level : GameConfig::Current().Levels)
    {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: "Boss_3" passes, "Old_Boss_3" does not.
        if (level.rfind("Boss_", 0) == 0)
        {
            BonusProgressItems.push_back({level, "", level});
        }
    }
    BossLevelExist = !BonusProgressItems.empty();
}

// The pointer leads into BonusProgressItems and is valid only until that vector changes.
const BonusProgressItem* BonusProgressPreset::FindItem(const std::string& aSceneName) const
{
    for (const BonusProgressItem& item : BonusProgressItems)
    {
        if (item.LevelSceneName == aSceneName)
        {
            return &item;
        }
    }
    return nullptr;
}

std::pair<int, BonusProgressItem> BonusProgressPreset::GetLastLevelBonusItem(int aStartLevelNumber) const
{
    const auto& levels = GameConfig::Current().Levels;
    // A start past the end is pulled back to the last level: 12 with 10 levels searches from 10.
    // Zero or less skips the loop.
    const int top = std::min(aStartLevelNumber, static_cast<int>(levels.size()));
    for (int number = top; number >= 1; --number)
    {
        if (const BonusProgressItem* item = FindItem(levels[static_cast<std::size_t>(number - 1)]))
        {
            return {number, *item};
        }
    }
    return {0, BonusProgressItem{}};
}

std::pair<int, BonusProgressItem> BonusProgressPreset::GetNextLevelBonusItemByStartLevelNumber(int aStartLevelNumber) const
{
    const auto& levels = GameConfig::Current().Levels;
    const int count = static_cast<int>(levels.size());
    for (int number = std::max(1, aStartLevelNumber); number <= count; ++number)
    {
        if (const BonusProgressItem* item = FindItem(levels[static_cast<std::size_t>(number - 1)]))
        {
            return {number, *item};
        }
    }
    return {count + 1, BonusProgressItem{}};
}

std::pair<int, BonusProgressItem> BonusProgressPreset::GetNextLevelBonusItem(int aStartLevelNumber) const
{
    auto first = GetNextLevelBonusItemByStartLevelNumber(aStartLevelNumber);
    // The item decides, not the number, since a miss also carries a non-zero number.
    if (!first.second.IsEmpty())
    {
        return first;
    }
    auto second = GetNextLevelBonusItemByStartLevelNumber(1);
    return {first.first + second.first, second.second};
}

void BonusProgressPreset::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("BonusProgressItems", BonusProgressItems);
    aVisitor.Field("BossLevelExist", BossLevelExist);
}
