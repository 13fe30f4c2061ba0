/*
 * Implements the HUD's parts: the button bar relays clicks as its own events, and the cash bar and
 * level strip each keep a target and a shown value. Setting a target starts an animation; Update
 * moves the shown value toward it, snaps when close and then idles. Both bars slide in and out
 * through SlideBar, which switches their objects on and off. InGameView ties them together,
 * showing only the buttons with itself and leaving the two bars to their own Show calls.
 */
#include "templates/ingame/InGameView.h"

#include "shell/ui/DialogTweens.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/WidgetTweens.h"

#include <framework/ZilMath.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>

using platform::Ease;

void SlideBar(UIElement& aOwner, platform::UIWidget* aContainer, platform::Tween& aPosition, platform::Tween& aAlpha,
              bool aVisible, bool aResetAlpha)
{
    // Both old tweens are stopped first, so a show during a slide-out is neither pulled back up
    // nor switched off by the old fade's completion.
    aPosition.Kill();
    aAlpha.Kill();
    if (aVisible)
    {
        // Activated even without a container, in which case the bar simply appears in place.
        aOwner.gameObject().SetActive(true);
        if (aContainer == nullptr)
            return;
        if (aResetAlpha)
            aContainer->SetAlpha(0.0f);
        aPosition = UIWidgetExtension::DoPosition(*aContainer, {0.0f, 60.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.25f)
                        .SetEase(Ease::OutSine);
        // With aResetAlpha the alpha was zeroed above and fades from there to 1; otherwise the
        // tween is given 0 as its start.
        aAlpha = (aResetAlpha ? UIWidgetExtension::DoAlpha(*aContainer, 1.0f, 0.25f)
                              : UIWidgetExtension::DoAlpha(*aContainer, 0.0f, 1.0f, 0.25f))
                     .SetEase(Ease::OutSine);
        return;
    }
    if (aContainer == nullptr)
    {
        aOwner.gameObject().SetActive(false);
        return;
    }
    // No start is given, so a hide in the middle of a slide-in leaves from where the container is.
    aPosition = UIWidgetExtension::DoPosition(*aContainer, {0.0f, 60.0f, 0.0f}, 0.25f).SetEase(Ease::InSine);
    // The fade may outlive the bar, so the completion holds a Ref and checks it. The object is
    // switched off only after the fade, or the slide-out would not be seen.
    platform::Ref<platform::GameObject> owner(&aOwner.gameObject());
    aAlpha = UIWidgetExtension::DoAlpha(*aContainer, 0.0f, 0.25f).SetEase(Ease::InSine).OnComplete([owner] {
        if (platform::GameObject* go = owner.Get())
            go->SetActive(false);
    });
}

// ---- ButtonsBar ----

void ButtonsBar::Show()
{
    // A repeated Show must not subscribe again, or one click would raise each event twice. The
    // flag also tells Hide whether the stored subscriptions are live.
    if (!_isHasHandlers)
    {
        _isHasHandlers = true;
        if (UIButtonTrigger* b = btnRestart.Get())
            _restart = b->EventClick.Subscribe([this] { if (!EventRestart.Empty()) EventRestart.Raise(); });
        if (UIButtonTrigger* b = btnSkip.Get())
            _skip = b->EventClick.Subscribe([this] { if (!EventSkip.Empty()) EventSkip.Raise(); });
        if (UIButtonTrigger* b = btnHome.Get())
            _home = b->EventClick.Subscribe([this] { if (!EventHome.Empty()) EventHome.Raise(); });
    }
    gameObject().SetActive(true);
}

void ButtonsBar::Hide()
{
    gameObject().SetActive(false);
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    if (UIButtonTrigger* b = btnRestart.Get())
        b->EventClick.Unsubscribe(_restart);
    if (UIButtonTrigger* b = btnSkip.Get())
        b->EventClick.Unsubscribe(_skip);
    if (UIButtonTrigger* b = btnHome.Get())
        b->EventClick.Unsubscribe(_home);
}

void ButtonsBar::ShowRestartBtn(bool aVisible)
{
    if (UIButtonTrigger* b = btnRestart.Get())
        b->gameObject().SetActive(aVisible);
}

void ButtonsBar::ShowSkiptBtn(bool aVisible)
{
    if (UIButtonTrigger* b = btnSkip.Get())
        b->gameObject().SetActive(aVisible);
}

void ButtonsBar::ShowHometBtn(bool aVisible)
{
    if (UIButtonTrigger* b = btnHome.Get())
        b->gameObject().SetActive(aVisible);
}

void ButtonsBar::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("container", container);
    aVisitor.Field("btnRestart", btnRestart);
    aVisitor.Field("btnSkip", btnSkip);
    aVisitor.Field("btnHome", btnHome);
}

// ---- CashBar ----

void CashBar::SetTargetValue(float aValue)
{
    if (std::fabs(aValue - _currentValue) <= 0.00001f)
        return;
    // Value() reports the new amount from here on, while the label still catches up in Update.
    _currentValue = aValue;
    _isAnimate = true;
}

void CashBar::SetValue(int aValue)
{
    _currentValue = static_cast<float>(aValue);
    _displayValue = _currentValue;
    // Stops a count in progress, so Update does not go on animating after the jump.
    _isAnimate = false;
    WriteLabel();
}

void CashBar::WriteLabel()
{
    // Rounds to the nearest whole number, halves away from zero: 12.5 is written as 13.
    if (platform::UILabel* l = label.Get())
        l->SetText(std::to_string(static_cast<long long>(std::lround(_displayValue))));
}

