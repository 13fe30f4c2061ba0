// PopupNotifyController: the toast screen kept in the Menu scenario. Callers set the text and show it:
//     menu->Get<PopupNotifyController>()->SetDescription("Tap on a star to rate us :)").Show();
// The view lives under the UI root from AddedToEngine on, inactive between toasts. Without its view
// resource (one error when added) SetDescription and Show do nothing. Main thread only.
#pragma once

#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <string>

class PopupNotifyView;

class PopupNotifyController : public ISystem, public IController
{
public:
    static constexpr const char* kViewPath = "UI/PopupNotifyView/PopupNotifyView";

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    // Does nothing: a running toast cannot be cut short.
    void Hide() override;

    PopupNotifyController& SetDescription(const std::string& aText);
    PopupNotifyView* View() const;

private:
    void CompleteHandler();

    platform::Ref<PopupNotifyView> _view;
    platform::EventSubscription _complete = 0;
};
