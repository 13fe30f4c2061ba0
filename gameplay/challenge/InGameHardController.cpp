/*
 * Runs the on-screen display of a challenge level: it shows and hides the elements and carries out
 * what the buttons start. Apply records the current place and sets each element for it; popups
 * opened here come back through ShowInLastPlace, which repeats Apply with that record. Popup and
 * transition callbacks hold a Ref to the HUD and test it when they run, since the HUD may be gone
 * by then. _hasLoadScene is set for the length of a scene reload and turns restart, settings and
 * close away meanwhile. Other screens are looked up at each use, and a missing one is skipped or
 * logged.
 */
#include "gameplay/challenge/InGameHardController.h"

#include "gameplay/challenge/ChallengeDataLoaderWrapper.h"
#include "gameplay/challenge/ChallengeRoad.h"
#include "gameplay/challenge/HardDrawController.h"
#include "gameplay/challenge/HardLevelEdges.h"
#include "gameplay/challenge/IChallengeScreens.h"
#include "gameplay/hud/ISettingsPopup.h"
#include "gameplay/hud/IHubPopup.h"
#include "gameplay/ink/PaidInkController.h"
#include "gameplay/partners/IWinScreen.h"

#include "shell/presets/GameData.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/Menu.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/save/SaveEnums.h"
#include "shell/stats/InterPlaceTo.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/ui/TransitionController.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <framework/ZilEngine.h>
#include <framework/ZilEnum.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <publisher_kit/Flintbox.h>

using namespace platform;

namespace
{
bool gWarnedMissing = false;

// Without a HardDrawController the call has no effect, so callers need not check for one.
void AllowDraw(bool aAllow)
{
    if (HardDrawController* draw = ManagerControllers::GetController<HardDrawController>())
        draw->SetAllowlDraw(aAllow);
}

template <class T> T* Screen()
{
    return UIManager::Current() ? UIManager::Current()->FindController<T>() : nullptr;
}
} // namespace

InGameHardController* InGameHardController::Find()
{
    InGameHardController* hud = Screen<InGameHardController>();
    if (!hud && !gWarnedMissing)
        LogWarning("Challenge", "no challenge HUD is registered with UIManager");
    // Latches on the first miss: later misses stay silent even if a HUD was found in between.
    gWarnedMissing = gWarnedMissing || !hud;
    return hud;
}

void InGameHardController::Awake()
{
    RegisterMessage("OnRestartButton", [this] { OnRestartButton(); });
    RegisterMessage("OnSettingsButton", [this] { OnSettingsButton(); });
    RegisterMessage("OnShopButton", [this] { OnShopButton(); });
    RegisterMessage("OnChallengeButtonClicked", [this] { OnChallengeButtonClicked(); });
    RegisterMessage("OnCloseButton", [this] { OnCloseButton(); });
}

void InGameHardController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Cashbar", Cashbar);
    aVisitor.Field("SettingsButton", SettingsButton);
    aVisitor.Field("ShopButton", ShopButton);
    aVisitor.Field("CloseButton", CloseButton);
    aVisitor.Field("PaidInkController", PaidInkController);
    aVisitor.Field("TextNumLevel", TextNumLevel);
    aVisitor.Field("TextModeLevel", TextModeLevel);
    aVisitor.Field("LevelInfoPanel", LevelInfoPanel);
}

void InGameHardController::Initialize()
{
    // The view is found once here; Show, Hide and ViewShown all accept a missing one and then have
    // nothing to switch.
    _view = gameObject().GetComponentInChildren<InGameViewCanvas>(true);
    if (InGameViewCanvas* view = _view.Get())
        view->Hide();
    else
        A::Error("InGameHardController: no InGameViewCanvas below " + gameObject().Path());
    // The HUD's own object is switched on while its view stays hidden; from here on Show and Hide
    // toggle the view, not this object.
    gameObject().SetActive(true);
}

