/*
 * Fades a full-screen view in and out, running one tween at a time through _tweenAlpha. Show and
 * Hide replace that tween and record the direction in _isShowing, which gives the tween its
 * meaning for IsShowing and IsHiding. When a fade completes, Complete raises the matching event
 * and then runs the stored one-shot. Callbacks must therefore be stored before the fade ends.
 */
#include "shell/ui/TransitionView.h"

#include "shell/util/OneShot.h"
#include "shell/ui/PreloaderView.h"
#include "shell/ui/WidgetTweens.h"

#include <platform/data/FieldVisitor.h>

namespace
{
constexpr float kFade = 0.25f;

// Event, then the one-shot, then the slot is cleared, whatever the one-shot stored meanwhile.
void Complete(platform::Event<>& aEvent, std::function<void()>& aSlot)
{
    aEvent.Raise();
    RunOnce(aSlot);
}
} // namespace

TransitionView& TransitionView::Show(float aDelay)
{
    SetActive(true);
    _tweenAlpha.Kill();
    platform::UIWidget* w = Widget();
    // A view without a widget is active by now, but no fade starts, so neither the event nor the
    // callback follows.
    if (w == nullptr)
        return *this;
    _isShowing = true;
    // The completion goes through this handle and tests it, so it does nothing once the view is
    // gone.
    platform::Ref<TransitionView> self(*this);
    _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, 1.0f, kFade)
                      .SetDelay(aDelay)
                      .SetEase(platform::Ease::OutCubic)
                      .SetUpdate(true)
                      .OnComplete([self] {
                          if (TransitionView* v = self.Get())
                              Complete(v->EventShowComplete, v->_showFinishCallback);
                      });
    return *this;
}

TransitionView& TransitionView::Hide()
{
    _tweenAlpha.Kill();
    platform::UIWidget* w = Widget();
    if (w == nullptr)
        return *this;
    _isShowing = false;
    platform::Ref<TransitionView> self(*this);
    _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, kFade)
                      .SetEase(platform::Ease::OutCubic)
                      .SetUpdate(true)
                      .OnComplete([self] {
                          if (TransitionView* v = self.Get())
                          {
                              // Deactivation comes before the event and the one-shot, so a
                              // listener that calls Show again is not undone by it.
                              v->SetActive(false);
                              Complete(v->EventHideComplete, v->_hideFinishCallback);
                          }
                      });
    return *this;
}

TransitionView& TransitionView::OnShowComplete(std::function<void()> aCallback)
{
    _showFinishCallback = std::move(aCallback);
    return *this;
}

TransitionView& TransitionView::OnHideComplete(std::function<void()> aCallback)
{
    _hideFinishCallback = std::move(aCallback);
    return *this;
}

void TransitionView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("preloader", preloader);
}
