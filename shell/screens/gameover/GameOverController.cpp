/*
 * Runs the popup of a failed level and decides what loads after it. Show fills the view from the
 * save record and starts a timer; a click on the view or the end of the timer then leads to one of
 * two handlers. Both handlers first stop the timer and drop the view's events, so that a second
 * click or a late timer cannot start another load. They then turn to the ads and end in a reload
 * or in the next level, both loaded through the level manager and covered by the transition screen
 * when the Menu scenario has one.
 */
#include "shell/screens/gameover/GameOverController.h"

#include "shell/presets/GameData.h"
#include "shell/levels/LevelManager.h"
#include "shell/screens/MenuLookup.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/screens/gameover/GameOverView.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/TransitionController.h"

#include <framework/A.h>
#include <publisher_kit/Flintbox.h>

namespace
{
constexpr const char* kSender = "[GameOver]";
}

void GameOverController::InjectMembers(ZilInjectMembers<GameOverController>& aMembers)
{
    aMembers.Field(&GameOverController::Levels);
}

void GameOverController::AddedToEngine()
{
    screens::InjectSafely(this, "GameOverController");
    // The view's resource names its components by text, so the types must be registered before the
    // view is created.
    screens::EnsureScreenTypes();
    _view = screens::CreateTemplateView<GameOverView>(kViewPath);
    _saveBox = std::make_unique<SaveBox>();
}