void InGameHardController::Show()
{
    _hideUI = GameData::Current() && GameData::Current()->HideUI;
    if (const auto& level = ChallengeDataLoaderWrapper::LevelLaunched())
    {
        // The index counts from 0 and the label from 1, so index 4 reads "Lvl: 5".
        if (Text* number = TextNumLevel.Get())
            number->SetText("Lvl: " + std::to_string(level->index + 1));
        if (Text* mode = TextModeLevel.Get())
        {
            // "HardLevel" -> "Hard", "EpicLevel" -> "Epic".
            std::string name = ZilEnumToText(level->LevelId);
            // 5 is the length of "Level"; a name without that word is shown whole.
            if (const auto at = name.find("Level"); at != std::string::npos)
                name.erase(at, 5);
            mode->SetText(name);
        }
    }
    if (InGameViewCanvas* view = _view.Get())
        view->Show();
}

void InGameHardController::Hide()
{
    // Hiding the HUD takes both kinds of banner down too, so callers such as ReloadScene need not
    // do it themselves.
    if (ILevelBanner* banner = Screen<ILevelBanner>())
        banner->Hide();
    if (IChallengeBanner* challenge = Screen<IChallengeBanner>())
        challenge->Hide();
    if (InGameViewCanvas* view = _view.Get())
        view->Hide();
}

bool InGameHardController::ViewShown() const
{
    InGameViewCanvas* view = _view.Get();
    return view && view->Active();
}

void InGameHardController::Set(Ref<GameObject>& aObject, bool aVisible)
{
    // An unset reference is skipped, so a HUD layout may lack an element.
    if (GameObject* object = aObject.Get())
        object->SetActive(aVisible);
}

void InGameHardController::Apply(ShowPlace aPlace)
{
    // The place is stored first because ShowInLastPlace and EntryPoint read it later. Show must
    // come before ShowCashbar, as it refreshes _hideUI, which the coin bar obeys.
    _currentPlace = aPlace;
    Show();
    const bool inLevel = aPlace == ShowPlace::InLevel;
    ShowSettings(true);
    ShowPaidInk(inLevel);
    ShowCashbar(!inLevel);
    ShowClose(inLevel);
    ShowInfoPanel(true);
    ShowShopButton(true);
}

void InGameHardController::ShowElementsInLevel()
{
    Apply(ShowPlace::InLevel);
}

void InGameHardController::ShowElementsInDebriefing()
{
    Apply(ShowPlace::InDebriefing);
}

void InGameHardController::ShowInLastPlace()
{
    // _currentPlace starts as InLevel, so a call before any arrangement was chosen gives the
    // in-level one. Another place has no arrangement here and changes nothing.
    if (_currentPlace == ShowPlace::InLevel || _currentPlace == ShowPlace::InDebriefing)
        Apply(_currentPlace);
}

// Leaves _currentPlace and the view as they are, so ShowInLastPlace can bring the same arrangement
// back.
void InGameHardController::HideAll()
{
    ShowSettings(false);
    ShowPaidInk(false);
    ShowCashbar(false);
    ShowClose(false);
    ShowInfoPanel(false);
    ShowShopButton(false);
}

void InGameHardController::ShowSettings(bool aVisible)
{
    Set(SettingsButton, aVisible);
}

void InGameHardController::ShowShopButton(bool aVisible)
{
    Set(ShopButton, aVisible);
}

void InGameHardController::ShowClose(bool aVisible)
{
    Set(CloseButton, aVisible);
}

void InGameHardController::ShowInfoPanel(bool aVisible)
{
    Set(LevelInfoPanel, aVisible);
}

void InGameHardController::ShowCashbar(bool aVisible)
{
    GameObject* bar = Cashbar.Get();
    if (!bar)
        return;
    // The amount is read from the save on each call, also when hiding, and does not follow later
    // changes by itself. The label is found by the child name "Value"; without it the bar keeps
    // its old text.
    if (auto* value = bar->transform().Find("Value"))
        if (auto* text = value->gameObject().GetComponent<Text>())
            text->SetText(std::to_string(SaveBoxLoader::Load().coins));
    bar->SetActive(aVisible && !_hideUI);
}

