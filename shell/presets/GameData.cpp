/*
 * Ties the level configuration, the saved records and the shared presets together for the rest of
 * the shell. Awake publishes the holder and fills in absent presets; Initialize then derives the
 * two-line level number and the boss list from the configuration, so it belongs after Awake. The
 * progress queries keep no results: each call reads the configuration and the save records again.
 * The picture functions check the name or path they are given before any file is read or written.
 */
#include "shell/presets/GameData.h"

#include "shell/config/GameConfig.h"
#include "shell/levels/LevelManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/util/MathKvant.h"

#include <framework/A.h>
#include <platform/data/FieldVisitor.h>
#include <platform/io/DataFolder.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>
#include <platform/render/Texture2D.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/data/Resources.h>

#include <filesystem>

namespace
{
// Names that pass are joined to the data folder by the callers, so separators, a drive colon and
// the two dot names are rejected to keep the result directly in that folder.
bool IsPlainFileName(const std::string& aName)
{
    return !aName.empty() && aName.find_first_of("/\\:") == std::string::npos && aName != "." && aName != "..";
}
} // namespace

int GameData::TotalLevels()
{
    return LevelManager::TotalLevels();
}

void GameData::Initialize()
{
    const auto& levels = GameConfig::Current().Levels;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const std::string& name = levels[i];
        // The size test has to come first: for a name shorter than three characters the unsigned
        // subtraction would wrap and compare would throw std::out_of_range.
        if (name.size() >= 3 && name.compare(name.size() - 3, 3, "_ml") == 0)
        {
            // Index 0 becomes level 1, which leaves the initial 0 free to mean that no such level
            // was found.
            FirstLevelWithTwoLines = static_cast<int>(i) + 1;
            break;
        }
    }
    if (BonusProgressPreset)
    {
        BonusProgressPreset->FillBossLevels();
    }
}

GameData::HardLevelsProgress GameData::TestHardLevelComplete()
{
    HardLevelsProgress progress;
    progress.total = static_cast<int>(GameConfig::Current().HardLevels.size());
    for (int i = 0; i < progress.total; ++i)
    {
        if (HardLevelDataLoader::Load(i).LevelMode == LevelAdditionalId::Passed)
        {
            ++progress.passed;
        }
    }
    // An empty hard list compares 0 with 0 and counts as all passed, which also opens the epic
    // count in GetCountAvailableChallengeLevel.
    progress.allPassed = progress.passed == progress.total;
    return progress;
}

int GameData::GetCountAvailableChallengeLevel()
{
    const FlintboxConfig& config = GameConfig::Current();
    // The saved index is zero-based while reachLevel is compared as a level number: index 9 gives
    // 10, so a challenge with reachLevel 10 already counts.
    const int levelNumber = SaveBoxLoader::Load().levelIndex + 1;
    // Hard and epic lists share this rule and differ only in the loader passed in. The position in
    // the configured list is also the index of the save record, so reordering a list would pair
    // entries with other records.
    const auto countOpenable = [levelNumber](const std::vector<ChallengeLevelData>& aList, auto aLoad) {
        int count = 0;
        for (std::size_t i = 0; i < aList.size(); ++i)
        {
            const LevelAdditionalId mode = aLoad(static_cast<int>(i)).LevelMode;
            if (aList[i].reachLevel <= levelNumber && (mode == LevelAdditionalId::Lock || mode == LevelAdditionalId::Close))
            {
                ++count;
            }
        }
        return count;
    };
    // The return type is spelled out because a lambda without it would drop the reference and copy
    // the record.
    int count = countOpenable(config.HardLevels, [](int aIndex) -> HardLevelData& { return HardLevelDataLoader::Load(aIndex); });
    if (TestHardLevelComplete().allPassed)
    {
        count += countOpenable(config.EpicLevels, [](int aIndex) -> HardLevelData& { return EpicLevelDataLoader::Load(aIndex); });
    }
    return count;
}

