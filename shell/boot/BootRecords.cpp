/*
 * Reads and repairs the saved records while the game boots: starting items, level modes, special
 * levels and empty dates. Most steps change a record only from its untouched state, so running
 * them again at the next boot leaves the player's progress alone. The configured level lists set
 * how many records are looked at. Level, item and special-level changes are saved inside the step
 * that makes them, while FillEmptyDates changes only the box it is given.
 */
#include "shell/boot/BootRecords.h"

#include "shell/config/GameConfig.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <framework/A.h>
#include <platform/prefs/PlayerPrefs.h>

#include <algorithm>
#include <string>
#include <vector>

std::set<std::string> BootRecords::AbsentGrantKeys()
{
    std::set<std::string> absent;
    // These are the store's own key spellings; a corrected "Lenght" would look up another key and
    // report it absent.
    for (const char* key : {"hearts", "freeHintCount", "freeRefillCount", "allInkLenght", "coins", "currentInkLenght"})
    {
        if (!platform::PlayerPrefs::HasKey(key))
        {
            absent.emplace(key);
        }
    }
    return absent;
}

bool BootRecords::HasProgress(const SaveBox& aSaveBox)
{
    // The box's counters are tested first, so the level and item records are loaded only when all
    // of them are zero.
    if (aSaveBox.coins != 0 || aSaveBox.levelIndex != 0 || aSaveBox.indLastLoadedLevel != 0 ||
        aSaveBox.hintButtonUsed != 0)
    {
        return true;
    }
    const int listed = static_cast<int>(GameConfig::Current().Levels.size());
    for (int i = 0; i < listed; ++i)
    {
        const LevelModeId mode = LevelDataLoader::LoadLevelByIndex(i).LevelMode;
        // An Open level proves nothing, because OpenFirstLevel opens level 0 without any play.
        if (mode == LevelModeId::Passed || mode == LevelModeId::Skiped)
        {
            return true;
        }
    }
    for (const auto& entry : ZilEnumNames<PurchaseId>::Table)
    {
        // GrantDefaultItems gives these two to everyone, so owning them is no sign of progress.
        if (entry.Value != PurchaseId::GreenDraw && entry.Value != PurchaseId::NoHeadgear &&
            PurchaserDataLoader::Load(entry.Value).HasBought)
        {
            return true;
        }
    }
    return false;
}

void BootRecords::GrantDefaultItems()
{
    for (PurchaseId id : {PurchaseId::GreenDraw, PurchaseId::NoHeadgear})
    {
        PurchaserData& item = PurchaserDataLoader::Load(id);
        if (!item.HasBought)
        {
            item.HasBought = true;
            // Selected only together with the first grant; doing it at each boot would undo the
            // player's later choice of another item.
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
    // Only Close is changed, so a first level already passed or skipped keeps its mode.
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
    // Hard level 0 doubles as the "already done" mark: it ends this method as Open, so the next
    // boot stops here.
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
    // Has to follow the loop, which includes level 0: with ModeSpecialLevels 2 and three hard
    // levels, all three become Close and then the first becomes Open.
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
    // Negative indexes become 0, which passes no level and just opens level 0 if it is closed.
    const int lastIndLevel = std::clamp(aLastIndLevel, 0, SaveBox::MaxLevelIndex);
    if (lastIndLevel != aLastIndLevel)
    {
        A::Error("LevelsPassed: level index " + std::to_string(aLastIndLevel) + " is impossible; using " +
                     std::to_string(lastIndLevel) + ".",
                 "[Game]");
    }
    // Only the configured list has records anyone shows; a player far into the loop has passed all of it.
    const int listed = static_cast<int>(GameConfig::Current().Levels.size());
    // With 100 configured levels and index 130, records 0 to 99 are passed and record 130 is the
    // current one.
    const int passedCount = std::min(lastIndLevel, listed);
    // Holds pointers to the loader's records, not copies, so the references from LoadLevelByIndex
    // must stay valid until SaveLevels below.
    std::vector<const LevelData*> changed;
    changed.reserve(static_cast<std::size_t>(passedCount) + 1);
    for (int i = 0; i < passedCount; ++i)
    {
        LevelData& level = LevelDataLoader::LoadLevelByIndex(i);
        if (level.LevelMode == LevelModeId::Close || level.LevelMode == LevelModeId::Open ||
            level.LevelMode == LevelModeId::Skiped)
        {
            level.LevelMode = LevelModeId::Passed;
        }
        // Added even when the mode was already Passed, so every record in the range is written.
        changed.push_back(&level);
    }
    LevelData& current = LevelDataLoader::LoadLevelByIndex(lastIndLevel);
    // A current level that was passed before keeps its mark.
    if (current.LevelMode == LevelModeId::Close)
    {
        current.LevelMode = LevelModeId::Open;
    }
    changed.push_back(&current);
    LevelDataLoader::SaveLevels(changed);
}

void BootRecords::MarkSelectorShownOnStart()
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hasSelectorOnStart = 1; });
}
