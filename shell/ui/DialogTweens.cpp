/*
 * Plays the shared entrance and exit of dialogs as tweens held in one slot per animated property.
 * Each step kills what its slot is running before storing a new tween, so an exit can interrupt an
 * entrance and the reverse without two tweens writing the same property. The entrances give both
 * start and end values; the exits give only the end, so they continue from wherever the widget is.
 * The bar's exit also ends the dialog, because its completion deactivates the owner.
 */
#include "shell/ui/DialogTweens.h"

#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/UIElement.h"
#include "shell/ui/WidgetTweens.h"

#include <platform/core/GameObject.h>

using platform::Ease;
using platform::Vector3;

namespace
{
float HeightOf(platform::UIWidget* aWidget)
{
    return aWidget ? static_cast<float>(aWidget->height()) : 0.0f;
}
} // namespace

// Heights are halved because positions are measured between centres. With a view of 1280 and a bar
// of 100 this gives 640 - 50 - 24 = 566.
float DialogTweens::BarShownY(platform::UIWidget* aView, platform::UIWidget* aBar)
{
    // A margin under the top edge, so the bar's rounded corners stay on screen.
    return HeightOf(aView) / 2.0f - HeightOf(aBar) / 2.0f - kBarTopMargin;
}

// Puts the bar's lower edge on the view's top edge: for heights 1280 and 100, 640 + 50 = 690.
float DialogTweens::BarHiddenY(platform::UIWidget* aView, platform::UIWidget* aBar)
{
    return HeightOf(aView) / 2.0f + HeightOf(aBar) / 2.0f;
}

void DialogTweens::BackdropIn(platform::UISprite* aBackdrop, float aAlpha)
{
    if (aBackdrop == nullptr)
        return;
    _backdropAlpha.Kill();
    _backdropAlpha = UIWidgetExtension::DoAlpha(*aBackdrop, 0.0f, aAlpha, 0.25f).SetEase(Ease::OutSine);
}

void DialogTweens::BackdropOut(platform::UISprite* aBackdrop, float aDelay)
{
    if (aBackdrop == nullptr)
        return;
    _backdropAlpha.Kill();
    _backdropAlpha =
        UIWidgetExtension::DoAlpha(*aBackdrop, 0.0f, 0.25f).SetDelay(aDelay).SetEase(Ease::InSine);
}

void DialogTweens::BodyIn(platform::UIWidget* aBody, float aDelay)
{
    if (aBody == nullptr)
        return;
    _bodyAlpha.Kill();
    _bodyAlpha =
        UIWidgetExtension::DoAlpha(*aBody, 0.0f, 1.0f, 0.25f).SetDelay(aDelay).SetEase(Ease::OutSine);
    _bodyScale.Kill();
    // OutBack overshoots, so the body grows slightly past full size before settling at 1.
    _bodyScale = UIWidgetExtension::DoScale(*aBody, Vector3(0.5f), Vector3(1.0f), 0.25f)
                     .SetDelay(aDelay)
                     .SetEase(Ease::OutBack);
}

void DialogTweens::BodyOut(platform::UIWidget* aBody)
{
    if (aBody == nullptr)
        return;
    _bodyAlpha.Kill();
    _bodyAlpha = UIWidgetExtension::DoAlpha(*aBody, 0.0f, 0.25f).SetEase(Ease::OutSine);
    _bodyScale.Kill();
    _bodyScale = UIWidgetExtension::DoScale(*aBody, Vector3(0.5f), 0.25f).SetEase(Ease::InSine);
}

void DialogTweens::BarIn(platform::UIWidget* aView, platform::UIWidget* aBar)
{
    if (aBar == nullptr)
        return;
    _barAlpha.Kill();
    _barAlpha = UIWidgetExtension::DoAlpha(*aBar, 0.0f, 1.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::OutSine);
    // Also cancels a slide left by BarOut. Killing does not complete it, so its callback cannot
    // deactivate a dialog that is being shown again.
    _barPosition.Kill();
    _barPosition = UIWidgetExtension::DoPosition(*aBar, Vector3(0, BarHiddenY(aView, aBar), 0),
                                                 Vector3(0, BarShownY(aView, aBar), 0), 0.5f)
                       .SetEase(Ease::OutCubic);
}

void DialogTweens::BarOut(UIElement& aOwner, platform::UIWidget* aBar, float aDelay)
{
    if (aBar == nullptr)
    {
        // With no bar there is no slide whose end could deactivate the owner, so it happens now
        // and aDelay is not waited for.
        aOwner.SetActive(false);
        return;
    }
    _barAlpha.Kill();
    _barAlpha = UIWidgetExtension::DoAlpha(*aBar, 0.0f, 0.25f).SetDelay(aDelay).SetEase(Ease::InSine);
    _barPosition.Kill();
    // The callback holds a Ref instead of a pointer because the owner may be destroyed before the
    // slide ends.
    platform::Ref<UIElement> owner(aOwner);
    _barPosition =
        UIWidgetExtension::DoPosition(*aBar, Vector3(0, BarHiddenY(aOwner.Widget(), aBar), 0), 0.5f)
            .SetDelay(aDelay)
            .SetEase(Ease::InCubic)
            .OnComplete(
                [owner]
                {
                    if (UIElement* view = owner.Get())
                        view->SetActive(false);
                });
}

// The slot belongs to the caller, and each button needs its own: sharing one would kill the first
// button's fade when the second starts.
void DialogTweens::FadeButton(UIButtonTrigger* aButton, platform::Tween& aSlot, bool aVisible)
{
    if (aButton == nullptr)
        return;
    // Stops a pending fade-out too, whose completion would otherwise deactivate a button that has
    // just been shown again.
    aSlot.Kill();
    if (aVisible)
    {
        aButton->gameObject().SetActive(true);
        aSlot = UIButtonTriggerExtension::DoAlpha(*aButton, 0.0f, 1.0f, 0.25f).SetEase(Ease::OutSine);
    }
    else
    {
        // As in BarOut, the button may be gone by the time the fade completes, so it is looked up
        // again then.
        platform::Ref<UIButtonTrigger> button(*aButton);
        aSlot = UIButtonTriggerExtension::DoAlpha(*aButton, 0.0f, 0.25f)
                    .SetEase(Ease::InSine)
                    .OnComplete(
                        [button]
                        {
                            if (UIButtonTrigger* b = button.Get())
                                b->gameObject().SetActive(false);
                        });
    }
}