void CashBar::Show(bool aVisible)
{
    SlideBar(*this, container.Get(), _tweenPosition, _tweenAlpha, aVisible, false);
}

void CashBar::Update()
{
    if (!_isAnimate)
        return;
    // Covers a share of the remaining gap each frame. At speed 6 and a 0.02 s frame the share is
    // 0.12, so from 0 toward 100 it shows 12, then 22.56. Such steps shrink without landing
    // exactly on the target, hence the snap below.
    _displayValue = ZilMath::Lerp(_displayValue, _currentValue, animateSpeed * platform::Time::deltaTime());
    if (std::fabs(_displayValue - _currentValue) < 0.5f)
    {
        _displayValue = _currentValue;
        _isAnimate = false;
    }
    WriteLabel();
}

void CashBar::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("container", container);
    aVisitor.Field("label", label);
    aVisitor.Field("animateSpeed", animateSpeed);
}

// ---- LevelProgress ----

namespace Velmora
{
void LevelProgress::SetCurrentLevel(int aLevel)
{
    _currentLevel = aLevel;
    if (platform::UILabel* l = currentLevel.Get())
        l->SetText(std::to_string(aLevel));
}

void LevelProgress::SetNextLevel(int aLevel)
{
    _nextLevel = aLevel;
    if (platform::UILabel* l = nextLevel.Get())
        l->SetText(std::to_string(aLevel));
}

void LevelProgress::SetProgressNow(float aProgress)
{
    _progress = aProgress;
    _displayProgress = aProgress;
    _isAnimate = false;
    Redraw();
}

void LevelProgress::SetProgress(float aProgress)
{
    // Animates even if the target is unchanged; the next Update then snaps and stops.
    _progress = aProgress;
    _isAnimate = true;
}

void LevelProgress::Redraw()
{
    // Progress is squeezed into the visible part of the sprite: with an offset of 0.125, progress
    // 0.25 fills 0.3125.
    if (platform::UISprite* f = fill.Get())
        f->SetFillAmount(ZilMath::Remap(_displayProgress, 0.0f, 1.0f, fillOffset, 1.0f - fillOffset));
    if (platform::UIWidget* r = roller.Get())
    {
        // The absolute values add up to the track length only while the start is at or below zero
        // and the end at or above it. With -198 and 198 the length is 396, so progress 0.25 puts
        // the roller at -99.
        const float x =
            (std::fabs(rollerStartPosition) + std::fabs(rollerEndPosition)) * _displayProgress + rollerStartPosition;
        r->transform().SetLocalPosition({x, 0.0f, 0.0f});
    }
}

void LevelProgress::Show(bool aVisible)
{
    SlideBar(*this, container.Get(), _tweenPosition, _tweenAlpha, aVisible, true);
}

void LevelProgress::Update()
{
    if (!_isAnimate)
        return;
    // The same shrinking steps as the cash bar, at a fixed rate of 4: a 0.05 s frame covers 0.2 of
    // the gap, so 0 toward 1 shows 0.2, then 0.36. The snap distance is 0.01 because progress runs
    // on a scale of 0 to 1.
    _displayProgress = ZilMath::Lerp(_displayProgress, _progress, platform::Time::deltaTime() * 4.0f);
    if (std::fabs(_displayProgress - _progress) < 0.01f)
    {
        _displayProgress = _progress;
        _isAnimate = false;
    }
    Redraw();
}

void LevelProgress::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("container", container);
    aVisitor.Field("currentLevel", currentLevel);
    aVisitor.Field("nextLevel", nextLevel);
    aVisitor.Field("fill", fill);
    aVisitor.Field("roller", roller);
    aVisitor.Field("fillOffset", fillOffset);
    aVisitor.Field("rollerStartPosition", rollerStartPosition);
    aVisitor.Field("rollerEndPosition", rollerEndPosition);
}
} // namespace Velmora

// ---- InGameView ----

void InGameView::InjectMembers(ZilInjectMembers<InGameView>& aMembers)
{
    aMembers.Field(&InGameView::ResizeHandler);
}

void InGameView::Awake()
{
    UIElement::Awake();
    // The cash bar and the strip stay off until their own Show is called; showing the view does
    // not turn them on.
    if (CashBar* bar = cashBar.Get())
        bar->gameObject().SetActive(false);
    if (Velmora::LevelProgress* strip = levelProgress.Get())
        strip->gameObject().SetActive(false);
    screens::InjectSafely(this, "InGameView");
    // Has to follow the injection, which fills ResizeHandler.
    screens::FollowScreenSize(ResizeHandler, *this,
                              [this](platform::Vector2 aSize, float aScale) { UpdateVisual(aSize, aScale); });
}

InGameView& InGameView::Show()
{
    SetActive(true);
    if (ButtonsBar* bar = buttonsBar.Get())
        bar->Show();
    return *this;
}

InGameView& InGameView::Hide()
{
    SetActive(false);
    // Besides switching the bar off, this drops its click subscriptions, which the next Show makes
    // again.
    if (ButtonsBar* bar = buttonsBar.Get())
        bar->Hide();
    return *this;
}

// Ignores both arguments and works out the top bar's height from the view's widget and the bar
// itself; x and z are reset to 0.
void InGameView::UpdateVisual(platform::Vector2, float)
{
    if (platform::UIWidget* bar = top.Get())
        bar->transform().SetLocalPosition({0.0f, DialogTweens::BarShownY(Widget(), bar), 0.0f});
}

void InGameView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("top", top);
    aVisitor.Field("cashBar", cashBar);
    aVisitor.Field("buttonsBar", buttonsBar);
    aVisitor.Field("levelProgress", levelProgress);
}
