/*
 * Handles the HUD buttons that leave the level or open another screen over it. Scene changes set
 * _hasLoadScene, hide the HUD and go through LoadScene, which covers the view with the transition,
 * swaps the scene and clears the flag. While the flag is set, further restart, home, levels and
 * settings clicks are ignored. The popup buttons switch drawing off, hand a callback to the popup
 * and restore the HUD in it when the popup closes.
 */
#include "gameplay/hud/HudNavigation.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/draw/LevelDrawPreset.h"
#include "gameplay/hud/IHubPopup.h"
#include "gameplay/hud/ISettingsPopup.h"
#include "gameplay/hud/InGameControllerCanvas.h"
#include "gameplay/hud/ScalePulse.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/partners/IWinScreen.h"
#include "shell/boot/SceneNames.h"
#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/registry/Menu.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/InterPlaceTo.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/timing/Delay.h"
#include "shell/ui/TransitionController.h"

#include <framework/ZilEngine.h>
#include <platform/core/Log.h>
#include <publisher_kit/Flintbox.h>

using namespace platform;

namespace
{
constexpr float kTransitionDelay = 0.25f;

TransitionController* Transition()
{
    Menu* menu = ZilEngine::Get<Menu>();
    return menu ? menu->Get<TransitionController>() : nullptr;
}

template <class T> void HideScreen()
{
    // The screen interface need not derive from IControllerUI, hence the cast across. Without a
    // UIManager or a registered screen nothing happens.
    if (auto* screen = dynamic_cast<IControllerUI*>(UIManager::Current() ? UIManager::Current()->FindController<T>() : nullptr))
        screen->Hide();
}

void AllowDraw(bool aAllow)
{
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->SetAllowlDraw(aAllow);
}
} // namespace

// ---------------------------------------------------------------- scene changes

void HudNavigation::OnRestartButton()
{
    if (_hasLoadScene)
        return;
    _hud.EventResetPressedEvent.Raise();
    // The ad's result is ignored and the restart does not wait for it.
    if (!(GameData::Current() && GameData::Current()->HideInterstitial) && Flintbox::Initialized())
        Flintbox::Ads().ShowInterstitial(InterPlaceTo::String(InterPlace::LevelRestart), [](bool) {});
    // After a win the saved index is already one further: with level 5 just won it is 5, and
    // restarting that level needs 4. The step back has to be saved before the reload, which may
    // read the index.
    if (_hud._currentPlace == ShowPlace::InDebriefing)
        SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = std::max(0, aBox.levelIndex - 1); });
    GameData::LevelResetCount += 1;
    ReloadScene();
}

void HudNavigation::ReloadScene()
{
    // Tested again here because closing the shop calls this method directly, without
    // OnRestartButton's test.
    if (_hasLoadScene)
        return;
    _hasLoadScene = true;
    _hud.HideAll();
    _hud.Hide();
    HideScreen<IWinScreen>();
    HideScreen<ILevelBanner>();
    if (LevelStartController* start = ManagerControllers::GetController<LevelStartController>())
        start->Deactivate();
    LevelManager* levels = LevelManager::Current();
    LoadScene(levels ? levels->LastScene() : std::string());
}

// The caller sets _hasLoadScene before the call; finish clears it. The lambdas can outlive the
// HUD, which owns this object, so they hold a weak reference to the HUD and reach the flag through
// it instead of through this.
void HudNavigation::LoadScene(const std::string& aScene)
{
    Ref<InGameControllerCanvas> self(&_hud);
    auto finish = [self] {
        if (InGameControllerCanvas* hud = self.Get())
            hud->_navigation._hasLoadScene = false;
    };
    auto load = [self, aScene, finish] {
        LevelManager* levels = LevelManager::Current();
        if (!levels || aScene.empty())
        {
            LogWarning("HUD", "no level manager: the level is reloaded without it");
            if (self.Get())
                LevelManager::ReplaceLevel(SaveBoxLoader::Load().levelIndex);
            finish();
            return;
        }
        // The flag is cleared only once the new scene is loaded, so clicks stay blocked during the
        // whole change.
        levels->UnloadCurrentAndLoad(aScene).OnLoaded([finish] {
            if (TransitionController* transition = Transition())
                transition->Hide();
            finish();
        });
    };
    if (TransitionController* transition = Transition())
    {
        // The scene is swapped from the completion callback, when the transition has finished
        // showing, so the player does not see the change.
        transition->OnShowComplete(load).Show(kTransitionDelay);
        return;
    }
    LogWarning("HUD", "no transition screen: the scene changes uncovered");
    Delay::Second(_hud, kTransitionDelay, load, true);
}

// True means that this call has claimed the scene change. The caller must then go on to LoadScene,
// or the flag stays set and the buttons stay blocked.
bool HudNavigation::BeginLeaving()
{
    if (_hasLoadScene)
        return false;
    _hasLoadScene = true;
    _hud.Hide();
    _hud.HideAll();
    HideScreen<IWinScreen>();
    return true;
}

void HudNavigation::OnHomeButton()
{
    if (BeginLeaving())
        LoadScene(SceneNames::Menu);
}

void HudNavigation::OnLevelsButton()
{
    if (!BeginLeaving())
        return;
    // Saved before the scene changes, so that the selector finds the mark when it opens.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.selectorOpenFromButton = true; });
    LoadScene(SceneNames::Selector);
}

// ---------------------------------------------------------------- screens of the meta-game

