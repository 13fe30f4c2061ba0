// GameOverController: the popup a failed level shows, kept in the Menu scenario.
//
// Show reads the save record for the level text ("level {levelIndex + 1}"), opens the popup (the Skip
// button always hidden) and schedules the automatic restart 1.5 s later in game time. A restart, from the
// button or the timer, happens at most once per showing: it closes the popup, asks for the
// "inter_level_fail" interstitial (unless GameData hides interstitials; the restart never waits for the
// ad) and reloads the current scene behind the transition cover. Hide, and a second Show, cancel a
// pending automatic restart. Skip (unreachable in normal play: nothing shows its button) asks for the
// "reward_fail_skip_level" rewarded ad; an earned reward moves on to the next level (with no debriefing
// screen in the game, through LevelManager, with a warning), anything else reloads the level.
// Main thread only.
#pragma once

#include "shell/registry/IController.h"
#include "shell/save/SaveBox.h"

#include <framework/ISystem.h>
#include <framework/ZilDelayed.h>
#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <memory>

class GameOverView;
class LevelManager;

class GameOverController : public IController, public ISystem
{
public:
    static constexpr const char* kViewPath = "UI/GameOverView/GameOverView";
    static constexpr const char* kInterLevelFail = "inter_level_fail";
    static constexpr const char* kRewardFailSkipLevel = "reward_fail_skip_level";
    static constexpr float kAutoRestartDelay = 1.5f;

    // Injected (the boot registers it); else the boot object's manager.
    LevelManager* Levels = nullptr;
    static void InjectMembers(ZilInjectMembers<GameOverController>& aMembers);

    void Show() override;
    void Hide() override;
    void AddedToEngine() override;
    void RemovedFromEngine() override;

    GameOverView* View() const;
    bool HasPendingRestart() const;

private:
    void AddHandlers();
    void RemoveHandlers();
    void RestartHandler();
    void SkipHandler();
    void ReloadScene();
    void LoadNextLevel();
    void CancelAutoRestart();
    LevelManager* Manager() const;

    platform::Ref<GameOverView> _view;
    bool _hasHandlers = false;
    std::unique_ptr<SaveBox> _saveBox;
    bool _hasSkip = false;
    std::shared_ptr<DelayedCall<>> _restartCall;
    platform::EventSubscription _restart = 0;
    platform::EventSubscription _skip = 0;
};
