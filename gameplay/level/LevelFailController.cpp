#include "gameplay/level/LevelFailController.h"

#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/IRanOutInkDialog.h"
#include "gameplay/partners/LevelPartners.h"

#include "shell/save/SaveBox.h"

#include <platform/core/Log.h>

using namespace platform;

void LevelFailController::Activate()
{
    if (IsActive() || !MayEndLevel())
        return;
    BaseLevelEdge::Activate();
    ++CountFailRecurring;
    if (ILevelHud* hud = LevelPartners::Hud())
    {
        hud->HideAll();
        hud->HideLinesCount();
    }
    LevelPartners::LevelFailed(SaveBoxLoader::Load().levelIndex + 1);
    FreezeScene();
    StartRoutine(AfterFail());
}

Routine LevelFailController::AfterFail()
{
    co_await Wait::Seconds(0.5f);
    LevelPartners::LiveEggsLaugh();
    co_await Wait::Seconds(0.5f);
    ILevelHud* hud = LevelPartners::Hud();
    if (LevelPartners::ShowPaidInk() > 0 && hud && hud->GetCurInkLength() <= 0.0f)
    {
        // Loaded right here: a copy taken at the fail would overwrite whatever was saved in the second since.
        SaveBoxLoader::Update([](SaveBox& aBox) { aBox.currentInkLenght = 0.0f; });
        if (IRanOutInkDialog* dialog = LevelPartners::RanOutInkDialog())
            dialog->ShowDialog();
        co_return;
    }
    if (!LevelPartners::ShowGameOver())
    {
        co_await Wait::Seconds(1.5f);
        LevelPartners::LoadLevel(SaveBoxLoader::Load().levelIndex);
        co_return;
    }
    co_await Wait::Seconds(0.5f);
    LevelPartners::PlaySound("Fail");
}