void HudNavigation::OnSettingsButton()
{
    if (_hasLoadScene)
        return;
    ISettingsPopup* settings = UIManager::Get<ISettingsPopup>();
    if (!settings)
    {
        LogWarning("HUD", "no settings popup is registered with UIManager");
        return;
    }
    // Over the win screen the popup takes the screen's buttons and its automatic Next with it.
    IWinScreen* win = _hud._currentPlace == ShowPlace::InDebriefing ? UIManager::Get<IWinScreen>() : nullptr;
    if (win)
    {
        win->ShowAllButtons(false);
        win->CancelDelayedNext();
    }
    _hud.Hide();
    DrawController* draw = ManagerControllers::GetController<DrawController>();
    // Read before drawing is switched off, since it would be false afterwards. The callback puts
    // back this value, so drawing that was already off stays off.
    const bool allowed = draw && draw->GetAllowlDraw();
    AllowDraw(false);
    // A tutorial on screen would show through the popup and take its touches.
    platform::Ref<platform::GameObject> tutorial;
    // Only a tutorial that is active now is remembered, so closing the popup does not bring up one
    // that was already switched off.
    if (ILevelTutorial* showing = _hud.Tutorial(); showing && showing->Showing())
        if (auto* component = dynamic_cast<platform::Component*>(showing); component && component->gameObject().activeSelf())
        {
            tutorial = &component->gameObject();
            tutorial.Get()->SetActive(false);
        }
    // Only the fact is kept, not the pointer: the callback asks UIManager again, because the win
    // screen may be gone by then. The cancelled automatic Next is not started again.
    const bool overWin = win != nullptr;
    settings->ShowSettings([this, allowed, tutorial, overWin] {
        if (platform::GameObject* go = tutorial.Get())
            go->SetActive(true);
        _hud.ShowInLastPlace();
        AllowDraw(allowed);
        if (IWinScreen* screen = overWin ? UIManager::Get<IWinScreen>() : nullptr)
            screen->ShowAllButtons(true);
    });
}

// Gives "" without game data or a preset and "Empty" when no pen is selected. OnShopButton only
// compares two results, so the difference does not matter there.
std::string HudNavigation::SelectedPen()
{
    const GameData* data = GameData::Current();
    const LevelDrawPreset* pens = data ? data->LevelDraw<LevelDrawPreset>() : nullptr;
    return pens ? pens->GetSelectedDraw() : std::string();
}

void HudNavigation::OnShopButton()
{
    IHubPopup* hub = UIManager::Get<IHubPopup>();
    if (!hub)
    {
        LogWarning("HUD", "no hub popup is registered with UIManager: no shop");
        return;
    }
    AllowDraw(false);
    // The pen is noted before the shop opens; the callback compares it with the pen selected at
    // closing.
    const std::string pen = SelectedPen();
    hub->ShowHub("Shop", [this, pen] {
        _hud.Hide();
        _hud.ShowInLastPlace();
        // A new pen or hat shows at once: the level starts again with it.
        IHubPopup* shop = UIManager::Get<IHubPopup>();
        // Asked outside the condition below, so the call is made even when the pen comparison
        // alone would decide.
        const bool selected = shop && shop->TakeSelectionChanged();
        // A changed pen restarts only from within a level, while a reported selection change
        // restarts from any place. Going from pen A to B and back to A leaves the comparison
        // equal, so then the report alone decides. Drawing is switched back on only when no
        // restart follows.
        if ((_hud._currentPlace == ShowPlace::InLevel && SelectedPen() != pen) || selected)
            ReloadScene();
        else
            AllowDraw(true);
    });
    // An empty entry point sends no statistics. The saved index counts from 0, so index 0 is
    // reported as level 1.
    if (*_hud.EntryPoint() != '\0')
        StatsWrapper::EntryPointToShop(_hud.EntryPoint(), SaveBoxLoader::Load().levelIndex + 1);
}

void HudNavigation::OnChallengeButtonClicked()
{
    IHubPopup* hub = UIManager::Get<IHubPopup>();
    if (!hub)
    {
        LogWarning("HUD", "no hub popup is registered with UIManager: no challenge tab");
        return;
    }
    _hud.Hide();
    AllowDraw(false);
    hub->ShowHub("Challenge", [this] {
        _hud.ShowInLastPlace();
        AllowDraw(true);
    });
    // In the win screen the index already points past the won level, whose number is sent.
    const int levelIndex = SaveBoxLoader::Load().levelIndex;
    // Level 5 in play has index 4 and sends 4 + 1 = 5; the same level just won has index 5 and
    // sends 5.
    if (*_hud.EntryPoint() != '\0')
        StatsWrapper::EntryPointToChallenge(_hud.EntryPoint(),
                                            _hud._currentPlace == ShowPlace::InDebriefing ? levelIndex : levelIndex + 1);
}

void HudNavigation::OnSpecialButtonClicked()
{
    IHubPopup* hub = UIManager::Get<IHubPopup>();
    if (!hub)
    {
        LogWarning("HUD", "no hub popup is registered with UIManager: no special tab");
        return;
    }
    // Comes after the hub test, so a click that could open nothing is not recorded and leaves the
    // button pulsing.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hasClickOnHardButton = 1; });
    if (::ScalePulse* pulse = _hud.SpecialButtonPulse.Get())
        pulse->SetEnabled(false);
    _hud.Hide();
    AllowDraw(false);
    hub->ShowHub("Special", [this] {
        _hud.ShowInLastPlace();
        AllowDraw(true);
    });
    if (*_hud.EntryPoint() != '\0')
        StatsWrapper::EntryPointToChallenge(_hud.EntryPoint(), SaveBoxLoader::Load().levelIndex + 1);
}
