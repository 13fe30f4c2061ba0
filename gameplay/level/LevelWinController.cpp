#include "gameplay/level/LevelWinController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/IWinScreen.h"
#include "gameplay/level/LevelEffectController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/TestFailController.h"

#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <framework/A.h>

#include <string>

using namespace platform;

void LevelWinController::Initialize()
{
    BaseLevelEdge::Initialize();
    _levelEffectController = LevelPartners::Controller<LevelEffectController>();
}

void LevelWinController::Activate()
{
    if (IsActive() || !MayEndLevel())
        return;
    BaseLevelEdge::Activate();
    LevelPartners::ClearLevelResetCount();
    if (DrawController* draw = LevelPartners::Controller<DrawController>())
        draw->Deactivate();
    if (TestFailController* settle = LevelPartners::Controller<TestFailController>())
        settle->Deactivate();
    LevelFailController::CountFailRecurring = 0;

    ILevelHud* hud = LevelPartners::Hud();
    const int stars = hud ? hud->GetStarsTaken() : 1;
    int finished = 0;
    SaveBoxLoader::Update([&](SaveBox& aBox) {
        finished = aBox.levelIndex;
        LevelData& record = LevelDataLoader::LoadLevelByIndex(finished);
        record.SetMode(LevelModeId::Passed);
        record.SetStars(stars);
        LevelDataLoader::SaveLevel(record);
        aBox.levelIndex = finished + 1;
        LevelData& next = LevelDataLoader::LoadLevelByIndex(finished + 1);
        if (next.LevelMode == LevelModeId::Close)
        {
            next.SetMode(LevelModeId::Open);
            LevelDataLoader::SaveLevel(next);
            aBox.readyForOpen = true;
        }
    });

    if (hud)
    {
        hud->HideAll();
        hud->HideLinesCount();
    }
    if (LevelStartController* start = StartController.Get())
        start->Deactivate();
    LevelPartners::GoodEggsLaugh();
    ShowEmoji();
    LevelPartners::PlaySound("Win");
    StartRoutine(ShowWinLater());

    A::Log("LevelWinController curLevelNumber=" + std::to_string(finished + 1));
    LevelPartners::LevelCompleted(finished + 1);
}

Routine LevelWinController::ShowWinLater()
{
    co_await Wait::RealSeconds(1.0f);
    FreezeScene();
    if (IWinScreen* win = LevelPartners::WinScreen())
        win->Show();
    else
        LevelPartners::LoadLevel(SaveBoxLoader::Load().levelIndex);
}

void LevelWinController::ShowEmoji()
{
    if (LevelPartners::ShowEmoji() != 1)
        return;
    if (LevelEffectController* effects = _levelEffectController.Get())
        effects->ShowRandomEmoji();
}
