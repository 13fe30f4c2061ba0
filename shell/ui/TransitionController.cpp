/*
 * Runs the cover's show and hide for scene changes and tells listeners when each is done. Show and
 * Hide hand the view a completion that leads to ShowHandler or HideHandler, which raise the public
 * event first and then run the caller's one-shot callback. Without a view the same handlers are
 * called directly, so callers follow one path either way. The spinner belongs to the view and is
 * reached through it.
 */
#include "shell/ui/TransitionController.h"

#include "shell/util/OneShot.h"
#include "shell/ui/PreloaderView.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/TransitionView.h"

#include <framework/A.h>

namespace
{
constexpr const char* kSender = "[TransitionController]";
} // namespace

// A function static, created on first use and shared by all controllers, so listeners can
// subscribe without having an instance.
TransitionController::TransitionControllerDelegate& TransitionController::EventStartTransition()
{
    static TransitionControllerDelegate event;
    return event;
}

void TransitionController::AddedToEngine()
{
    screens::InjectSafely(this, "TransitionController");
    _view = screens::CreateTemplateView<TransitionView>(kViewPath);
}

void TransitionController::RemovedFromEngine()
{
    // The view may already have been destroyed elsewhere, in which case the Ref gives null and
    // there is nothing to destroy.
    if (TransitionView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

TransitionView* TransitionController::View() const
{
    return _view.Get();
}

TransitionController& TransitionController::Show(float aDelay)
{
    // Raised before the view is checked, so listeners hear of the transition even when there is no
    // cover.
    EventStartTransition().Raise();
    TransitionView* view = _view.Get();
    if (view == nullptr)
    {
        ShowHandler();
        return *this;
    }
    view->OnShowComplete([this] { ShowHandler(); });
    view->Show(aDelay);
    if (PreloaderView* spinner = view->preloader.Get())
        spinner->Show(false);
    return *this;
}

void TransitionController::ShowHandler()
{
    EventShowComplete.Raise();
    RunOnce(_finishShowingCallback);
}

void TransitionController::Hide()
{
    TransitionView* view = _view.Get();
    if (view == nullptr)
    {
        HideHandler();
        return;
    }
    // Read before view->Hide() stops the show, while the view still reports it as running.
    const bool strandsShow = view->IsShowing() && _finishShowingCallback != nullptr;
    view->OnHideComplete([this] { HideHandler(); });
    view->Hide();
    if (strandsShow)
    {
        // The stopped show would never call back, and the caller's scene change would never start.
        A::Warning("Hide stopped a show with a callback pending; the callback runs now", kSender);
        RunOnce(_finishShowingCallback);
    }
}

void TransitionController::HideHandler()
{
    EventHideComplete.Raise();
    RunOnce(_finishHidingCallback);
}

// Call it before Show: without a view, Show runs the callback before it returns, and one stored
// afterwards would wait for the next show. A second call replaces the first callback.
TransitionController& TransitionController::OnShowComplete(std::function<void()> aCallback)
{
    _finishShowingCallback = std::move(aCallback);
    return *this;
}

TransitionController& TransitionController::OnHideComplete(std::function<void()> aCallback)
{
    _finishHidingCallback = std::move(aCallback);
    return *this;
}

TransitionController& TransitionController::ShowImmediately()
{
    if (TransitionView* view = _view.Get())
    {
        view->SetActive(true);
        view->SetAlpha(1.0f);
    }
    return *this;
}

TransitionController& TransitionController::ShowPreloader(bool aVisible)
{
    return SetPreloader(aVisible, true);
}

TransitionController& TransitionController::ShowPreloaderImmediately(bool aVisible)
{
    return SetPreloader(aVisible, false);
}

TransitionController& TransitionController::SetPreloader(bool aVisible, bool aAnimated)
{
    TransitionView* view = _view.Get();
    PreloaderView* spinner = view ? view->preloader.Get() : nullptr;
    // A::Assert is given the failing condition, so it reports when the spinner is null; the method
    // then returns without effect.
    A::Assert(spinner == nullptr, "No preloader in the Transition screen.", kSender);
    if (spinner == nullptr)
        return *this;
    if (aVisible)
        spinner->Show(aAnimated);
    else
        spinner->Hide(aAnimated);
    return *this;
}
