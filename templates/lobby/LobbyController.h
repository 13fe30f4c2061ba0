// LobbyController: the template pre-level overlay, kept in the Menu scenario when a game creates it. Show
// writes the saved level ("Level {levelIndex + 1}", hidden with GameData.HideUI) and slides the bars in
// with the settings button hidden (ShowSettingsButton brings it). The settings button forbids drawing in
// the current level (when there is one) and opens the game's settings popup, whose close shows the lobby
// again; drawing stays forbidden. Main thread only.
#pragma once

#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

class LobbyView;

class LobbyController : public IController, public ISystem
{
public:
    static constexpr const char* kViewPath = "UI/LobbyView/LobbyView";

    bool IsActive = false;

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    void Hide() override;
    void ShowSettingsButton(bool aVisible);
    void SettingsHandler();

    LobbyView* View() const { return _view.Get(); }

private:
    void RemoveHandlers();
    platform::Ref<LobbyView> _view;
    bool _isHasHandlers = false;
    platform::EventSubscription _settings = 0;
};
