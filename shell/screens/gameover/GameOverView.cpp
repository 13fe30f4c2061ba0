/*
 * Shows and hides the popup and passes button clicks on to its owner. Clicks travel from the
 * button triggers through the private subscriptions to the two public events, and only between
 * Show and Hide. The motion itself is left to the shared dialog tweens, while this class picks the
 * widgets and durations. Editor references may be empty: the code here checks a reference before
 * using it directly.
 */
#include "shell/screens/gameover/GameOverView.h"

#include "shell/ui/DialogTweens.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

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
    // The number is kept even when there is no label to write it to.
    _levelValue = aLevel;
    if (platform::UILabel* label = lblLevel.Get())
        label->SetText("level " + std::to_string(aLevel));
}

// Both arguments are ignored: the height is worked out from the view's own widget and the bar, and
// this runs again when the screen size changes.
void GameOverView::UpdateVisual(platform::Vector2, float)
{
    if (platform::UIWidget* bar = top.Get())
        bar->transform().SetLocalPosition({0.0f, DialogTweens::BarShownY(Widget(), bar), 0.0f});
}

void GameOverView::AddHandlers()
{
    // A second Show without a Hide must not subscribe again, or one click would raise the event
    // twice.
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
    // A restart fades this button out through ShowRestartButton(false), so the next showing has to
    // put back both its alpha and its active state.
    if (UIButtonTrigger* restart = btnRestart.Get())
    {
        restart->SetAlpha(1.0f);
        restart->gameObject().SetActive(true);
    }
    _tweens.BackdropIn(background.Get(), 0.5f);
    _tweens.BodyIn(popup.Get(), 0.5f);
    _tweens.BarIn(Widget(), top.Get());
    return *this;
}

GameOverView& GameOverView::Hide()
{
    // Clicks are cut off before the closing animation starts, so a button that is still fading
    // raises nothing.
    RemoveHandlers();
    _tweens.BackdropOut(background.Get(), 0.25f);
    _tweens.BodyOut(popup.Get());
    _tweens.BarOut(*this, top.Get(), 0.25f);
    return *this;
}

void GameOverView::ShowSkipButton(bool aVisible)
{
    // Each button has its own tween, so fading one leaves the other's fade running.
    DialogTweens::FadeButton(btnSkip.Get(), _tweenSkipAlpha, aVisible);
}

void GameOverView::ShowRestartButton(bool aVisible)
{
    DialogTweens::FadeButton(btnRestart.Get(), _tweenRestartAlpha, aVisible);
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
