/*
 * Ends a main level as lost, in two stages. Activate does the immediate part once: it raises the
 * fail counter, clears the HUD, reports the fail and freezes the scene. It then hands over to the
 * AfterFail routine, which plays the laugh and picks one of three endings: the ink dialog, the
 * game-over screen or a plain reload.
 */
#include "gameplay/level/LevelFailController.h"

#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/IRanOutInkDialog.h"
#include "gameplay/partners/LevelPartners.h"

#include "shell/save/SaveBox.h"
#include "shell/config/GameConfig.h"
#include "shell/levels/LevelManager.h"
#include "shell/sound/SoundManager.h"
#include "shell/stats/StatsWrapper.h"

#include "actors/eggs/EggController.h"
#include "shell/registry/Menu.h"
#include "shell/screens/gameover/GameOverController.h"

#include <framework/ZilEngine.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>

using namespace platform;

bool LevelFailController::ShowGameOver()
{
    Menu* menu = ZilEngine::Get<Menu>();
    GameOverController* gameOver = menu ? menu->Get<GameOverController>() : nullptr;
    if (!gameOver)
    {
        if (!_warnedNoGameOver)
            LogWarning("Level", "no game-over screen: the level restarts by itself");
        _warnedNoGameOver = true;
        return false;
    }
    gameOver->Show();
    return true;
}

void LevelFailController::Activate()
{
    // A repeated call while the edge is active must stop here, or one loss would be counted and
    // reported twice.
    if (IsActive() || !MayEndLevel())
        return;
    BaseLevelEdge::Activate();
    ++CountFailRecurring;
    if (ILevelHud* hud = LevelPartners::Hud())
    {
        hud->HideAll();
        hud->HideLinesCount();
    }
    // levelIndex counts from 0 and the statistics from 1, so index 4 is reported as level 5.
    StatsWrapper::LevelFailed(SaveBoxLoader::Load().levelIndex + 1);
    FreezeScene();
    StartRoutine(AfterFail());
}

// Times from the fail: laugh at 0.5 s, choice of ending at 1.0 s, then the fail sound at 1.5 s or,
// without a game-over screen, the reload at 2.5 s.
Routine LevelFailController::AfterFail()
{
    co_await Wait::Seconds(0.5f);
    if (EggController* eggs = gameObject().engine().FindObjectOfType<EggController>())
        eggs->PlayLiveEggsLaugh();
    co_await Wait::Seconds(0.5f);
    ILevelHud* hud = LevelPartners::Hud();
    if (GameConfig::Current().ShowPaidInk > 0 && hud && hud->GetCurInkLength() <= 0.0f)
    {
        // Loaded right here: a copy taken at the fail would overwrite whatever was saved in the second since.
        SaveBoxLoader::Update([](SaveBox& aBox) { aBox.currentInkLenght = 0.0f; });
        if (IRanOutInkDialog* dialog = LevelPartners::RanOutInkDialog())
            dialog->ShowDialog();
        co_return;
    }
    if (!ShowGameOver())
    {
        co_await Wait::Seconds(1.5f);
        // A fail leaves levelIndex as it was, so this loads the same level again.
        LevelManager::ReplaceLevel(SaveBoxLoader::Load().levelIndex);
        co_return;
    }
    co_await Wait::Seconds(0.5f);
    SoundManager::PlaySound("Fail");
}
