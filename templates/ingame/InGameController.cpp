/*
 * Drives the in-level HUD and the scene changes its buttons start. Show subscribes the three
 * handlers to the button bar. Restart and Home lock themselves with _hasLoadScene, hide the HUD
 * and go to LoadScene; Skip first waits for a rewarded ad and then hands over to the debriefing
 * screen or to LoadScene. Hide unsubscribes, stops the button timer and raises _showing, which
 * makes pending ad answers stale. The cash and level accessors forward to the view's parts and do
 * nothing, or return zero, when a part is absent.
 */
#include "templates/ingame/InGameController.h"

#include "templates/ingame/DebriefingController.h"
#include "templates/ingame/InGameView.h"
#include "templates/ingame/InGameTypes.h"

#include "shell/boot/SceneNames.h"
#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/config/GameConfig.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/MenuLookup.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/TransitionController.h"

#include <framework/A.h>
#include <publisher_kit/Flintbox.h>

namespace
{
constexpr const char* kSender = "[InGame]";

bool HideUI()
{
    return GameData::Current() != nullptr && GameData::Current()->HideUI;
}
} // namespace

void InGameController::InjectMembers(ZilInjectMembers<InGameController>& aMembers)
{
    aMembers.Field(&InGameController::Levels);
}

void InGameController::AddedToEngine()
{
    screens::InjectSafely(this, "InGameController");
    EnsureInGameTypes();
    _view = screens::CreateTemplateView<InGameView>(kViewPath);
}

