#include "platform/ui/UiTweens.h"

#include <platform/core/Ref.h>

namespace platform
{
namespace
{

// A tween of one component's value through plain accessors; ends when the component is gone.
template <class T, class Get, class Set>
Tween ComponentTween(T& aTarget, Get aGet, Set aSet, const TweenValue& aEnd, float aDuration)
{
    Ref<T> ref(aTarget);
    return TweenManager::Current()
        .Create(
            [ref, aGet](TweenValue& v)
            {
                T* t = ref.Get();
                if (t == nullptr)
                    return false;
                v = aGet(*t);
                return true;
            },
                [ref, aSet](const TweenValue& v)
                {
                    T* t = ref.Get();
                    if (t == nullptr)
                        return false;
                    aSet(*t, v);
                    return true;
                },
                aEnd, aDuration)
        .SetTarget(&aTarget);
}

} // namespace

Tween DoAnchorPos(RectTransform& aTarget, const Vector2& aEnd, float aDuration)
{
    return ComponentTween(
        aTarget, [](RectTransform& r) { return TweenValue(r.anchoredPosition, 0.0f, 0.0f); },
        [](RectTransform& r, const TweenValue& v) { r.anchoredPosition = Vector2(v.x, v.y); },
        TweenValue(aEnd, 0.0f, 0.0f), aDuration);
}

Tween DoSizeDelta(RectTransform& aTarget, const Vector2& aEnd, float aDuration)
{
    return ComponentTween(
        aTarget, [](RectTransform& r) { return TweenValue(r.sizeDelta, 0.0f, 0.0f); },
        [](RectTransform& r, const TweenValue& v) { r.sizeDelta = Vector2(v.x, v.y); }, TweenValue(aEnd, 0.0f, 0.0f),
        aDuration);
}

Tween DoColor(Graphic& aTarget, const Color& aEnd, float aDuration)
{
    return ComponentTween(
        aTarget, [](Graphic& g) { return g.color.ToVec4(); },
        [](Graphic& g, const TweenValue& v) { g.color = Color(v.x, v.y, v.z, v.w); }, aEnd.ToVec4(), aDuration);
}

Tween DoFade(Graphic& aTarget, float aEnd, float aDuration)
{
    return ComponentTween(
        aTarget, [](Graphic& g) { return TweenValue(g.color.a, 0.0f, 0.0f, 0.0f); },
        [](Graphic& g, const TweenValue& v) { g.color.a = v.x; }, TweenValue(aEnd, 0.0f, 0.0f, 0.0f), aDuration);
}

Tween DoFade(CanvasGroup& aTarget, float aEnd, float aDuration)
{
    return ComponentTween(
        aTarget, [](CanvasGroup& g) { return TweenValue(g.alpha, 0.0f, 0.0f, 0.0f); },
        [](CanvasGroup& g, const TweenValue& v) { g.alpha = v.x; }, TweenValue(aEnd, 0.0f, 0.0f, 0.0f), aDuration);
}

Tween DoFillAmount(Image& aTarget, float aEnd, float aDuration)
{
    return ComponentTween(
        aTarget, [](Image& i) { return TweenValue(i.fillAmount(), 0.0f, 0.0f, 0.0f); },
        [](Image& i, const TweenValue& v) { i.SetFillAmount(v.x); }, TweenValue(aEnd, 0.0f, 0.0f, 0.0f), aDuration);
}

Tween DoFillAmount(UISprite& aTarget, float aEnd, float aDuration)
{
    return ComponentTween(
        aTarget, [](UISprite& s) { return TweenValue(s.fillAmount(), 0.0f, 0.0f, 0.0f); },
        [](UISprite& s, const TweenValue& v) { s.SetFillAmount(v.x); }, TweenValue(aEnd, 0.0f, 0.0f, 0.0f), aDuration);
}

} // namespace platform
