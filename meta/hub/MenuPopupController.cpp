/*
 * Opens the hub popup over the game, holds a pause while it is open and turns its events into
 * saves, level loads and calls back to the opener. The chained setters prepare the next opening
 * and Show applies it; ShowStartHub and ShowHub are the two ready-made combinations. Tab switches
 * arrive in OnMainSwitched, level choices in OnPlayLevel and OnLevelSelected, and the exit button
 * in OnClickButtonExit. Hide ends each opening by releasing the pause and dropping both callbacks,
 * so they have to be set again every time.
 */
#include "meta/hub/MenuPopupController.h"

#include "meta/widgets/SetActive.h"
#include "meta/challenge/ExtraLevelTabs.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/hub/StandartSelectorSystem.h"
#include "meta/shop/BasePurchaseSystem.h"
#include "meta/shop/ShopSystem.h"
#include "meta/widgets/SwitchButton.h"
#include "meta/widgets/SwitchComposit.h"
#include "meta/widgets/SwitchSystem.h"
#include "meta/road/LevelLeave.h"
#include "shell/save/SaveBox.h"

#include <framework/A.h>
#include <framework/ZilEnum.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>
#include <string>

void MenuPopupController::Awake()
{
    RegisterMessage("OnClickButtonExit", [this] { OnClickButtonExit(); });
}

void MenuPopupController::OnDestroy()
{
    // A hub destroyed while open, for example by a scene change, must not leave its pause behind.
    PauseStack::Release(_pause);
}

// Only stores the choice: the tab changes at the next Show that really opens the hub.
MenuPopupController& MenuPopupController::SetMainTab(MainMenuTabId aMainTab, bool aShowInactiveTabs)
{
    _tabOnShow = aMainTab;
    _showInactiveTabs = aShowInactiveTabs;
    return *this;
}

MenuPopupController& MenuPopupController::SetCloseButton(bool aShow)
{
    SetActive(ButtonExitChallenge, aShow);
    SetActive(ButtonExitShop, aShow);
    return *this;
}

MenuPopupController& MenuPopupController::ShowButtonPad(bool aShow)
{
    SetActive(ButtonPad, aShow);
    return *this;
}

MenuPopupController& MenuPopupController::OnClose(std::function<void()> aCallback)
{
    _callbackClose = std::move(aCallback);
    return *this;
}

MenuPopupController& MenuPopupController::OnMainTapSelect(std::function<void(MainMenuTabId)> aCallback)
{
    _callbackTapSelect = std::move(aCallback);
    return *this;
}

void MenuPopupController::Initialize()
{
    _view = gameObject().GetComponentInChildren<MenuPopupView>(true);
    if (MenuPopupView* view = _view.Get())
        view->Hide();
    else
        A::Error("MenuPopupController: no MenuPopupView below " + gameObject().Path());
    gameObject().SetActive(true);
}

void MenuPopupController::OnFlintboxInitialize()
{
    // The flag keeps a second call, from outside or from Show, from subscribing again; each event
    // would then be handled twice.
    if (_subscribed)
        return;
    _subscribed = true;
    if (SwitchSystem* tabs = MainSwitchSystem.Get())
    {
        tabs->Initialize();
        tabs->EventSwitched.Subscribe(this, [this](const std::string& aName) { OnMainSwitched(aName); });
    }
    if (::StandartSelectorSystem* road = StandartSelectorSystem.Get())
        road->EvenPlayButtonClicked.Subscribe(this, [this] { OnPlayLevel(); });
    if (::ChallengeLevelSystem* challenge = ChallengeLevelSystem.Get())
        challenge->EventLevelSelected.Subscribe(this, [this](const std::string& aScene) { OnLevelSelected(aScene); });
    if (::SpecialLevelSystem* special = SpecialLevelSystem.Get())
        special->EventLevelSelected.Subscribe(this, [this](const std::string& aScene) { OnLevelSelected(aScene); });
}

void MenuPopupController::Show()
{
    // While the hub is open a further Show changes nothing: no second pause and no jump to another
    // tab.
    if (_active)
        return;
    // The handlers have to be in place before a tab is activated below, so that a switch event
    // raised there is not missed.
    if (!_subscribed)
        OnFlintboxInitialize();
    if (MenuPopupView* view = _view.Get())
        view->Show();
    const SaveBox box = SaveBoxLoader::Load();
    if (::CashBarCanvas* bar = CashBarCanvas.Get())
    {
        bar->SetValue(box.coins);
        bar->Show(true);
    }
    // The level and exit handlers ignore their events until this is set.
    _active = true;
    // Takes a pause only if none is held, since _pause has room for a single one to release later.
    if (_pause == 0)
        _pause = PauseStack::Take("HubPopup");
    if (SwitchSystem* tabs = MainSwitchSystem.Get())
    {
        tabs->ActivateCompositByName(ZilEnumToText(_tabOnShow));
        tabs->ShowAllButtons(_showInactiveTabs);
    }
    // The fake buttons follow the same flag as the inactive tabs, so both show or hide together.
    for (const auto& fake : FakeButtons)
        SetActive(fake, _showInactiveTabs);
    SetActive(LockPanel, false);
    SetActive(Transition, false);
    // Applies only to this object's first opening, and only while the save counts exactly one
    // session.
    if (!_hasShowed && box.sessionsCount == 1)
        if (SwitchButton* road = SelectorSwitchButton.Get())
            road->TurnOff();
    _hasShowed = true;
}

// The hub as a start screen: all tabs are visible, there is no close button, and the opener hears
// of tab choices.
void MenuPopupController::ShowStartHub(std::function<void(MainMenuTabId)> aOnMainTab)
{
    SetMainTab(MainMenuTabId::Selector, true).SetCloseButton(false).OnMainTapSelect(std::move(aOnMainTab)).Show();
}

