// DialogTweens: the entrance and exit the dialog screens share (game over, rate us, the leaderboard): a
// dimmed backdrop, a body that fades in and grows from half size, and a title bar that slides down from
// above the screen. Each animated property has its own slot here; a new tween kills the slot's running
// one without completing it. A missing widget is skipped. All on the game's time scale. Main thread only.
#pragma once

#include <platform/tween/Tween.h>
#include <platform/ui/Widgets.h>

class UIButtonTrigger;
class UIElement;

class DialogTweens
{
public:
    // Where the bar rests (its upper edge kBarTopMargin units below the view's top) and where it hides
    // (just above the view); the view's and the bar's heights are taken as 0 when either is missing.
    static constexpr float kBarTopMargin = 24.0f;
    static float BarShownY(platform::UIWidget* aView, platform::UIWidget* aBar);
    static float BarHiddenY(platform::UIWidget* aView, platform::UIWidget* aBar);

    // The backdrop fades from 0 to aAlpha over 0.25 s; out: to 0 over 0.25 s after aDelay.
    void BackdropIn(platform::UISprite* aBackdrop, float aAlpha);
    void BackdropOut(platform::UISprite* aBackdrop, float aDelay);
    // After aDelay the body fades from 0 to 1 and grows from half size over 0.25 s; out: it fades and
    // shrinks back to half size over 0.25 s at once.
    void BodyIn(platform::UIWidget* aBody, float aDelay);
    void BodyOut(platform::UIWidget* aBody);
    // The bar fades in over 0.5 s after 0.25 s while it slides from hidden to shown over 0.5 s.
    void BarIn(platform::UIWidget* aView, platform::UIWidget* aBar);
    // After aDelay the bar fades out over 0.25 s and slides up out of sight over 0.5 s; aOwner is
    // deactivated when the slide ends, or at once without a bar.
    void BarOut(UIElement& aOwner, platform::UIWidget* aBar, float aDelay);

    // A button fades in (its object activated first) or out (its object deactivated at the end) over
    // 0.25 s in aSlot; nothing without a button.
    static void FadeButton(UIButtonTrigger* aButton, platform::Tween& aSlot, bool aVisible);

private:
    platform::Tween _backdropAlpha, _bodyAlpha, _bodyScale, _barAlpha, _barPosition;
};
