// TransitionView: the full-screen cover that every scene change runs behind, with its spinner child.
//
// One fade at a time: Show and Hide kill the running fade where it stands, without completing it, so the
// stopped fade's event and one-shot callback do not run. Both fades take 0.25 s (OutCubic) on unscaled
// time, so they also run while a modal popup holds the time scale at 0. At a completed fade: the event
// first, then the one-shot callback, then the stored callback is cleared (a callback stored while the
// one-shot runs is cleared with it).
// Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/core/Event.h>
#include <platform/tween/Tween.h>

#include <functional>

class PreloaderView;

class TransitionView : public UIElement
{
public:
    using TransitionDelegate = platform::Event<>;

    TransitionDelegate EventShowComplete;
    TransitionDelegate EventHideComplete;

    // ---- editor fields ----
    platform::Ref<PreloaderView> preloader;

    // Active; alpha to 0 at once, then to 1 after aDelay seconds.
    TransitionView& Show(float aDelay = 0.0f);
    // From the current alpha to 0; at the end the view is inactive.
    TransitionView& Hide();
    TransitionView& OnShowComplete(std::function<void()> aCallback);
    TransitionView& OnHideComplete(std::function<void()> aCallback);

    // Whether a show fade (its delay included) is running.
    bool IsShowing() const { return _isShowing && _tweenAlpha.IsActive(); }
    bool IsHiding() const { return !_isShowing && _tweenAlpha.IsActive(); }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    std::function<void()> _showFinishCallback;
    std::function<void()> _hideFinishCallback;
    platform::Tween _tweenAlpha;
    bool _isShowing = false;
};
