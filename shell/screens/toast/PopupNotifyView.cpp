/*
 * Plays one toast from fade-in to fade-out and raises EventComplete at the end. _isAnimate stays
 * set throughout, so a Show in between is ignored.
 */
#include "shell/screens/toast/PopupNotifyView.h"

#include "shell/ui/WidgetTweens.h"

#include <platform/data/FieldVisitor.h>

using platform::Ease;
using platform::Vector3;

PopupNotifyView& PopupNotifyView::SetDescription(const std::string& aText)
{
    if (platform::UILabel* label = description.Get())
        label->SetText(aText);
    return *this;
}

PopupNotifyView& PopupNotifyView::Show()
{
    platform::UIWidget* box = container.Get();
    if (_isAnimate || box == nullptr)
        return *this;
    _tweenAlpha.Kill();
    _tweenAlpha = UIWidgetExtension::DoAlpha(*box, 0.0f, 1.0f, 0.25f).SetEase(Ease::OutSine);
    _tweenPosition.Kill();
    platform::Ref<PopupNotifyView> self(*this);
    // The box is opaque after 0.25 s, rises from y -100 to 0 by 1.5 s, then lifts to 25 while
    // fading for 0.25 s: 1.75 s in all.
    _tweenPosition = UIWidgetExtension::DoPosition(*box, Vector3(0, -100, 0), Vector3(0, 0, 0), 1.5f).OnComplete([self] {
        PopupNotifyView* view = self.Get();
        platform::UIWidget* rise = view ? view->container.Get() : nullptr;
        if (rise == nullptr)
            return;
        view->_tweenPosition = UIWidgetExtension::DoPosition(*rise, Vector3(0, 25, 0), 0.25f).SetEase(Ease::InSine);
        view->_tweenAlpha.Kill();
        view->_tweenAlpha = UIWidgetExtension::DoAlpha(*rise, 0.0f, 0.25f).OnComplete([self] {
            if (PopupNotifyView* done = self.Get())
            {
                // Cleared before the event, so a listener that calls Show in answer can start the
                // next toast.
                done->_isAnimate = false;
                done->EventComplete.Raise();
            }
        });
    });
    _isAnimate = true;
    return *this;
}

void PopupNotifyView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("description", description);
    aVisitor.Field("container", container);
}
