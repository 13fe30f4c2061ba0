#include "LevelLinks.h"

#include "gameplay/level/LevelEffectController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelScreenLinks.h"
#include "meta/hub/LobbyControllerCanvas.h"
#include "meta/win/DebriefingControllerCanvas.h"
#include "meta/win/WinScreenLinks.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/registry/UIManager.h"

namespace game
{

namespace
{
template <class T> T* Screen()
{
    return UIManager::Current() ? UIManager::Current()->FindController<T>() : nullptr;
}
} // namespace

void InstallLevelLinks()
{
    LevelScreenLinks& level = LevelScreenLinks::Current();
    level.ShowWinScreen = [] {
        DebriefingControllerCanvas* win = Screen<DebriefingControllerCanvas>();
        if (win)
            win->Show();
        return win != nullptr;
    };
    level.LoadNextLevel = [] {
        DebriefingControllerCanvas* win = Screen<DebriefingControllerCanvas>();
        if (win)
            win->LoadNextLevel();
        return win != nullptr;
    };
    level.ShowBanner = [] {
        LobbyControllerCanvas* lobby = Screen<LobbyControllerCanvas>();
        if (lobby)
            lobby->Show();
        return lobby != nullptr;
    };
    level.HideBanner = [] {
        LobbyControllerCanvas* lobby = Screen<LobbyControllerCanvas>();
        if (lobby)
            lobby->Hide();
        return lobby != nullptr;
    };

    WinScreenLinks& win = WinScreenLinks::Current();
    win.ShowWinEffect = [] {
        if (auto* effects = ManagerControllers::GetController<LevelEffectController>())
            effects->ShowWinEffect();
    };
    win.ResetFailCount = [] { LevelFailController::CountFailRecurring = 0; };
}

} // namespace game
