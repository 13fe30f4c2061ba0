/*
 * Fills two callbacks on the shared win screen links. The effect controller is looked up at each
 * call, not at install, so a missing one just skips the effect.
 */
#include "LevelLinks.h"

#include "gameplay/level/LevelEffectController.h"
#include "gameplay/level/LevelFailController.h"
#include "meta/win/WinScreenLinks.h"
#include "shell/registry/ManagerControllers.h"

namespace game
{

void InstallLevelLinks()
{
    WinScreenLinks& win = WinScreenLinks::Current();
    win.ShowWinEffect = [] {
        if (auto* effects = ManagerControllers::GetController<LevelEffectController>())
            effects->ShowWinEffect();
    };
    win.ResetFailCount = [] { LevelFailController::CountFailRecurring = 0; };
}

} // namespace game