void InGameHardController::ShowPaidInk(bool aVisible)
{
    if (HardPaidInkController* ink = PaidInkController.Get())
    {
        if (aVisible)
            ink->Show();
        else
            ink->Hide();
    }
}

void InGameHardController::IntializePaidInk()
{
    HardPaidInkController* ink = PaidInkController.Get();
    if (!ink)
    {
        LogWarning("Challenge", "the challenge HUD has no ink bar: the line is not limited");
        return;
    }
    // The ink budget is the launched level's inkLength, so the level must be launched before this
    // call; with none launched the budget is 0.
    const auto& level = ChallengeDataLoaderWrapper::LevelLaunched();
    const float budget = level ? static_cast<float>(level->inkLength) : 0.0f;
    ink->InitializeFromPayierPrefs(budget, ManagerControllers::GetController<HardDrawController>());
}

void InGameHardController::OnDrawIteration()
{
    if (HardPaidInkController* ink = PaidInkController.Get())
        ink->OnDrawPointCreated();
}

float InGameHardController::GetCurInkLength() const
{
    HardPaidInkController* ink = PaidInkController.Get();
    // Gives 0 without an ink bar, which a caller cannot tell from a bar that reports 0.
    return ink ? ink->GetCurInkLength() : 0.0f;
}

// ---------------------------------------------------------------- scene changes

void InGameHardController::OnRestartButton()
{
    // Tested here as well as in ReloadScene: that later test would still let a second press raise
    // EventResetPressed and ask for another ad.
    if (_hasLoadScene)
        return;
    EventResetPressed.Raise();
    // The ad callback does nothing, so the reload goes ahead whether or not an ad was shown.
    if (!(GameData::Current() && GameData::Current()->HideInterstitial) && Flintbox::Initialized())
        Flintbox::Ads().ShowInterstitial(InterPlaceTo::String(InterPlace::ChallengeLevelRestart), [](bool) {});
    ReloadScene();
}

// Clears the screen, stops the start edge, covers the view with the transition and swaps the scene
// once the cover is complete. Each way out after _hasLoadScene is set has to call finish;
// otherwise the flag would stay set and restart, settings and close would no longer respond.
void InGameHardController::ReloadScene()
{
    if (_hasLoadScene)
        return;
    _hasLoadScene = true;
    HideAll();
    Hide();
    if (IChallengeWinScreen* win = Screen<IChallengeWinScreen>())
        win->HideWin();
    // The old scene stays loaded until the transition has covered it, so its start edge is stopped
    // now.
    if (HardLevelStartController* start = ManagerControllers::GetController<HardLevelStartController>())
        start->Deactivate();
    Ref<InGameHardController> self(this);
    auto finish = [self] {
        if (InGameHardController* hud = self.Get())
            hud->_hasLoadScene = false;
    };
    LevelManager* levels = LevelManager::Current();
    const std::string scene = levels ? levels->LastScene() : std::string();
    Menu* menu = ZilEngine::Get<Menu>();
    TransitionController* transition = menu ? menu->Get<TransitionController>() : nullptr;
    if (!levels || scene.empty() || !transition)
    {
        LogWarning("Challenge", "no level manager or transition: the challenge level is not reloaded");
        finish();
        return;
    }
    // The handler is attached before Show starts the transition. It keeps its own copy of the
    // scene name and looks the level manager up again, because it may run long after this method
    // has returned.
    transition->OnShowComplete([scene, finish] {
        LevelManager* manager = LevelManager::Current();
        if (!manager)
        {
            finish();
            return;
        }
        // The transition is hidden only after the scene has loaded, so the swap stays covered; the
        // buttons are released last.
        manager->UnloadCurrentAndLoad(scene).OnLoaded([finish] {
            Menu* m = ZilEngine::Get<Menu>();
            if (TransitionController* t = m ? m->Get<TransitionController>() : nullptr)
                t->Hide();
            finish();
        });
    }).Show(0.25f);
}