void MenuPopupController::ShowHub(std::string_view aMainTab, std::function<void()> aOnClose)
{
    const auto tab = ZilEnumFromText<MainMenuTabId>(aMainTab);
    // The name has to be a known tab id and also belong to a composit in this hub. The tests run
    // in this order so that a missing MainSwitchSystem is never dereferenced.
    const bool present = tab && MainSwitchSystem.Get() &&
                         std::any_of(MainSwitchSystem.Get()->Composits().begin(), MainSwitchSystem.Get()->Composits().end(),
                                     [&](const SwitchComposit* aComposit) { return aComposit && aComposit->Name == aMainTab; });
    if (!present)
    {
        A::Warning("MenuPopupController: the hub has no `" + std::string(aMainTab) + "` tab; the level goes on");
        // The opener waits for this callback to go on, so it is called at once when there is no
        // tab to show.
        if (aOnClose)
            aOnClose();
        return;
    }
    SetMainTab(*tab, false).SetCloseButton(true);
    if (*tab == MainMenuTabId::Shop)
        ShowButtonPad(false);
    // Here aOnClose may be moved away, since the branch that calls it directly has already
    // returned.
    OnClose(std::move(aOnClose)).Show();
}

// Reads and clears the shared flag in one step: after a true, the next call gives false until
// something sets the flag again.
bool MenuPopupController::TakeSelectionChanged()
{
    const bool changed = BasePurchaseSystem::HasSelected;
    BasePurchaseSystem::HasSelected = false;
    return changed;
}

void MenuPopupController::OnMainSwitched(const std::string& aName)
{
    const auto tab = ZilEnumFromText<MainMenuTabId>(aName);
    if (!tab)
    {
        A::Error("MenuPopupController: the tab `" + aName + "` is not a main tab");
        return;
    }
    // The tab is stored before the callback runs, so a callback that loads the save finds the new
    // tab.
    SaveBoxLoader::Update([id = *tab](SaveBox& aBox) { aBox.mainMenuTab = id; });
    if (_callbackTapSelect)
    {
        // Runs a copy, because the callback may call Hide, which clears _callbackTapSelect and
        // would destroy the function while it is running.
        auto callback = _callbackTapSelect;
        callback(*tab);
    }
}

void MenuPopupController::OnClickButtonExit()
{
    // Taken out before it is called, so a nested exit cannot run it twice. The explicit nullptr is
    // needed because a moved-from std::function has no specified content.
    auto callback = std::move(_callbackClose);
    _callbackClose = nullptr;
    if (!_active)
        return;
    // Still paused while the caller restores its screen.
    if (callback)
        callback();
    // Comes last and resets everything, so the callback cannot reopen the hub itself: _active is
    // still true, Show returns at once, and this call then closes the hub.
    Hide();
}

void MenuPopupController::OnPlayLevel()
{
    if (!_active)
        return;
    // Raised before the load begins and taken down in Hide, so it stays up as long as the hub
    // does.
    SetActive(LockPanel, true);
    const int levelIndex = SaveBoxLoader::Load().levelIndex;
    // The hub may be destroyed before the callback runs; the Ref then gives null and nothing is
    // touched.
    platform::Ref<MenuPopupController> self(this);
    LevelLeave::CoverAndLoad("MenuPopupController", levelIndex, [self] {
        if (MenuPopupController* hub = self.Get())
            hub->Hide();
    });
}

void MenuPopupController::OnLevelSelected(const std::string& aScene)
{
    if (!_active)
        return;
    SetActive(LockPanel, true);
    SetActive(Transition, true);
    A::Log("MenuPopupController launches the extra level `" + aScene + "`");
    platform::Ref<MenuPopupController> self(this);
    // The first callback closes the hub, the second only switches Transition off. Hide leaves
    // Transition alone, so apart from that second callback it is the next Show that clears it.
    LevelLeave::CoverAndLoadScene(
        "MenuPopupController", aScene,
        [self] {
            if (MenuPopupController* hub = self.Get())
                hub->Hide();
        },
        [self] {
            if (MenuPopupController* hub = self.Get())
                SetActive(hub->Transition, false);
        });
}

// Does not test _active, so it also clears callbacks that were set for an opening that never came.
// The tab chosen by SetMainTab is kept, while _showInactiveTabs goes back to true.
void MenuPopupController::Hide()
{
    SetActive(LockPanel, false);
    _callbackTapSelect = nullptr;
    PauseStack::Release(_pause);
    _callbackClose = nullptr;
    _active = false;
    _showInactiveTabs = true;
    SetActive(BlackScreen, false);
    if (MenuPopupView* view = _view.Get())
        view->Hide();
}

void MenuPopupController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("LockPanel", LockPanel);
    aVisitor.Field("Transition", Transition);
    aVisitor.Field("MainSwitchSystem", MainSwitchSystem);
    aVisitor.Field("SelectorSwitchButton", SelectorSwitchButton);
    aVisitor.Field("ChallengeLevelSystem", ChallengeLevelSystem);
    aVisitor.Field("SpecialLevelSystem", SpecialLevelSystem);
    aVisitor.Field("ShopSystem", ShopSystem);
    aVisitor.Field("StandartSelectorSystem", StandartSelectorSystem);
    aVisitor.Field("CashBarCanvas", CashBarCanvas);
    aVisitor.Field("ButtonExitChallenge", ButtonExitChallenge);
    aVisitor.Field("ButtonExitShop", ButtonExitShop);
    aVisitor.Field("BlackScreen", BlackScreen);
    aVisitor.Field("FakeButtons", FakeButtons);
    aVisitor.Field("ButtonPad", ButtonPad);
}
