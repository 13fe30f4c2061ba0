/*
 * Builds tweens that animate one property of a UI object towards an end value. Each function hands
 * detail::DoObjectTween the target, a getter, a setter, the end value and the duration. Getter,
 * setter and end value must pack the property into the same TweenValue components; the unused ones
 * stay zero. The lambdas capture nothing and work on the object passed to them.
 */
#include "platform/ui/UiTweens.h"

#include <platform/tween/TweenShortcuts.h>

namespace platform
{
Tween DoAnchorPos(RectTransform& aTarget, const Vector2& aEnd, float aDuration)
{
    return detail::DoObjectTween(
        aTarget, [](RectTransform& r) { return TweenValue(r.anchoredPosition, 0.0f, 0.0f); },
        [](RectTransform& r, const TweenValue& v) { r.anchoredPosition = Vector2(v.x, v.y); },
        TweenValue(aEnd, 0.0f, 0.0f), aDuration);
}

Tween DoSizeDelta(RectTransform& aTarget, const Vector2& aEnd, float aDuration)
{
    return detail::DoObjectTween(
        aTarget, [](RectTransform& r) { return TweenValue(r.sizeDelta, 0.0f, 0.0f); },
        [](RectTransform& r, const TweenValue& v) { r.sizeDelta = Vector2(v.x, v.y); }, TweenValue(aEnd, 0.0f, 0.0f),
        aDuration);
}

Tween DoColor(Graphic& aTarget, const Color& aEnd, float aDuration)
{
    return detail::DoObjectTween(
        aTarget, [](Graphic& g) { return g.color.ToVec4(); },
        [](Graphic& g, const TweenValue& v) { g.color = Color(v.x, v.y, v.z, v.w); }, aEnd.ToVec4(), aDuration);
}

// Reads and writes alpha alone, so red, green and blue can change independently while the fade
// runs. DoColor writes alpha too, so with both running on one graphic the last setter to run
// decides it.
Tween DoFade(Graphic& aTarget, float aEnd, float aDuration)
{
    return detail::DoObjectTween(
        aTarget, [](Graphic& g) { return TweenValue(g.color.a, 0.0f, 0.0f, 0.0f); },
        [](Graphic& g, const TweenValue& v) { g.color.a = v.x; }, TweenValue(aEnd, 0.0f, 0.0f, 0.0f), aDuration);
}

Tween DoFade(CanvasGroup& aTarget, float aEnd, float aDuration)
{
    return detail::DoObjectTween(
        aTarget, [](CanvasGroup& g) { return TweenValue(g.alpha, 0.0f, 0.0f, 0.0f); },
        [](CanvasGroup& g, const TweenValue& v) { g.alpha = v.x; }, TweenValue(aEnd, 0.0f, 0.0f, 0.0f), aDuration);
}

Tween DoFillAmount(Image& aTarget, float aEnd, float aDuration)
{
    return detail::DoObjectTween(
        aTarget, [](Image& i) { return TweenValue(i.fillAmount(), 0.0f, 0.0f, 0.0f); },
        [](Image& i, const TweenValue& v) { i.SetFillAmount(v.x); }, TweenValue(aEnd, 0.0f, 0.0f, 0.0f), aDuration);
}

// Writes through SetFillAmount, so each tweened value passes ClampFill before it is stored.
Tween DoFillAmount(UISprite& aTarget, float aEnd, float aDuration)
{
    return detail::DoObjectTween(
        aTarget, [](UISprite& s) { return TweenValue(s.fillAmount(), 0.0f, 0.0f, 0.0f); },
        [](UISprite& s, const TweenValue& v) { s.SetFillAmount(v.x); }, TweenValue(aEnd, 0.0f, 0.0f, 0.0f), aDuration);
}

} // namespace platform
