// Tween shortcuts for UI properties; the tweened component is the target (Tweens::Kill(&component)), and
// a destroyed component ends its tween silently. See platform/tween for the tween contract.
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

#include <platform/tween/Tween.h>

namespace platform
{

Tween DoAnchorPos(RectTransform& aTarget, const Vector2& aEnd, float aDuration);
Tween DoSizeDelta(RectTransform& aTarget, const Vector2& aEnd, float aDuration);
Tween DoColor(Graphic& aTarget, const Color& aEnd, float aDuration);
// Alpha of a graphic (images, texts, widgets, sprites and labels).
Tween DoFade(Graphic& aTarget, float aEnd, float aDuration);
Tween DoFade(CanvasGroup& aTarget, float aEnd, float aDuration);
Tween DoFillAmount(Image& aTarget, float aEnd, float aDuration);
Tween DoFillAmount(UISprite& aTarget, float aEnd, float aDuration);

} // namespace platform
