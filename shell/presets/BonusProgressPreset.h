// BonusProgressPreset: the boss levels of the configured level list (scene names starting with "Boss_").
//
// FillBossLevels rebuilds the list from FlintboxConfig.Levels at boot (GameData::Initialize). Level numbers
// below are 1-based positions in the configured list:
//   GetLastLevelBonusItem(n): the nearest boss level at or before n, (0, empty item) when none.
//   GetNextLevelBonusItemByStartLevelNumber(n): the nearest boss level at or after n, (list length + 1,
//     empty item) when none.
//   GetNextLevelBonusItem(n): the search from n; when it finds none, the search from 1, answered as (the
//     first result's number + the second result's number, the second result's item) - the boss of the next
//     round of the list.
// The win screen's boss progress bar fills between the last and the next boss. Main thread only.
#pragma once

#include <platform/data/Preset.h>

#include <string>
#include <utility>
#include <vector>

struct BonusProgressItem
{
    std::string name;
    // Sprite path of the boss picture ("" when none).
    std::string image;
    std::string LevelSceneName;

    bool IsEmpty() const { return LevelSceneName.empty(); }
    void VisitFields(platform::FieldVisitor& aVisitor);
};

class BonusProgressPreset : public platform::Preset
{
public:
    std::vector<BonusProgressItem> BonusProgressItems;
    bool BossLevelExist = false;

    void FillBossLevels();
    std::pair<int, BonusProgressItem> GetLastLevelBonusItem(int aStartLevelNumber) const;
    std::pair<int, BonusProgressItem> GetNextLevelBonusItemByStartLevelNumber(int aStartLevelNumber) const;
    std::pair<int, BonusProgressItem> GetNextLevelBonusItem(int aStartLevelNumber) const;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    const BonusProgressItem* FindItem(const std::string& aSceneName) const;
};
