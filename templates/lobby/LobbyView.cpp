/*
 * Slides two bars in and out while fading the whole view. Show starts the bars outside the view
 * and moves them to their resting places; Hide sends them back out and switches the view off when
 * the fade ends. UpdateVisual sets the same resting places directly after a size change, so its
 * offsets must match those in Show. Settings clicks are passed on only between Show and Hide.
 */
#include "templates/lobby/LobbyView.h"

#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/WidgetTweens.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

using platform::Ease;

void LobbyView::InjectMembers(ZilInjectMembers<LobbyView>& aMembers)
{
    aMembers.Field(&LobbyView::ResizeHandler);
}

void LobbyView::Awake()
{
    UIElement::Awake();
    // Injection fills ResizeHandler, which the next call takes, so the order matters.
    screens::InjectSafely(this, "LobbyView");
    screens::FollowScreenSize(ResizeHandler, *this,
                              [this](platform::Vector2 aSize, float aScale) { UpdateVisual(aSize, aScale); });
}

void LobbyView::SetCurrentLevel(int aLevel)
{
    // Stored even when there is no label, so CurrentLevel still answers correctly.
    _currentLevel = aLevel;
    if (platform::UILabel* label = lblLevel.Get())
        label->SetText("Level " + std::to_string(aLevel));
}

float LobbyView::ViewHeight()
{
    platform::UIWidget* w = Widget();
    return w ? static_cast<float>(w->height()) : 0.0f;
}

float LobbyView::Height(platform::UIWidget* aWidget) const
{
    return aWidget ? static_cast<float>(aWidget->height()) : 0.0f;
}

void LobbyView::Show()
{
    // The flag is set only when a button was found, so a Show without one leaves the next Show
    // free to try again.
    if (!_isHasHandlers)
        if (UIButtonTrigger* button = btnSettings.Get())
        {
            _isHasHandlers = true;
            _click = button->EventClick.Subscribe([this] { if (!EventSettings.Empty()) EventSettings.Raise(); });
        }
    SetActive(true);
    const float h = ViewHeight();
    // Stops a Hide still in progress, whose tweens would work on the same bars and alpha as the
    // new ones.
    _tweenTop.Kill();
    _tweenBottom.Kill();
    _tweenAlpha.Kill();
    if (platform::UIWidget* b = bottom.Get())
    {
        const float hb = Height(b);
        // With a view height of 1000 and a bar height of 100, the bar moves from y -550 to -470,
        // which is -500 + 50 - 20.
        _tweenBottom = UIWidgetExtension::DoPosition(*b, {0.0f, -h / 2 - hb / 2, 0.0f}, {0.0f, -h / 2 + hb / 2 - 20, 0.0f}, 0.5f)
                           .SetEase(Ease::OutCubic);
    }
    if (platform::UIWidget* t = top.Get())
    {
        const float ht = Height(t);
        // With the same heights, the top bar moves from y 550 to 460, which is 500 - 50 + 10.
        _tweenTop = UIWidgetExtension::DoPosition(*t, {0.0f, h / 2 + ht / 2, 0.0f}, {0.0f, h / 2 - ht / 2 + 10, 0.0f}, 0.5f)
                        .SetEase(Ease::OutCubic);
    }
    if (platform::UIWidget* w = Widget())
        _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, 1.0f, 0.5f).SetEase(Ease::OutSine);
}

void LobbyView::Hide()
{
    if (_isHasHandlers)
    {
        _isHasHandlers = false;
        if (UIButtonTrigger* button = btnSettings.Get())
            button->EventClick.Unsubscribe(_click);
    }
    const float h = ViewHeight();
    _tweenTop.Kill();
    _tweenBottom.Kill();
    _tweenAlpha.Kill();
    // Only the end position is given, so hiding can begin while the bars are still sliding in.
    if (platform::UIWidget* b = bottom.Get())
        _tweenBottom = UIWidgetExtension::DoPosition(*b, {0.0f, -h / 2 - Height(b) / 2, 0.0f}, 0.5f).SetEase(Ease::OutCubic);
    if (platform::UIWidget* t = top.Get())
        _tweenTop = UIWidgetExtension::DoPosition(*t, {0.0f, h / 2 + Height(t) / 2, 0.0f}, 0.5f).SetEase(Ease::OutCubic);
    // The view stays active until the fade is over; without a widget there is no fade to wait for,
    // and it goes off at once.
    if (platform::UIWidget* w = Widget())
        _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, 0.5f).SetEase(Ease::OutCubic).OnComplete([this] { SetActive(false); });
    else
        SetActive(false);
}

void LobbyView::UpdateVisual(platform::Vector2, float)
{
    // The size and scale passed in are ignored; the view's own height decides the positions.
    const float h = ViewHeight();
    if (platform::UIWidget* b = bottom.Get())
        b->transform().SetLocalPosition({0.0f, -h / 2 + Height(b) / 2 - 20, 0.0f});
    if (platform::UIWidget* t = top.Get())
        t->transform().SetLocalPosition({0.0f, h / 2 - Height(t) / 2 + 10, 0.0f});
}

void LobbyView::VisitFields(platform::FieldVisitor& aVisitor)
{
    // ResizeHandler is not listed because injection supplies it.
    aVisitor.Field("top", top);
    aVisitor.Field("bottom", bottom);
    aVisitor.Field("lblLevel", lblLevel);
    aVisitor.Field("backLevel", backLevel);
    aVisitor.Field("btnSettings", btnSettings);
}
