#include "shell/boot/BootRecords.h"

#include "shell/config/GameConfig.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

void BootRecords::GrantDefaultItems()
{
    for (PurchaseId id : {PurchaseId::GreenDraw, PurchaseId::NoHeadgear})
    {
        PurchaserData& item = PurchaserDataLoader::Load(id);
        if (!item.HasBought)
        {
            item.HasBought = true;
            item.HasSelected = true;
            PurchaserDataLoader::Save(item);
        }
    }
}

void BootRecords::PreloadRecords()
{
    const FlintboxConfig& config = GameConfig::Current();
    LevelDataLoader::PreloadData(static_cast<int32_t>(config.Levels.size()));
    HardLevelDataLoader::PreloadData(static_cast<int32_t>(config.HardLevels.size()));
    EpicLevelDataLoader::PreloadData(static_cast<int32_t>(config.EpicLevels.size()));
}

void BootRecords::OpenFirstLevel()
{
    LevelData& first = LevelDataLoader::LoadLevelByIndex(0);
    if (first.LevelMode == LevelModeId::Close)
    {
        first.SetMode(LevelModeId::Open);
        LevelDataLoader::SaveLevel(first);
    }
}

bool BootRecords::OpenSpecialLevelsOnce()
{
    const FlintboxConfig& config = GameConfig::Current();
    if (config.ShowSpecialLevels < 1 || config.HardLevels.empty())
    {
        return false;
    }
    HardLevelData& firstHard = HardLevelDataLoader::Load(0);
    if (firstHard.LevelMode != LevelAdditionalId::Lock)
    {
        return false;
    }
    const int hardCount = static_cast<int>(config.HardLevels.size());
    if (config.ModeSpecialLevels == 0 || config.ModeSpecialLevels == 2)
    {
        const LevelAdditionalId mode = config.ModeSpecialLevels == 0 ? LevelAdditionalId::Open : LevelAdditionalId::Close;
        for (int i = 0; i < hardCount; ++i)
        {
            HardLevelData& hard = HardLevelDataLoader::Load(i);
            hard.SetMode(mode);
            HardLevelDataLoader::Save(hard);
        }
    }
    firstHard.SetMode(LevelAdditionalId::Open);
    HardLevelDataLoader::Save(firstHard);
    if (!config.EpicLevels.empty())
    {
        HardLevelData& firstEpic = EpicLevelDataLoader::Load(0);
        firstEpic.SetMode(LevelAdditionalId::Open);
        EpicLevelDataLoader::Save(firstEpic);
    }
    return true;
}

void BootRecords::FillEmptyDates(SaveBox& aSaveBox)
{
    if (aSaveBox.lastOutInkDate.empty())
    {
        aSaveBox.lastOutInkDate = SaveDates::MinValueText();
    }
    if (aSaveBox.lastHeartLaunchDate.empty())
    {
        aSaveBox.lastHeartLaunchDate = SaveDates::MinValueText();
    }
}

void BootRecords::LevelsPassed(int aLastIndLevel)
{
    for (int i = 0; i < aLastIndLevel; ++i)
    {
        LevelData& level = LevelDataLoader::LoadLevelByIndex(i);
        if (level.LevelMode == LevelModeId::Close || level.LevelMode == LevelModeId::Open ||
            level.LevelMode == LevelModeId::Skiped)
        {
            level.LevelMode = LevelModeId::Passed;
        }
        LevelDataLoader::SaveLevel(level);
    }
    LevelData& current = LevelDataLoader::LoadLevelByIndex(aLastIndLevel);
    if (current.LevelMode == LevelModeId::Close)
    {
        current.LevelMode = LevelModeId::Open;
    }
    LevelDataLoader::SaveLevel(current);
}

void BootRecords::MarkSelectorShownOnStart()
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hasSelectorOnStart = 1; });
}
