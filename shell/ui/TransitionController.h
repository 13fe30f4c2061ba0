// TransitionController: owns the full-screen cover that every scene change runs behind.
//
// A template controller kept in the Menu scenario; callers fetch it from there. The usual pattern:
//     transition->OnShowComplete([=] { levels->UnloadCurrentAndLoad(next); levels->OnLoaded([=] { transition->Hide(); }); });
//     transition->Show(0.25f);
// Show raises EventStartTransition, fades the cover in after the delay (0.25 s on unscaled time) and shows
// the spinner at once; when the fade-in completes, EventShowComplete runs, then the one-shot show callback,
// which is then cleared. Hide fades the cover out and then runs EventHideComplete and the one-shot hide
// callback. A new Show or Hide stops the running fade without completing it; a one-shot callback stored
// for a stopped fade stays stored until replaced or run by the next completed fade of its kind, except:
// a Hide that stops a show fade with a show callback pending logs a warning and runs that callback at once,
// so the caller's scene change still happens.
// Without its view resource the controller logs one error when added and still serves its callers:
// Show and Hide then run their callbacks at once, so scene changes go on without a cover.
// Main thread only.
#pragma once


#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <functional>

class TransitionView;

class TransitionController : public IController, public ISystem
{
public:
    using TransitionControllerDelegate = platform::Event<>;

    // Raised at the start of every show (DelayImageActivate hides its image then).
    static TransitionControllerDelegate& EventStartTransition();
    TransitionControllerDelegate EventShowComplete;
    TransitionControllerDelegate EventHideComplete;

    static constexpr const char* kViewPath = "UI/TransitionView/TransitionView";

    void Show() override { Show(0.0f); }
    TransitionController& Show(float aDelay);
    void Hide() override;
    void AddedToEngine() override;
    void RemovedFromEngine() override;

    TransitionController& OnShowComplete(std::function<void()> aCallback);
    TransitionController& OnHideComplete(std::function<void()> aCallback);
    // Active at alpha 1 at once; no fade, no event.
    TransitionController& ShowImmediately();
    // Fades the spinner in or out.
    TransitionController& ShowPreloader(bool aVisible);
    TransitionController& ShowPreloaderImmediately(bool aVisible);

    TransitionView* View() const;

private:
    void ShowHandler();
    void HideHandler();
    // One look-up of the spinner serves the faded and the immediate forms.
    TransitionController& SetPreloader(bool aVisible, bool aAnimated);

    platform::Ref<TransitionView> _view;
    std::function<void()> _finishShowingCallback;
    std::function<void()> _finishHidingCallback;
};
