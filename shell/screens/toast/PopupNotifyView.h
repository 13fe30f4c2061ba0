// PopupNotifyView: the toast, a short text that rises into view, stays briefly and fades away by itself.
//
// Show: the container fades in over 0.25 s while it rises from y -100 to 0 over 1.5 s; then it drifts to
// y 25 and fades out over 0.25 s, and EventComplete is raised: 1.75 s in all, on the game's time scale.
// A Show while a toast animates is ignored (its text may already have been replaced); Hide does nothing,
// a running toast cannot be cut short. Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/core/Event.h>
#include <platform/tween/Tween.h>

#include <string>

class PopupNotifyView : public UIElement
{
public:
    using PopupNotifyViewDelegate = platform::Event<>;
    PopupNotifyViewDelegate EventComplete;

    // ---- editor fields ----
    platform::Ref<platform::UILabel> description;
    platform::Ref<platform::UIWidget> container;

    PopupNotifyView& SetDescription(const std::string& aText);
    PopupNotifyView& Show();
    PopupNotifyView& Hide() { return *this; }
    bool IsAnimate() const { return _isAnimate; }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _isAnimate = false;
    platform::Tween _tweenAlpha;
    platform::Tween _tweenPosition;
};
