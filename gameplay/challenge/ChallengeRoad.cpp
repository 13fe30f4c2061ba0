/*
 * Leads the player from a challenge level back to the saved standard level. The steps are chained
 * by callbacks: the hub's close runs the leave step, the transition's completed cover starts the
 * load, and the finished load hides the transition. A missing hub, transition or LevelManager
 * shortens the chain but does not break it.
 */
#include "gameplay/challenge/ChallengeRoad.h"

#include "gameplay/hud/IHubPopup.h"

#include "shell/config/GameConfig.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/Menu.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/ui/TransitionController.h"

#include <framework/ZilEngine.h>
#include <platform/core/Log.h>

std::string_view ChallengeRoad::ExtraLevelsTab()
{
    return GameConfig::Current().ShowSpecialLevels > 0 ? "Special" : "Challenge";
}

void ChallengeRoad::OpenHubThenReturn(std::function<void()> aOnClose, bool aWithProgress, std::function<void()> aLoaded)
{
    // Owns copies of its arguments, because the hub calls it long after OpenHubThenReturn has
    // returned.
    auto leave = [aOnClose = std::move(aOnClose), aWithProgress, aLoaded = std::move(aLoaded)] {
        if (aOnClose)
            aOnClose();
        ReturnToStandardLevel(aLoaded, aWithProgress);
    };
    IHubPopup* hub = UIManager::Current() ? UIManager::Current()->FindController<IHubPopup>() : nullptr;
    if (!hub)
    {
        platform::LogWarning("Challenge", "no hub popup: back to the standard level");
        leave();
        return;
    }
    hub->ShowHub(ExtraLevelsTab(), std::move(leave));
}

void ChallengeRoad::ReturnToStandardLevel(std::function<void()> aLoaded, bool aWithProgress)
{
    Menu* menu = ZilEngine::Get<Menu>();
    TransitionController* transition = menu ? menu->Get<TransitionController>() : nullptr;
    // Built before the transition is checked, so the same load can run at once or wait until the
    // screen is covered.
    auto load = [aLoaded = std::move(aLoaded), aWithProgress] {
        // The saved index is read when the load begins, so a change saved by aOnClose is picked
        // up.
        const int index = SaveBoxLoader::Load().levelIndex;
        LevelManager* levels = LevelManager::Current();
        if (!levels)
        {
            // This path has no OnLoaded to wait for, so aLoaded runs straight after the call.
            LevelManager::ReplaceLevel(index);
            if (aLoaded)
                aLoaded();
            return;
        }
        LevelManager& loading = aWithProgress ? levels->UnloadCurrentAndLoadWithProgress(index)
                                              : levels->UnloadCurrentAndLoad(index);
        loading.OnLoaded([aLoaded] {
            // Looked up again rather than captured, since the menu or its transition may have gone
            // while the level loaded.
            Menu* m = ZilEngine::Get<Menu>();
            if (TransitionController* t = m ? m->Get<TransitionController>() : nullptr)
                t->Hide();
            if (aLoaded)
                aLoaded();
        });
    };
    if (!transition)
    {
        platform::LogWarning("Challenge", "no transition screen: the level changes uncovered");
        load();
        return;
    }
    // The load is attached before Show, so a cover that completes at once still starts it.
    transition->OnShowComplete(std::move(load)).Show(0.0f);
}
