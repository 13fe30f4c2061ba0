/*
 * Wraps the platform's tween shortcuts so that widgets and buttons offer the same alpha, position
 * and scale operations. Position and scale go straight to the target's transform in both classes.
 * Alpha differs: a widget is faded directly, a button through its own getter and setter. The
 * returned tween is the caller's only hold on the animation, to be kept if it may have to be
 * killed.
 */
#include "shell/ui/WidgetTweens.h"

#include "shell/ui/UIButtonTrigger.h"

#include <platform/core/GameObject.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/UiTweens.h>

using platform::Tween;
using platform::Vector3;

Tween UIWidgetExtension::DoAlpha(platform::UIWidget& aTarget, float aAlpha, float aDuration)
{
    return platform::DoFade(aTarget, aAlpha, aDuration);
}

Tween UIWidgetExtension::DoAlpha(platform::UIWidget& aTarget, float aFromAlpha, float aToAlpha, float aDuration)
{
    // Set before the tween exists, so the start value also holds through a delay:
    // TransitionView::Show(0.5f) stays at alpha 0 for half a second, then fades.
    aTarget.SetAlpha(aFromAlpha);
    return platform::DoFade(aTarget, aToAlpha, aDuration);
}

Tween UIWidgetExtension::DoPosition(platform::UIWidget& aTarget, const Vector3& aPosition, float aDuration)
{
    return platform::DoLocalMove(aTarget.transform(), aPosition, aDuration);
}

Tween UIWidgetExtension::DoPosition(platform::UIWidget& aTarget, const Vector3& aFromPosition,
                                    const Vector3& aToPosition, float aDuration)
{
    return platform::DoLocalMove(aTarget.transform(), aFromPosition, aToPosition, aDuration);
}

Tween UIWidgetExtension::DoScale(platform::UIWidget& aTarget, const Vector3& aScale, float aDuration)
{
    return platform::DoScale(aTarget.transform(), aScale, aDuration);
}

Tween UIWidgetExtension::DoScale(platform::UIWidget& aTarget, const Vector3& aFromScale, const Vector3& aToScale,
                                 float aDuration)
{
    return platform::DoScale(aTarget.transform(), aFromScale, aToScale, aDuration);
}

Tween UIButtonTriggerExtension::DoAlpha(UIButtonTrigger& aTarget, float aAlpha, float aDuration)
{
    // The tween writes the same widget alpha as the button's disabled look, so a SetIsDisabled
    // call during it is overwritten by the next step. On a button without a widget the getter
    // gives 0 and the setter does nothing.
    return platform::DoProperty(aTarget, &UIButtonTrigger::Alpha, &UIButtonTrigger::SetAlpha, aAlpha, aDuration);
}

Tween UIButtonTriggerExtension::DoAlpha(UIButtonTrigger& aTarget, float aFromAlpha, float aToAlpha, float aDuration)
{
    aTarget.SetAlpha(aFromAlpha);
    return DoAlpha(aTarget, aToAlpha, aDuration);
}

Tween UIButtonTriggerExtension::DoPosition(UIButtonTrigger& aTarget, const Vector3& aPosition, float aDuration)
{
    return platform::DoLocalMove(aTarget.transform(), aPosition, aDuration);
}

Tween UIButtonTriggerExtension::DoPosition(UIButtonTrigger& aTarget, const Vector3& aFromPosition,
                                           const Vector3& aToPosition, float aDuration)
{
    return platform::DoLocalMove(aTarget.transform(), aFromPosition, aToPosition, aDuration);
}

Tween UIButtonTriggerExtension::DoScale(UIButtonTrigger& aTarget, const Vector3& aScale, float aDuration)
{
    // This tween is separate from the button's own press tween, and OnPress kills only the latter.
    // A press during this one leaves both writing the scale.
    return platform::DoScale(aTarget.transform(), aScale, aDuration);
}

Tween UIButtonTriggerExtension::DoScale(UIButtonTrigger& aTarget, const Vector3& aFromScale, const Vector3& aToScale,
                                        float aDuration)
{
    return platform::DoScale(aTarget.transform(), aFromScale, aToScale, aDuration);
}