// ---------------------------------------------------------------- screens of the meta-game

std::string InGameHardController::EntryPoint() const
{
    // With nothing launched the level counts as hard, but the callers also require a launched
    // level before they send the name. An empty result means the place has no name, and they send
    // nothing.
    const auto& level = ChallengeDataLoaderWrapper::LevelLaunched();
    const bool epic = level && level->LevelId == LevelId::EpicLevel;
    switch (_currentPlace)
    {
    case ShowPlace::InLevel:
        return epic ? "EpicLevel" : "HardLevel";
    case ShowPlace::InDebriefing:
        return epic ? "DebriefingEpic" : "DebriefingHard";
    default:
        return "";
    }
}

void InGameHardController::OnSettingsButton()
{
    if (_hasLoadScene)
        return;
    ISettingsPopup* settings = Screen<ISettingsPopup>();
    if (!settings)
    {
        LogWarning("Challenge", "no settings popup is registered with UIManager");
        return;
    }
    // The win screen may be counting down to its automatic Next, which could otherwise fire under
    // the open popup.
    if (IChallengeWinScreen* win = Screen<IChallengeWinScreen>())
        win->CancelDelayedNext();
    Hide();
    HardDrawController* draw = ManagerControllers::GetController<HardDrawController>();
    // The permission is read before it is switched off and given back on closing, so settings
    // opened while drawing was off leave it off.
    const bool allowed = draw && draw->GetAllowlDraw();
    AllowDraw(false);
    Ref<InGameHardController> self(this);
    settings->ShowSettings([self, allowed] {
        if (InGameHardController* hud = self.Get())
            hud->ShowInLastPlace();
        AllowDraw(allowed);
    });
}

void InGameHardController::OnShopButton()
{
    IHubPopup* hub = Screen<IHubPopup>();
    if (!hub)
    {
        LogWarning("Challenge", "no hub popup is registered with UIManager: no shop");
        return;
    }
    Ref<InGameHardController> self(this);
    hub->ShowHub("Shop", [self] {
        if (InGameHardController* hud = self.Get())
        {
            // Applying the place again also rereads the coin balance, which a purchase may have
            // changed.
            hud->Hide();
            hud->ShowInLastPlace();
        }
    });
    const auto& level = ChallengeDataLoaderWrapper::LevelLaunched();
    if (const std::string entry = EntryPoint(); !entry.empty() && level)
        StatsWrapper::EntryPointToShop(entry, level->index + 1);
}

void InGameHardController::OnChallengeButtonClicked()
{
    IHubPopup* hub = Screen<IHubPopup>();
    if (!hub)
    {
        LogWarning("Challenge", "no hub popup is registered with UIManager: no challenge tab");
        return;
    }
    Hide();
    AllowDraw(false);
    Ref<InGameHardController> self(this);
    hub->ShowHub("Challenge", [self] {
        if (InGameHardController* hud = self.Get())
            hud->ShowInLastPlace();
        AllowDraw(true);
    });
    const auto& level = ChallengeDataLoaderWrapper::LevelLaunched();
    if (const std::string entry = EntryPoint(); !entry.empty() && level)
        StatsWrapper::EntryPointToChallenge(entry, level->index + 1);
}

void InGameHardController::OnCloseButton()
{
    if (_hasLoadScene)
        return;
    Hide();
    // The event needs the launched level, so it is sent before OpenHubThenReturn starts to leave
    // it. An epic level with index 2 is reported as "EpicLevel", "Exit", "3".
    if (const auto& level = ChallengeDataLoaderWrapper::LevelLaunched())
        StatsWrapper::TrackName(ZilEnumToText(level->LevelId), "Exit", std::to_string(level->index + 1));
    // Drawing is not given back here, since closing leaves the level instead of returning to it.
    AllowDraw(false);
    ChallengeRoad::OpenHubThenReturn({}, true);
}