void InGameController::RemovedFromEngine()
{
    // The timer's lambda holds this, so it is stopped first. RemoveHandlers reaches the bar
    // through the view and therefore has to run before the view is destroyed.
    KillLockTimer();
    RemoveHandlers();
    if (InGameView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

// The injected manager wins; the current one is the fallback, and the result can still be null.
LevelManager* InGameController::Manager() const
{
    return Levels != nullptr ? Levels : LevelManager::Current();
}

ButtonsBar* InGameController::ViewButtons() const
{
    InGameView* view = _view.Get();
    return view ? view->buttonsBar.Get() : nullptr;
}

CashBar* InGameController::ViewCashBar() const
{
    InGameView* view = _view.Get();
    return view ? view->cashBar.Get() : nullptr;
}

Velmora::LevelProgress* InGameController::ViewProgress() const
{
    InGameView* view = _view.Get();
    return view ? view->levelProgress.Get() : nullptr;
}

void InGameController::Show()
{
    InGameView* view = _view.Get();
    if (view == nullptr)
        return;
    // Subscribed once: a second Show must not make one press ask for two ads.
    if (!_isHasHandlers)
        if (ButtonsBar* bar = view->buttonsBar.Get())
        {
            // Set only once a bar is found, so a Show without one leaves the next Show free to
            // subscribe.
            _isHasHandlers = true;
            _restart = bar->EventRestart.Subscribe([this] { RestartHandler(); });
            _skip = bar->EventSkip.Subscribe([this] { SkipHandler(); });
            _home = bar->EventHome.Subscribe([this] { HomeHandler(); });
        }
    view->Show();
}

void InGameController::RemoveHandlers()
{
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    if (InGameView* view = _view.Get())
        if (ButtonsBar* bar = view->buttonsBar.Get())
        {
            bar->EventRestart.Unsubscribe(_restart);
            bar->EventSkip.Unsubscribe(_skip);
            bar->EventHome.Unsubscribe(_home);
        }
}

void InGameController::Hide()
{
    ++_showing;
    RemoveHandlers();
    if (InGameView* view = _view.Get())
        view->Hide();
    KillLockTimer();
}

void InGameController::KillLockTimer()
{
    if (_delayedCallLockUI)
        _delayedCallLockUI->Kill();
    _delayedCallLockUI = nullptr;
}

InGameController& InGameController::ShowRestartButton(bool aVisible)
{
    if (ButtonsBar* bar = ViewButtons())
        bar->ShowRestartBtn(aVisible);
    return *this;
}

InGameController& InGameController::ShowSkipButton(bool aVisible)
{
    if (ButtonsBar* bar = ViewButtons())
        bar->ShowSkiptBtn(aVisible);
    return *this;
}

InGameController& InGameController::ShowHomeButton(bool aVisible)
{
    if (ButtonsBar* bar = ViewButtons())
        bar->ShowHometBtn(aVisible);
    return *this;
}

InGameController& InGameController::SetCashValue(int aValue)
{
    if (CashBar* bar = ViewCashBar())
        bar->SetValue(aValue);
    return *this;
}

InGameController& InGameController::ShowCashBar(bool aVisible)
{
    if (CashBar* bar = ViewCashBar())
        bar->Show(aVisible);
    return *this;
}

void InGameController::ShowAllButtons(bool aVisible)
{
    // HideUI blocks showing but never hiding. Home also needs ShowMenu to be 1, so it can stay
    // hidden while the other two appear.
    const bool v = aVisible && !HideUI();
    ShowRestartButton(v);
    ShowSkipButton(v);
    ShowHomeButton(v && GameConfig::Current().ShowMenu == 1);
}

// The target amount, which the label may still be counting toward; 0 without a bar.
float InGameController::Cash() const
{
    CashBar* bar = ViewCashBar();
    return bar ? bar->Value() : 0.0f;
}

// The bar counts toward this value over several frames, whereas SetCashValue jumps to it.
void InGameController::SetCash(float aValue)
{
    if (CashBar* bar = ViewCashBar())
        bar->SetTargetValue(aValue);
}

int InGameController::CurrentLevel() const
{
    Velmora::LevelProgress* strip = ViewProgress();
    return strip ? strip->CurrentLevel() : 0;
}

void InGameController::SetCurrentLevel(int aLevel)
{
    if (Velmora::LevelProgress* strip = ViewProgress())
        strip->SetCurrentLevel(aLevel);
}

int InGameController::NextLevel() const
{
    Velmora::LevelProgress* strip = ViewProgress();
    return strip ? strip->NextLevel() : 0;
}

void InGameController::SetNextLevel(int aLevel)
{
    if (Velmora::LevelProgress* strip = ViewProgress())
        strip->SetNextLevel(aLevel);
}

// Adds up local positions from the cash bar to the view, the view's own included, then shifts x by
// 30. A bar at (-20, -10, 0) in a panel at (0, 600, 0) under a view at zero gives (10, 590, 0).
// Scale and rotation are not applied, so the sum fits only an unscaled, unrotated chain. Without a
// bar the result is the shift alone.
platform::Vector3 InGameController::GetCashBarPosition() const
{
    InGameView* view = _view.Get();
    CashBar* bar = view ? view->cashBar.Get() : nullptr;
    if (bar == nullptr)
        return {30.0f, 0.0f, 0.0f};
    platform::Vector3 sum{0.0f};
    for (platform::Transform* t = &bar->transform(); t != nullptr; t = t->parent())
    {
        sum = sum + t->localPosition();
        if (t == &view->transform())
            break;
    }
    sum.x += 30.0f;
    return sum;
}

void InGameController::SkipHandler()
{
    if (_hasLoadScene)
        return;
    // The buttons go away while the ad is pending so the press cannot be repeated at once; the
    // timer returns them if no answer comes.
    ShowAllButtons(false);
    KillLockTimer();
    _delayedCallLockUI = ZilDelayed::Call(2.0f, [this] { ShowAllButtons(true); });
    if (!Flintbox::Initialized())
    {
        A::Warning("The publisher kit is not ready; no rewarded skip", kSender);
        // The timer is already running, so the buttons come back after 2 s on this path too.
        return;
    }
    // The answer compares this copy with the current count. If it was 3 and the HUD has since been
    // hidden, the field is 4 and the answer is dropped.
    const int showing = _showing;
    Flintbox::Ads().ShowRewardedAd(kRewardSkip, [this, showing](bool aEarned) {
        if (showing != _showing)
        {
            A::Warning("A skip answer came after the HUD was hidden; it is dropped", kSender);
            return;
        }
        // Otherwise the timer could bring the buttons back after an earned skip has hidden them.
        KillLockTimer();
        if (!aEarned)
        {
            ShowAllButtons(true);
            return;
        }
        ShowAllButtons(false);
        // Raises _showing too, so a second answer from the same showing cannot skip another level.
        Hide();
        if (DebriefingController* debriefing = screens::FindInMenu<DebriefingController>())
        {
            debriefing->LoadNextLevel();
            return;
        }
        A::Warning("No debriefing screen in the Menu scenario; the skip moves on through the level manager", kSender);
        int next = 0;
        // A saved index of 4 becomes 5, and the scene for 5 is loaded. The lambda fills next by
        // reference, so this relies on Update running it before returning.
        SaveBoxLoader::Update([&next](SaveBox& aBox) {
            aBox.levelIndex += 1;
            next = aBox.levelIndex;
        });
        LoadScene(LevelManager::GetLevelNameByIndex(next));
    });
}

void InGameController::RestartHandler()
{
    if (_hasLoadScene)
        return;
    // Locked before anything else, so a press of any of the three buttons during the steps below
    // is ignored.
    _hasLoadScene = true;
    Hide();
    ShowAllButtons(false);
    if (DebriefingController* debriefing = screens::FindInMenu<DebriefingController>())
        debriefing->Hide();
    if (!EventResetPressed.Empty())
        EventResetPressed.Raise();
    const GameData* data = GameData::Current();
    // Absent GameData counts as interstitials allowed. The ad's result is ignored and the reload
    // does not wait for it.
    if ((data == nullptr || !data->HideInterstitial) && Flintbox::Initialized())
        Flintbox::Ads().ShowInterstitial(kInterRestart, [](bool) {});
    ReloadScene();
}

void InGameController::ReloadScene()
{
    // Without a manager the name is empty, which LoadScene rejects and unlocks.
    LevelManager* levels = Manager();
    LoadScene(levels ? levels->LastScene() : std::string());
}

void InGameController::HomeHandler()
{
    if (_hasLoadScene)
        return;
    _hasLoadScene = true;
    Hide();
    ShowAllButtons(false);
    if (DebriefingController* debriefing = screens::FindInMenu<DebriefingController>())
        debriefing->Hide();
    if (!EventResetPressed.Empty())
        EventResetPressed.Raise();
    LoadScene(SceneNames::Menu);
}

void InGameController::LoadScene(const std::string& aScene)
{
    // Restart and Home have set this already; a skip gets here without it.
    _hasLoadScene = true;
    LevelManager* levels = Manager();
    if (levels == nullptr || aScene.empty())
    {
        A::Error("No level manager or scene; the HUD cannot change the scene", kSender);
        // Nothing will load, so no OnLoaded would ever clear the lock.
        _hasLoadScene = false;
        return;
    }
    TransitionController* transition = screens::FindInMenu<TransitionController>();
    if (transition == nullptr)
    {
        levels->UnloadCurrentAndLoad(aScene).OnLoaded([this] { _hasLoadScene = false; });
        return;
    }
    // The scene is swapped only once the transition has finished showing, and the lock lasts until
    // the new scene is loaded. aScene is captured by copy because callers such as ReloadScene pass
    // a temporary string that is gone by then.
    transition->OnShowComplete([this, levels, transition, aScene] {
        levels->UnloadCurrentAndLoad(aScene).OnLoaded([this, transition] {
            transition->Hide();
            _hasLoadScene = false;
        });
    });
    transition->Show(0.25f);
}
