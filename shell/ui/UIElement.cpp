/*
 * Gives views one cached way to their own widget and transform, plus alpha, activity and anchoring
 * on top of it. The accessors reach the widget through Widget(), which initializes on demand, so
 * they may be called before Awake. On an object without a widget, alpha reads as 0 and the setters
 * and anchors do nothing.
 */
#include "shell/ui/UIElement.h"

#include <platform/core/GameObject.h>

#include <cmath>

// Halving a tie leaves .25 or .75, which rounds without a tie, and doubling makes the result even:
// 2.5 gives round(1.25) = 1, then 2; 3.5 gives round(1.75) = 2, then 4.
int RoundToEven(float aValue)
{
    // Not std::nearbyint: that follows the floating-point rounding mode, which a library may change.
    if (std::fabs(aValue - std::trunc(aValue)) == 0.5f)
        return static_cast<int>(2.0f * std::round(aValue * 0.5f));
    return static_cast<int>(std::round(aValue));
}

void UIElement::Initialize()
{
    if (_isInitialized)
        return;
    _isInitialized = true;
    _t = &transform();
    _widget = gameObject().GetComponent<platform::UIWidget>();
}

void UIElement::Awake()
{
    Initialize();
}

platform::UIWidget* UIElement::Widget()
{
    Initialize();
    return _widget.Get();
}

float UIElement::Alpha()
{
    platform::UIWidget* w = Widget();
    return w ? w->alpha() : 0.0f;
}

void UIElement::SetAlpha(float aAlpha)
{
    if (platform::UIWidget* w = Widget())
        w->SetAlpha(aAlpha);
}

void UIElement::SetActive(bool aActive)
{
    _active = aActive;
    gameObject().SetActive(aActive);
}

void UIElement::SetAnchor(platform::Transform& aTarget, float aLeft, float aTop, float aRight, float aBottom)
{
    // The widget takes left, bottom, right, top, so top and bottom trade places here.
    if (platform::UIWidget* w = Widget())
        w->SetAnchor(&aTarget, RoundToEven(aLeft), RoundToEven(aBottom), RoundToEven(aRight), RoundToEven(aTop));
}

void UIElement::SetAnchor(platform::Transform& aTarget, platform::Vector2 aPosition, float aLeft, float aTop,
                          float aRight, float aBottom)
{
    platform::UIWidget* w = Widget();
    if (w == nullptr)
        return;
    const float halfW = static_cast<float>(w->width()) * 0.5f;
    const float halfH = static_cast<float>(w->height()) * 0.5f;
    // Each relative point is followed by its offset. A 100 x 40 widget at (10, 5) gets left -40,
    // bottom -15, right 60 and top 25.
    w->SetAnchor(&aTarget, aLeft, RoundToEven(aPosition.x - halfW), aBottom, RoundToEven(aPosition.y - halfH), aRight,
                 RoundToEven(aPosition.x + halfW), aTop, RoundToEven(aPosition.y + halfH));
}
