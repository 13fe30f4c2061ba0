#include "shell/presets/GameData.h"

#include "shell/config/GameConfig.h"
#include "shell/levels/LevelManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <framework/A.h>
#include <platform/data/FieldVisitor.h>
#include <platform/io/DataFolder.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>
#include <platform/render/RenderTexture.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/data/Resources.h>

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
        if (name.size() >= 3 && name.compare(name.size() - 3, 3, "_ml") == 0)
        {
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
    progress.allPassed = progress.passed == progress.total;
    return progress;
}

int GameData::GetCountAvailableChallengeLevel()
{
    const FlintboxConfig& config = GameConfig::Current();
    const int levelNumber = SaveBoxLoader::Load().levelIndex + 1;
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
    if (aFileName.empty() || aFileName.find_first_of("/\\:") != std::string::npos || aFileName == "." ||
        aFileName == "..")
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
    platform::RenderTexture target(aResWidth, aResHeight, 24);
    platform::RenderTexture* previous = camera->targetTexture;
    camera->targetTexture = &target;
    platform::Graphics::RenderCamera(*camera);
    camera->targetTexture = previous;
    const std::vector<platform::Color32> pixels = target.ReadPixels();
    if (pixels.empty())
    {
        A::Error("SaveScreenshot: no graphics device to draw with.", kSender);
        return false;
    }
    return platform::Graphics::WritePng(platform::DataFolder::File(aFileName), aResWidth, aResHeight, pixels);
}

void GameData::Awake()
{
    _current = this;
    if (!InkLengthPreset)
    {
        InkLengthPreset = std::make_shared<InkLenghtPreset>();
    }
    if (!BonusProgressPreset)
    {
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