bool GameData::GetAllLevelsOpened()
{
    const int total = TotalLevels();
    for (int i = 0; i < total; ++i)
    {
        // One closed record settles the answer, so the scan stops there. An empty level list gives
        // true.
        if (LevelDataLoader::LoadLevelByIndex(i).LevelMode == LevelModeId::Close)
        {
            return false;
        }
    }
    return true;
}

bool GameData::SaveScreenshot(const std::string& aFilePath, const std::string& aFileName, int aResWidth,
                              int aResHeight)
{
    (void)aFilePath;
    constexpr const char* kSender = "[GameData]";
    if (!IsPlainFileName(aFileName))
    {
        A::Error("SaveScreenshot refuses the file name `" + aFileName + "`.", kSender);
        return false;
    }
    platform::Camera* camera = platform::Camera::main();
    if (!camera || aResWidth <= 0 || aResHeight <= 0)
    {
        A::Error("SaveScreenshot needs a main camera and a size.", kSender);
        return false;
    }
    // The picture's own failures (size, device) are logged where they happen.
    const std::shared_ptr<platform::Texture2D> picture = MathKvant::GetScreenShotTexture(*camera, aResWidth, aResHeight);
    if (!picture)
    {
        return false;
    }
    return platform::Graphics::WritePng(platform::DataFolder::File(aFileName), aResWidth, aResHeight, picture->Pixels());
}


std::shared_ptr<platform::Texture2D> GameData::LoadTextureFromPersistentDataPath(const std::string& aNameFile)
{
    if (!IsPlainFileName(aNameFile))
    {
        A::Error("LoadTextureFromPersistentDataPath refuses the file name `" + aNameFile + "`.", "[GameData]");
        return nullptr;
    }
    const std::filesystem::path path = platform::DataFolder::File(aNameFile);
    // With an error code the check reports a file system failure as false instead of throwing, so
    // an unreadable path ends up as a missing picture.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
        return nullptr;
    }
    // A file that is no picture is logged by the decoder and gives null too.
    return platform::Texture2D::LoadFile(path);
}

std::shared_ptr<platform::Texture2D> GameData::LoadTextureFromResources(const std::string& aFilePath)
{
    // Only paths inside the build's resources are looked at; any other reads as missing.
    const bool inside = !aFilePath.empty() && aFilePath.front() != '/' && aFilePath.find("..") == std::string::npos;
    std::error_code error;
    // The flag is tested first, so a rejected path never reaches the disk. The leading slash
    // matters because joining an absolute path would discard the content root in front of it.
    if (!inside ||
        !std::filesystem::is_regular_file(platform::Graphics::ContentRoot() / "resources" / (aFilePath + ".png"), error))
    {
        A::Error("LoadPNG FILE NO Exists: " + aFilePath, "[GameData]");
        return nullptr;
    }
    // The extension was added only for the existence check; the loader takes the path without it.
    return platform::Texture2D::Load(aFilePath);
}

void GameData::Awake()
{
    // The holder that woke last becomes the current one, replacing any earlier one.
    _current = this;
    if (!InkLengthPreset)
    {
        InkLengthPreset = std::make_shared<InkLenghtPreset>();
    }
    if (!BonusProgressPreset)
    {
        // The leading :: is needed because the member of the same name hides the class inside
        // GameData.
        BonusProgressPreset = std::make_shared<::BonusProgressPreset>();
    }
}

void GameData::OnDestroy()
{
    if (_current == this)
    {
        _current = nullptr;
    }
}

// Only per-object fields are visited; the static state stays outside the scene's data.
void GameData::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ShopDrawPreset", ShopDrawPreset);
    aVisitor.Field("ShopWardrobePreset", ShopWardrobePreset);
    aVisitor.Field("LevelDrawPreset", LevelDrawPreset);
    aVisitor.Field("BonusProgressPreset", BonusProgressPreset);
    aVisitor.Field("InkLengthPreset", InkLengthPreset);
    aVisitor.Field("LevelManager", LevelManager);
    aVisitor.Field("AllwaysShowLinesCount", AllwaysShowLinesCount);
    aVisitor.Field("HideUI", HideUI);
    aVisitor.Field("HideInterstitial", HideInterstitial);
    aVisitor.Field("HideBanner", HideBanner);
}

