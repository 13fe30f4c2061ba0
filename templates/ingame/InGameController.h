// InGameController: the template in-level HUD, kept in the Menu scenario (created before the flying coins
// and the debriefing screen, which look it up).
//
// Restart reloads the current scene behind the transition (with the "inter_level_restart" interstitial
// unless GameData hides interstitials), Home loads "Menu", Skip asks for the "reward_ingame_skip_level"
// rewarded ad and, when earned, moves on through the debriefing screen's LoadNextLevel; without a
// debriefing screen it moves on through the level manager (one warning), so the skip the player watched
// an ad for is not lost. While a scene change started here runs (HasLoadScene) the three do nothing.
// A skip's buttons come back after 2 s without an answer; an answer that arrives after the HUD was hidden
// is dropped. Main thread only.
#pragma once

#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <framework/ZilDelayed.h>
#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <memory>

class ButtonsBar;
class CashBar;
class InGameView;
class LevelManager;
namespace Velmora
{
class LevelProgress;
}

class InGameController : public IController, public ISystem, public IExecuteSystem
{
public:
    static constexpr const char* kViewPath = "UI/InGameView/InGameView";
    static constexpr const char* kRewardSkip = "reward_ingame_skip_level";
    static constexpr const char* kInterRestart = "inter_level_restart";

    platform::Event<> EventResetPressed;

    LevelManager* Levels = nullptr;
    static void InjectMembers(ZilInjectMembers<InGameController>& aMembers);

    void Show() override;
    void Hide() override;
    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Execute() override {}

    InGameController& ShowRestartButton(bool aVisible);
    InGameController& ShowSkipButton(bool aVisible);
    InGameController& ShowHomeButton(bool aVisible);
    InGameController& SetCashValue(int aValue);
    InGameController& ShowCashBar(bool aVisible);
    void ShowAllButtons(bool aVisible);
    float Cash() const;
    void SetCash(float aValue);
    int CurrentLevel() const;
    void SetCurrentLevel(int aLevel);
    int NextLevel() const;
    void SetNextLevel(int aLevel);
    platform::Vector3 GetCashBarPosition() const;

    bool HasLoadScene() const { return _hasLoadScene; }
    InGameView* View() const { return _view.Get(); }

    void SkipHandler();
    void RestartHandler();
    void HomeHandler();

private:
    void RemoveHandlers();
    void KillLockTimer();
    void ReloadScene();
    void LoadScene(const std::string& aScene);
    LevelManager* Manager() const;
    // The view's parts; null without the view.
    ButtonsBar* ViewButtons() const;
    CashBar* ViewCashBar() const;
    Velmora::LevelProgress* ViewProgress() const;

    platform::Ref<InGameView> _view;
    bool _hasLoadScene = false;
    // Counts the HUD's hidings; a skip answer from before the last one is stale.
    int _showing = 0;
    std::shared_ptr<DelayedCall<>> _delayedCallLockUI;
    bool _isHasHandlers = false;
    platform::EventSubscription _restart = 0, _skip = 0, _home = 0;
};
