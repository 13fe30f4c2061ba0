/*
 * Runs the rating dialog between its view and the caller's callback. Show subscribes to the view
 * and animates it in; a rating or a maybe-later press ends in Close, which hides the view and
 * delivers the star count after a delay. A callback serves one delivery, so OnNext is needed
 * before each Show that wants an answer.
 */
#include "shell/screens/rateus/RateUsController.h"

#include "shell/screens/MenuLookup.h"
#include "shell/screens/rateus/RateUsView.h"
#include "shell/screens/toast/PopupNotifyController.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/ui/ScreenSupport.h"

void RateUsController::AddedToEngine()
{
    screens::InjectSafely(this, "RateUsController");
    screens::EnsureScreenTypes();
    _view = screens::CreateTemplateView<RateUsView>(kViewPath);
}

void RateUsController::RemovedFromEngine()
{
    // Goes first because unsubscribing needs the view that is destroyed next.
    RemoveHandlers();
    if (RateUsView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

RateUsView* RateUsController::View() const
{
    return _view.Get();
}

RateUsController& RateUsController::OnNext(std::function<void(int)> aCallback)
{
    _nextCallback = std::move(aCallback);
    return *this;
}

void RateUsController::AddHandlers()
{
    RateUsView* view = _view.Get();
    // A second Show while the dialog is open would otherwise subscribe twice, and one click would
    // be handled twice.
    if (_isHasHandlers || view == nullptr)
        return;
    _isHasHandlers = true;
    _later = view->EventMaybeLater.Subscribe([this] { MaybeLaterHandler(); });
    _rate = view->EventRate.Subscribe([this](int aStars) { RateHandler(aStars); });
}

void RateUsController::RemoveHandlers()
{
    // Makes repeated calls no-ops: a confirmed rating gets here from RateHandler, Close and Hide
    // in turn.
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    if (RateUsView* view = _view.Get())
    {
        view->EventMaybeLater.Unsubscribe(_later);
        view->EventRate.Unsubscribe(_rate);
    }
}

void RateUsController::Show()
{
    RateUsView* view = _view.Get();
    if (view == nullptr)
    {
        Close();
        return;
    }
    AddHandlers();
    view->Reset();
    view->ShowMaybeLaterButton(false);
    platform::Ref<RateUsView> target(*view);
    _maybeLaterCall = ZilDelayed::Call(2.5f, [target] {
        if (RateUsView* v = target.Get())
            v->ShowMaybeLaterButton(true);
    });
    view->Show();
}

void RateUsController::Hide()
{
    RemoveHandlers();
    if (RateUsView* view = _view.Get())
        view->Hide();
}

void RateUsController::RateHandler(int aStars)
{
    _startsSelected = aStars;
    // Returning here keeps the subscriptions and the pending maybe-later call, so the player can
    // light a star and press again.
    if (aStars == 0)
    {
        if (PopupNotifyController* toast = screens::FindInMenu<PopupNotifyController>())
            toast->SetDescription(kNoStarText).Show();
        return;
    }
    // Stops the maybe-later button from appearing while the dialog closes.
    if (_maybeLaterCall)
        _maybeLaterCall->Kill();
    RemoveHandlers();
    if (RateUsView* view = _view.Get())
        view->SpawnSmile(aStars);
    Close();
}

void RateUsController::MaybeLaterHandler()
{
    Close();
}

void RateUsController::Close()
{
    RemoveHandlers();
    Hide();
    ZilDelayed::Call(0.25f, [this] {
        if (_nextCallback)
        {
            // Moved out and cleared before the call, so a callback that registers a new one
            // through OnNext does not have it wiped afterwards.
            std::function<void(int)> callback = std::move(_nextCallback);
            _nextCallback = nullptr;
            callback(_startsSelected);
        }
    });
}
