// MenuPopupController: the hub, a modal popup over a level with its main tabs (composites named after
// MainMenuTabId: the level road, the shop, ...). Entry points configure it with chained setters and show it:
//
//     hub->SetMainTab(MainMenuTabId::Shop, false).SetCloseButton(true).ShowButtonPad(false).OnClose(cb).Show();
//
// It pauses through the shared PauseStack while open; the close callback runs before the pause is
// released. Hide clears both callbacks and resets the inactive-tabs flag; the tab, close-button and pad
// settings last until set again. The main tab the player switches to is saved at once (fresh record).
#pragma once

#include "gameplay/hud/IHubPopup.h"
#include "shell/boot/IBootHubPopup.h"
#include "shell/save/SaveEnums.h"
#include "shell/timing/PauseStack.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"
#include "shell/registry/IControllerUI.h"

#include <platform/core/Ref.h>

#include <functional>
#include <vector>

namespace platform
{
class GameObject;
}
class CashBarCanvas;
class ChallengeLevelSystem;
class SpecialLevelSystem;
class ShopSystem;
class StandartSelectorSystem;
class SwitchButton;
class SwitchSystem;

class MenuPopupView : public BaseViewCanvas
{
};

class MenuPopupController : public BaseControllerCanvas, public IControllerUI, public IBootHubPopup, public IHubPopup
{
public:
    // The HUD's buttons: the chosen tab alone, close buttons shown (the shop entry hides the button pad).
    void ShowHub(std::string_view aMainTab, std::function<void()> aOnClose) override;
    bool TakeSelectionChanged() override;
    platform::Ref<platform::GameObject> LockPanel;
    platform::Ref<platform::GameObject> Transition;
    platform::Ref<SwitchSystem> MainSwitchSystem;
    platform::Ref<SwitchButton> SelectorSwitchButton;
    platform::Ref<::ChallengeLevelSystem> ChallengeLevelSystem;
    platform::Ref<::SpecialLevelSystem> SpecialLevelSystem;
    platform::Ref<::ShopSystem> ShopSystem;
    platform::Ref<::StandartSelectorSystem> StandartSelectorSystem;
    platform::Ref<::CashBarCanvas> CashBarCanvas;
    platform::Ref<platform::GameObject> ButtonExitChallenge;
    platform::Ref<platform::GameObject> ButtonExitShop;
    platform::Ref<platform::GameObject> BlackScreen;
    std::vector<platform::Ref<platform::GameObject>> FakeButtons;
    platform::Ref<platform::GameObject> ButtonPad;

    MenuPopupController& SetMainTab(MainMenuTabId aMainTab, bool aShowInactiveTabs);
    MenuPopupController& SetCloseButton(bool aShow);
    MenuPopupController& ShowButtonPad(bool aShow);
    MenuPopupController& OnClose(std::function<void()> aCallback);
    MenuPopupController& OnMainTapSelect(std::function<void(MainMenuTabId)> aCallback);

    void OnFlintboxInitialize() override;
    void Initialize() override;
    void Show() override;
    void Hide() override;
    void ShowStartHub(std::function<void(MainMenuTabId)> aOnMainTab) override;

    void OnClickButtonExit();

    bool Active() const { return _active; }
    bool HasShowed() const { return _hasShowed; }
    bool HasCloseCallback() const { return static_cast<bool>(_callbackClose); }
    bool HasTapSelectCallback() const { return static_cast<bool>(_callbackTapSelect); }

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnMainSwitched(const std::string& aName);
    void OnPlayLevel();
    // A Challenge or Special tab launched aScene (it has recorded the level itself).
    void OnLevelSelected(const std::string& aScene);

    platform::Ref<MenuPopupView> _view;
    std::function<void()> _callbackClose;
    std::function<void(MainMenuTabId)> _callbackTapSelect;
    MainMenuTabId _tabOnShow = MainMenuTabId::Selector;
    PauseStack::Token _pause = 0;
    bool _showInactiveTabs = true;
    bool _active = false;
    bool _hasShowed = false;
    bool _subscribed = false;
};
