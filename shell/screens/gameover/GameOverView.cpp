#include "shell/screens/gameover/GameOverView.h"

#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/WidgetTweens.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

using platform::Ease;
using platform::Vector3;

void GameOverView::InjectMembers(ZilInjectMembers<GameOverView>& aMembers)
{
    aMembers.Field(&GameOverView::ResizeHandler);
}

void GameOverView::Awake()
{
    UIElement::Awake();
    screens::InjectSafely(this, "GameOverView");
    screens::FollowScreenSize(ResizeHandler, *this,
                              [this](platform::Vector2 aSize, float aScale) { UpdateVisual(aSize, aScale); });
}

void GameOverView::SetLevelValue(int aLevel)
{
    _levelValue = aLevel;
    if (platform::UILabel* label = lblLevel.Get())
        label->SetText("level " + std::to_string(aLevel));
}

float GameOverView::TopShownY()
{
    platform::UIWidget* self = Widget();
    platform::UIWidget* bar = top.Get();
    const float H = self ? static_cast<float>(self->height()) : 0.0f;
    const float h = bar ? static_cast<float>(bar->height()) : 0.0f;
    return H / 2.0f - h / 2.0f + 10.0f;
}

float GameOverView::TopHiddenY()
{
    platform::UIWidget* self = Widget();
    platform::UIWidget* bar = top.Get();
    const float H = self ? static_cast<float>(self->height()) : 0.0f;
    const float h = bar ? static_cast<float>(bar->height()) : 0.0f;
    return H / 2.0f + h / 2.0f;
}

void GameOverView::UpdateVisual(platform::Vector2, float)
{
    if (platform::UIWidget* bar = top.Get())
        bar->transform().SetLocalPosition({0.0f, TopShownY(), 0.0f});
}

void GameOverView::AddHandlers()
{
    if (_isHasHandlers)
        return;
    _isHasHandlers = true;
    if (UIButtonTrigger* restart = btnRestart.Get())
        _restartClick = restart->EventClick.Subscribe([this] { RestartHandler(); });
    if (UIButtonTrigger* skip = btnSkip.Get())
        _skipClick = skip->EventClick.Subscribe([this] { SkipHandler(); });
}

void GameOverView::RemoveHandlers()
{
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    if (UIButtonTrigger* restart = btnRestart.Get())
        restart->EventClick.Unsubscribe(_restartClick);
    if (UIButtonTrigger* skip = btnSkip.Get())
        skip->EventClick.Unsubscribe(_skipClick);
}

void GameOverView::RestartHandler()
{
    if (!EventRestart.Empty())
        EventRestart.Raise();
}

void GameOverView::SkipHandler()
{
    if (!EventSkip.Empty())
        EventSkip.Raise();
}

GameOverView& GameOverView::Show()
{
    AddHandlers();
    SetActive(true);
    if (UIButtonTrigger* restart = btnRestart.Get())
    {
        restart->SetAlpha(1.0f);
        restart->gameObject().SetActive(true);
    }
    if (platform::UISprite* bg = background.Get())
    {
        _tweenBgAlpha.Kill();
        _tweenBgAlpha = UIWidgetExtension::DoAlpha(*bg, 0.0f, 0.5f, 0.25f).SetEase(Ease::OutSine);
    }
    if (platform::UIWidget* body = popup.Get())
    {
        _tweenPopupAlpha.Kill();
        _tweenPopupAlpha = UIWidgetExtension::DoAlpha(*body, 0.0f, 1.0f, 0.25f).SetDelay(0.5f).SetEase(Ease::OutSine);
        _tweenPopupScale.Kill();
        _tweenPopupScale =
            UIWidgetExtension::DoScale(*body, Vector3(0.5f), Vector3(1.0f), 0.25f).SetDelay(0.5f).SetEase(Ease::OutBack);
    }
    if (platform::UIWidget* bar = top.Get())
    {
        _tweenTopAlpha.Kill();
        _tweenTopAlpha = UIWidgetExtension::DoAlpha(*bar, 0.0f, 1.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::OutSine);
        _tweenTopPosition.Kill();
        _tweenTopPosition = UIWidgetExtension::DoPosition(*bar, Vector3(0, TopHiddenY(), 0), Vector3(0, TopShownY(), 0), 0.5f)
                                .SetEase(Ease::OutCubic);
    }
    return *this;
}

GameOverView& GameOverView::Hide()
{
    RemoveHandlers();
    if (platform::UISprite* bg = background.Get())
    {
        _tweenBgAlpha.Kill();
        _tweenBgAlpha = UIWidgetExtension::DoAlpha(*bg, 0.0f, 0.25f).SetDelay(0.25f).SetEase(Ease::InSine);
    }
    if (platform::UIWidget* body = popup.Get())
    {
        _tweenPopupAlpha.Kill();
        _tweenPopupAlpha = UIWidgetExtension::DoAlpha(*body, 0.0f, 0.25f).SetEase(Ease::OutSine);
        _tweenPopupScale.Kill();
        _tweenPopupScale = UIWidgetExtension::DoScale(*body, Vector3(0.5f), 0.25f).SetEase(Ease::InSine);
    }
    platform::UIWidget* bar = top.Get();
    if (bar == nullptr)
    {
        SetActive(false);
        return *this;
    }
    _tweenTopAlpha.Kill();
    _tweenTopAlpha = UIWidgetExtension::DoAlpha(*bar, 0.0f, 0.25f).SetDelay(0.25f).SetEase(Ease::InSine);
    _tweenTopPosition.Kill();
    platform::Ref<GameOverView> self(*this);
    _tweenTopPosition = UIWidgetExtension::DoPosition(*bar, Vector3(0, TopHiddenY(), 0), 0.5f)
                            .SetDelay(0.25f)
                            .SetEase(Ease::InCubic)
                            .OnComplete([self] {
                                if (GameOverView* view = self.Get())
                                    view->SetActive(false);
                            });
    return *this;
}

void GameOverView::ShowButton(UIButtonTrigger* aButton, platform::Tween& aSlot, bool aVisible)
{
    if (aButton == nullptr)
        return;
    aSlot.Kill();
    if (aVisible)
    {
        aButton->gameObject().SetActive(true);
        aSlot = UIButtonTriggerExtension::DoAlpha(*aButton, 0.0f, 1.0f, 0.25f).SetEase(Ease::OutSine);
    }
    else
    {
        platform::Ref<UIButtonTrigger> button(*aButton);
        aSlot = UIButtonTriggerExtension::DoAlpha(*aButton, 0.0f, 0.25f).SetEase(Ease::InSine).OnComplete([button] {
            if (UIButtonTrigger* b = button.Get())
                b->gameObject().SetActive(false);
        });
    }
}

void GameOverView::ShowSkipButton(bool aVisible)
{
    ShowButton(btnSkip.Get(), _tweenSkipAlpha, aVisible);
}

void GameOverView::ShowRestartButton(bool aVisible)
{
    ShowButton(btnRestart.Get(), _tweenRestartAlpha, aVisible);
}

void GameOverView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("top", top);
    aVisitor.Field("popup", popup);
    aVisitor.Field("background", background);
    aVisitor.Field("lblLevel", lblLevel);
    aVisitor.Field("btnRestart", btnRestart);
    aVisitor.Field("btnSkip", btnSkip);
}
