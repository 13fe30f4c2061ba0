/*
 * Loads a range of levels one after another and saves a picture of each. Awake remembers the
 * progress and subscribes to the level-loaded event; OnLevelLoaded schedules a Shot, and Shot asks
 * for the next load, whose event carries the chain on. Finish, or OnDestroy when the walk is cut
 * short, unsubscribes and puts the progress back. The _subscribed flag makes that happen once.
 */
#include "meta/scenes/ScreenshotsController.h"

#if GAME_DEVELOPMENT

#include "gameplay/level/LevelStartController.h"
#include "meta/road/LevelLeave.h"
#include "shell/config/GameConfig.h"
#include "shell/presets/GameData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/data/FieldVisitor.h>

namespace
{
constexpr const char* kSender = "[ScreenshotsController]";
}

std::optional<std::string> ScreenshotsController::ShotFileName(int aLevelNumber)
{
    const auto& levels = GameConfig::Current().Levels;
    // Numbers count from 1 and the list from 0. With 120 levels, number 1 reads entry 0 and number
    // 120 reads entry 119, while 0 and 121 are refused.
    if (aLevelNumber < 1 || aLevelNumber > static_cast<int>(levels.size()))
    {
        A::Error("ScreenshotsController: the configuration has no level " + std::to_string(aLevelNumber), kSender);
        return std::nullopt;
    }
    const std::string& name = levels[static_cast<size_t>(aLevelNumber - 1)];
    // The name comes from the remote configuration: it must not reach outside the data folder.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)
    {
        A::Error("ScreenshotsController: the level name `" + name + "` is not a plain file name; no picture", kSender);
        return std::nullopt;
    }
    return name + ".png";
}

void ScreenshotsController::Awake()
{
    if (!ActivateOnStart)
        return;
    // Progress is copied before the subscription, so it is taken before any load that the walk
    // itself starts.
    const SaveBox box = SaveBoxLoader::Load();
    _levelIndex = box.levelIndex;
    _indLastLoadedLevel = box.indLastLoadedLevel;
    _readyForOpen = box.readyForOpen;
    _next = FromLevel;
    _subscription = LevelStartController::EventLevelLoaded.Subscribe(this, [this] { OnLevelLoaded(); });
    _subscribed = true;
}

void ScreenshotsController::OnDestroy()
{
    // False after Finish and when the tool was never activated; in both cases the store must not
    // be written again.
    if (_subscribed)
    {
        LevelStartController::EventLevelLoaded.Unsubscribe(_subscription);
        _subscribed = false;
        PutProgressBack();
    }
}

void ScreenshotsController::LoadLevelNumber(int aLevelNumber)
{
    // The loader takes an index from 0, so level number 5 is asked for as 4.
    LevelLeave::CoverAndLoad("ScreenshotsController", aLevelNumber - 1);
}

void ScreenshotsController::OnLevelLoaded()
{
    if (!_walking)
    {
        // The level the game opened with: the walk begins at FromLevel.
        _walking = true;
        // A range such as 5 to 3, or one that starts at 0, ends the walk before it loads anything.
        if (FromLevel > ToLevel || FromLevel < 1)
            Finish();
        else
            LoadLevelNumber(FromLevel);
        return;
    }
    // Copied so that the delayed shot keeps the number of the level it was scheduled for, whatever
    // _next holds by then.
    const int n = _next;
    if (n < FromLevel || n > ToLevel)
    {
        Finish();
        return;
    }
    Delay::Second(*this, ShotDelay, [this, n] { Shot(n); });
}

void ScreenshotsController::Shot(int aLevelNumber)
{
    // A failed save or missing game data also costs just this one picture: it is not counted in
    // _saved, and the step to the next level below still runs.
    if (const std::optional<std::string> file = ShotFileName(aLevelNumber))
    {
        GameData* data = GameData::Current();
        if (data && data->SaveScreenshot(filePath, *file, resWidth, resHeight))
        {
            ++_saved;
            A::Log("ScreenshotsController Screenshot Saved: " + *file + " numLevel=" + std::to_string(aLevelNumber),
                   kSender);
        }
    }
    // The walk ends at the smaller of the two limits. With ToLevel 120 and 80 levels in all, the
    // shot of level 80 is the last.
    if (aLevelNumber < ToLevel && aLevelNumber < GameData::TotalLevels())
    {
        // Set before the load is requested, because OnLevelLoaded reads it to learn which level
        // has arrived.
        _next = aLevelNumber + 1;
        LoadLevelNumber(_next);
    }
    else
        Finish();
}

void ScreenshotsController::PutProgressBack()
{
    // Changes three fields inside an update instead of writing back the whole record from Awake,
    // which would undo anything else saved during the walk.
    SaveBoxLoader::Update([this](SaveBox& aBox) {
        aBox.levelIndex = _levelIndex;
        aBox.indLastLoadedLevel = _indLastLoadedLevel;
        aBox.readyForOpen = _readyForOpen;
    });
}

void ScreenshotsController::Finish()
{
    if (_subscribed)
    {
        LevelStartController::EventLevelLoaded.Unsubscribe(_subscription);
        _subscribed = false;
        PutProgressBack();
    }
    A::Log("ScreenshotsController Over!", kSender);
}

void ScreenshotsController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ActivateOnStart", ActivateOnStart);
    aVisitor.Field("FromLevel", FromLevel);
    aVisitor.Field("ToLevel", ToLevel);
    aVisitor.Field("resWidth", resWidth);
    aVisitor.Field("resHeight", resHeight);
    aVisitor.Field("filePath", filePath);
    aVisitor.Field("fileNamePreff", fileNamePreff);
    aVisitor.Field("ShotDelay", ShotDelay);
}

#endif
