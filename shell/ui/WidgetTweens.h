// Short tweens of a widget's alpha, local position and local scale, one class per kind of target.
//
// Each operation creates one tween, already started, and returns it; none sets easing, delay, update mode
// or callbacks (callers do). The "from" forms set the start value at once, at the call, before any delay
// the caller adds; the others read the start value when the tween starts. Position and scale act on the
// target object's own transform. The live value is read and written through the target, which is held
// by handle: a target destroyed meanwhile ends the tween silently.
// Main thread only.
#pragma once

#include <platform/core/Math.h>
#include <platform/tween/Tween.h>
#include <platform/ui/Widgets.h>

class UIButtonTrigger;

class UIWidgetExtension
{
public:
    static platform::Tween DoAlpha(platform::UIWidget& aTarget, float aAlpha, float aDuration);
    static platform::Tween DoAlpha(platform::UIWidget& aTarget, float aFromAlpha, float aToAlpha, float aDuration);
    static platform::Tween DoPosition(platform::UIWidget& aTarget, const platform::Vector3& aPosition, float aDuration);
    static platform::Tween DoPosition(platform::UIWidget& aTarget, const platform::Vector3& aFromPosition,
                                      const platform::Vector3& aToPosition, float aDuration);
    static platform::Tween DoScale(platform::UIWidget& aTarget, const platform::Vector3& aScale, float aDuration);
    static platform::Tween DoScale(platform::UIWidget& aTarget, const platform::Vector3& aFromScale,
                                   const platform::Vector3& aToScale, float aDuration);
};

// A sprite's and a label's alpha are their own widget alpha, so these are the widget forms.
class UISpriteExtension : public UIWidgetExtension
{
};

class UILabelExtension : public UIWidgetExtension
{
};

// Alpha goes through the button's Alpha property, which initialises the button first.
class UIButtonTriggerExtension
{
public:
    static platform::Tween DoAlpha(UIButtonTrigger& aTarget, float aAlpha, float aDuration);
    static platform::Tween DoAlpha(UIButtonTrigger& aTarget, float aFromAlpha, float aToAlpha, float aDuration);
    static platform::Tween DoPosition(UIButtonTrigger& aTarget, const platform::Vector3& aPosition, float aDuration);
    static platform::Tween DoPosition(UIButtonTrigger& aTarget, const platform::Vector3& aFromPosition,
                                      const platform::Vector3& aToPosition, float aDuration);
    static platform::Tween DoScale(UIButtonTrigger& aTarget, const platform::Vector3& aScale, float aDuration);
    static platform::Tween DoScale(UIButtonTrigger& aTarget, const platform::Vector3& aFromScale,
                                   const platform::Vector3& aToScale, float aDuration);
};