void GameOverController::RemovedFromEngine()
{
    // The handlers must go while the view still exists, because RemoveHandlers reaches the events
    // through it.
    CancelAutoRestart();
    RemoveHandlers();
    if (GameOverView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
    _saveBox.reset();
}

GameOverView* GameOverController::View() const
{
    return _view.Get();
}

LevelManager* GameOverController::Manager() const
{
    return Levels != nullptr ? Levels : LevelManager::Current();
}

bool GameOverController::HasPendingRestart() const
{
    return _restartCall && !_restartCall->IsKilled() && _restartCall->delay > 0.0f;
}

void GameOverController::CancelAutoRestart()
{
    if (_restartCall)
        _restartCall->Kill();
    _restartCall = nullptr;
}

void GameOverController::AddHandlers()
{
    GameOverView* view = _view.Get();
    // The flag is set only once a view is there, so a call without a view leaves the next one free
    // to subscribe.
    if (_hasHandlers || view == nullptr)
        return;
    _hasHandlers = true;
    _restart = view->EventRestart.Subscribe([this] { RestartHandler(); });
    _skip = view->EventSkip.Subscribe([this] { SkipHandler(); });
}

void GameOverController::RemoveHandlers()
{
    if (!_hasHandlers)
        return;
    _hasHandlers = false;
    if (GameOverView* view = _view.Get())
    {
        view->EventRestart.Unsubscribe(_restart);
        view->EventSkip.Unsubscribe(_skip);
    }
}

void GameOverController::Show()
{
    _hasSkip = false;
    // A restart still pending from an earlier showing would reload the level under this one.
    CancelAutoRestart();
    AddHandlers();
    // AddedToEngine makes the box and RemovedFromEngine drops it, so a Show outside that span
    // needs a new one.
    if (!_saveBox)
        _saveBox = std::make_unique<SaveBox>();
    SaveBoxLoader::Load(*_saveBox);
    if (GameOverView* view = _view.Get())
    {
        // The saved index counts from zero: index 0 reads "level 1", index 6 reads "level 7".
        view->SetLevelValue(_saveBox->levelIndex + 1);
        view->Show();
        view->ShowSkipButton(false);
    }
    // The timer starts even without a view, so the level still restarts when the popup could not
    // be created.
    _restartCall = ZilDelayed::Call(kAutoRestartDelay, [this] { RestartHandler(); });
}

void GameOverController::Hide()
{
    CancelAutoRestart();
    RemoveHandlers();
    if (GameOverView* view = _view.Get())
        view->Hide();
}

void GameOverController::RestartHandler()
{
    // After a skip the choice between reload and next level belongs to the ad's result, and a
    // restart must not load over it.
    if (_hasSkip)
        return;
    CancelAutoRestart();
    RemoveHandlers();
    if (GameOverView* view = _view.Get())
    {
        view->ShowSkipButton(false);
        view->ShowRestartButton(false);
    }
    // Hide cancels and unsubscribes once more; both steps do nothing the second time, since the
    // call is already null and the flag false.
    Hide();
    const GameData* data = GameData::Current();
    // Without game data the interstitial counts as not hidden and is still asked for.
    if (data == nullptr || !data->HideInterstitial)
    {
        if (Flintbox::Initialized())
            Flintbox::Ads().ShowInterstitial(kInterLevelFail, [](bool) {});
        else
            A::Warning("The publisher kit is not ready; the restart goes on without the interstitial", kSender);
    }
    ReloadScene();
}

void GameOverController::SkipHandler()
{
    // Stays true until the next Show, which blocks RestartHandler for the whole time the ad is on
    // screen.
    _hasSkip = true;
    CancelAutoRestart();
    RemoveHandlers();
    if (GameOverView* view = _view.Get())
    {
        view->ShowSkipButton(false);
        view->ShowRestartButton(false);
        view->Hide();
    }
    if (!Flintbox::Initialized())
    {
        A::Warning("The publisher kit is not ready; no rewarded ad, the level reloads", kSender);
        ReloadScene();
        return;
    }
    Flintbox::Ads().ShowRewardedAd(kRewardFailSkipLevel, [this](bool aRewarded) {
        if (aRewarded)
            LoadNextLevel();
        else
            ReloadScene();
    });
}

void GameOverController::LoadNextLevel()
{
    // The game builds no debriefing screen, which would add the skip's reward and move on; the level
    // manager moves on instead, so the reward the player watched an ad for is not lost.
    A::Warning("No debriefing screen in the Menu scenario; the next level loads through the level manager", kSender);
    int next = 0;
    // The index is raised before the level manager is looked up, so the step forward stands even
    // if nothing can load now. With levelIndex 4, the record gets 5 and next is 5.
    SaveBoxLoader::Update([&next](SaveBox& aSave) {
        aSave.levelIndex += 1;
        next = aSave.levelIndex;
    });
    LevelManager* levels = Manager();
    if (levels == nullptr)
    {
        A::Error("No level manager; the next level cannot load", kSender);
        return;
    }
    const std::string scene = LevelManager::GetLevelNameByIndex(next);
    TransitionController* transition = screens::FindInMenu<TransitionController>();
    if (transition == nullptr)
    {
        levels->UnloadCurrentAndLoad(scene);
        return;
    }
    // The callback is set before Show, so a cover that completes at once is not missed. The old
    // level is swapped out only behind the full cover, which lifts when the new scene has loaded.
    transition->OnShowComplete([levels, transition, scene] {
        levels->UnloadCurrentAndLoad(scene).OnLoaded([transition] { transition->Hide(); });
    });
    transition->Show(0.0f);
}

void GameOverController::ReloadScene()
{
    LevelManager* levels = Manager();
    if (levels == nullptr)
    {
        A::Error("No level manager; the level cannot reload", kSender);
        return;
    }
    TransitionController* transition = screens::FindInMenu<TransitionController>();
    if (transition == nullptr)
    {
        A::Warning("No transition screen; the level reloads without a cover", kSender);
        levels->UnloadCurrentAndLoad(levels->LastScene());
        return;
    }
    transition->OnShowComplete([levels, transition] {
        // LastScene is read when the cover is complete, not when the reload is requested.
        levels->UnloadCurrentAndLoad(levels->LastScene()).OnLoaded([transition] { transition->Hide(); });
    });
    transition->Show(0.25f);
}
