/*
 * Ends a main level as won. Activate first stops the things that could still change the result,
 * then stores the progress, clears the HUD and starts the celebration. The ShowWinLater routine
 * follows with the win screen, or loads the next level when there is none. Saving comes before the
 * celebration, so both ways forward find the advanced levelIndex already in place.
 */
#include "gameplay/level/LevelWinController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/IWinScreen.h"
#include "gameplay/level/LevelEffectController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/TestFailController.h"

#include "actors/eggs/EggGoodController.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/config/GameConfig.h"
#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/sound/SoundManager.h"
#include "shell/stats/StatsWrapper.h"

#include <framework/A.h>
#include <platform/core/Engine.h>

#include <string>

using namespace platform;

void LevelWinController::Initialize()
{
    BaseLevelEdge::Initialize();
    _levelEffectController = ManagerControllers::GetController<LevelEffectController>();
}

void LevelWinController::Activate()
{
    // Guards the save below: a second pass while active would advance levelIndex again and skip a
    // level.
    if (IsActive() || !MayEndLevel())
        return;
    BaseLevelEdge::Activate();
    GameData::LevelResetCount = 0;
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->Deactivate();
    // Stops the speed sampling and the time limit, so the settle test cannot go on to call an edge
    // for a level already decided.
    if (TestFailController* settle = ManagerControllers::GetController<TestFailController>())
        settle->Deactivate();
    LevelFailController::CountFailRecurring = 0;

    ILevelHud* hud = LevelPartners::Hud();
    // Without a HUD to count them, a win is worth one star.
    const int stars = hud ? hud->GetStarsTaken() : 1;
    // The won record, the next one opened and the advanced index in one store transaction: they change
    // together or not at all, and the frame of the win waits for one durable write instead of three.
    int finished = 0;
    SaveBoxLoader::Update([&](SaveBox& aBox) {
        // Captured by reference so the level number survives the transaction. With levelIndex 4,
        // record 4 becomes passed, the index becomes 5, record 5 is opened and level 5 is reported
        // as completed.
        finished = aBox.levelIndex;
        LevelData& record = LevelDataLoader::LoadLevelByIndex(finished);
        record.SetMode(LevelModeId::Passed);
        record.SetStars(stars);
        LevelDataLoader::Stage(record);
        aBox.levelIndex = finished + 1;
        LevelData& next = LevelDataLoader::LoadLevelByIndex(finished + 1);
        // Only a closed level is opened, so one that was already passed or skipped keeps its mode
        // when an earlier level is won again.
        if (next.LevelMode == LevelModeId::Close)
        {
            next.SetMode(LevelModeId::Open);
            LevelDataLoader::Stage(next);
            aBox.readyForOpen = true;
        }
    });

    if (hud)
    {
        hud->HideAll();
        hud->HideLinesCount();
    }
    // Deactivating the start edge cancels its pending banner routine and hides the banner.
    if (LevelStartController* start = StartController.Get())
        start->Deactivate();
    if (EggGoodController* good = gameObject().engine().FindObjectOfType<EggGoodController>())
        good->PlayEggLaunch();
    ShowEmoji();
    SoundManager::PlaySound("Win");
    StartRoutine(ShowWinLater());

    A::Log("LevelWinController curLevelNumber=" + std::to_string(finished + 1));
    StatsWrapper::LevelCompleted(finished + 1);
}

Routine LevelWinController::ShowWinLater()
{
    // Waits in real time, so the level's time scale does not stretch or shorten the celebration.
    // The scene is frozen only afterwards, which leaves the launch and the emoji time to move.
    co_await Wait::RealSeconds(1.0f);
    FreezeScene();
    if (IWinScreen* win = LevelPartners::WinScreen())
        win->Show();
    else
        LevelManager::ReplaceLevel(SaveBoxLoader::Load().levelIndex);
}

void LevelWinController::ShowEmoji()
{
    if (GameConfig::Current().ShowEmoji != 1)
        return;
    if (LevelEffectController* effects = _levelEffectController.Get())
        effects->ShowRandomEmoji();
}
