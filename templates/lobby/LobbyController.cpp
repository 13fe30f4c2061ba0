/*
 * Ties the lobby view to the save record and the settings popup. The view is created on joining
 * the engine, filled at each Show and destroyed on leaving. A settings click arrives as the view's
 * event, hides the lobby and opens the popup, whose close callback calls Show again. One flag
 * pairs the subscription with its removal, so repeated Show calls subscribe once.
 */
#include "templates/lobby/LobbyController.h"

#include "templates/lobby/LobbyView.h"
#include "templates/lobby/LobbyTypes.h"

#include "gameplay/draw/DrawController.h"
#include "meta/popups/SettingsControllerCanvas.h"
#include "shell/presets/GameData.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/MenuLookup.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"

#include <framework/A.h>

void LobbyController::AddedToEngine()
{
    screens::InjectSafely(this, "LobbyController");
    EnsureLobbyTypes();
    _view = screens::CreateTemplateView<LobbyView>(kViewPath);
}

void LobbyController::RemovedFromEngine()
{
    // Unsubscribing goes through the view, so it comes before the view is destroyed and the
    // reference cleared.
    RemoveHandlers();
    if (LobbyView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

void LobbyController::Show()
{
    LobbyView* view = _view.Get();
    if (view == nullptr)
        return;
    if (!_isHasHandlers)
    {
        _isHasHandlers = true;
        _settings = view->EventSettings.Subscribe([this] { SettingsHandler(); });
    }
    // The saved index counts from zero: levelIndex 0 is shown as level 1.
    view->SetCurrentLevel(SaveBoxLoader::Load().levelIndex + 1);
    // Without current game data the level text and its backing stay visible.
    const bool hideUI = GameData::Current() != nullptr && GameData::Current()->HideUI;
    if (platform::UILabel* label = view->lblLevel.Get())
        label->gameObject().SetActive(!hideUI);
    if (platform::UISprite* back = view->backLevel.Get())
        back->gameObject().SetActive(!hideUI);
    ShowSettingsButton(false);
    view->Show();
    IsActive = true;
}

void LobbyController::RemoveHandlers()
{
    if (!_isHasHandlers)
        return;
    // Cleared even when the view is gone, so a later Show can subscribe afresh.
    _isHasHandlers = false;
    if (LobbyView* view = _view.Get())
        view->EventSettings.Unsubscribe(_settings);
}

void LobbyController::Hide()
{
    IsActive = false;
    RemoveHandlers();
    if (LobbyView* view = _view.Get())
        view->Hide();
}

void LobbyController::ShowSettingsButton(bool aVisible)
{
    if (LobbyView* view = _view.Get())
        if (UIButtonTrigger* button = view->btnSettings.Get())
            button->gameObject().SetActive(aVisible);
}

void LobbyController::SettingsHandler()
{
    Hide();
    // Between levels there is no drawing to forbid; the popup opens all the same.
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->SetAllowlDraw(false);
    SettingsControllerCanvas* settings = UIManager::Get<SettingsControllerCanvas>();
    if (settings == nullptr)
    {
        A::Warning("No settings popup; the lobby comes back", "[Lobby]");
        Show();
        return;
    }
    // Captures nothing and looks the lobby up when the popup closes, so it does not depend on this
    // controller still being there.
    settings->OnClose([] {
        if (LobbyController* lobby = screens::FindInMenu<LobbyController>())
            lobby->Show();
    });
    settings->Show();
}
