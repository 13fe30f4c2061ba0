/*
 * Keeps one toast view and switches it on for each toast. Show activates the view and starts its
 * animation; when that ends, the view raises EventComplete and CompleteHandler switches it off.
 */
#include "shell/screens/toast/PopupNotifyController.h"

#include "shell/screens/toast/PopupNotifyView.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/ui/ScreenSupport.h"

void PopupNotifyController::AddedToEngine()
{
    screens::InjectSafely(this, "PopupNotifyController");
    screens::EnsureScreenTypes();
    _view = screens::CreateTemplateView<PopupNotifyView>(kViewPath);
    if (PopupNotifyView* view = _view.Get())
        _complete = view->EventComplete.Subscribe([this] { CompleteHandler(); });
}

void PopupNotifyController::RemovedFromEngine()
{
    if (PopupNotifyView* view = _view.Get())
    {
        // Has to come before the destroy, because the handler captures this controller.
        view->EventComplete.Unsubscribe(_complete);
        platform::Object::Destroy(&view->gameObject());
    }
    _view = nullptr;
}

PopupNotifyController& PopupNotifyController::SetDescription(const std::string& aText)
{
    if (PopupNotifyView* view = _view.Get())
        view->SetDescription(aText);
    return *this;
}

void PopupNotifyController::Show()
{
    if (PopupNotifyView* view = _view.Get())
    {
        // During a running toast both calls change nothing: the view ignores a second Show. A new
        // text, though, is already on the running toast.
        view->SetActive(true);
        view->Show();
    }
}

void PopupNotifyController::Hide()
{
    if (PopupNotifyView* view = _view.Get())
        view->Hide();
}

void PopupNotifyController::CompleteHandler()
{
    if (PopupNotifyView* view = _view.Get())
        view->SetActive(false);
}

PopupNotifyView* PopupNotifyController::View() const
{
    return _view.Get();
}
