/*
 * Builds a row of stars from one prototype, animates the dialog and turns button clicks into
 * events. A star tap relights the row up to that star; a rate click counts the lit stars and
 * raises the number. The view stores no count of its own: the rating lives in the stars'
 * IsSelected flags. Show and Hide pair the click subscriptions with the animations, so clicks are
 * heard only between them.
 */
#include "shell/screens/rateus/RateUsView.h"

#include "shell/screens/rateus/StarButton.h"
#include "shell/ui/DialogTweens.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/WidgetTweens.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>

using platform::Ease;
using platform::Vector3;

void RateUsView::InjectMembers(ZilInjectMembers<RateUsView>& aMembers)
{
    aMembers.Field(&RateUsView::ResizeHandler);
}

void RateUsView::Awake()
{
    UIElement::Awake();
    screens::InjectSafely(this, "RateUsView");
    screens::FollowScreenSize(ResizeHandler, *this, [this](platform::Vector2 aSize, float aScale) { UpdateVisual(aSize, aScale); });
    platform::GameObject* prototype = star.Get();
    platform::UIWidget* parent = container.Get();
    // Without a prototype or a container the star slots stay empty; the loops over them skip empty
    // slots, and the count is then 0.
    if (prototype == nullptr || parent == nullptr)
        return;
    for (int k = 0; k < kStars; ++k)
    {
        platform::GameObject* copy = platform::Instantiate(*prototype, &parent->transform(), false);
        if (copy == nullptr)
            break;
        copy->SetActive(true);
        // Centres the row on the container: an interval of 86 gives x = -172, -86, 0, 86, 172. The
        // -2 is half of kStars - 1, so a change of kStars needs a new factor.
        copy->transform().SetLocalPosition({-2.0f * interval + static_cast<float>(k) * interval, 0.0f, 0.0f});
        StarButton* button = copy->GetComponent<StarButton>();
        if (button != nullptr)
            button->Index = k;
        _stars[k] = button;
    }
}

StarButton* RateUsView::Star(int aIndex) const
{
    return aIndex >= 0 && aIndex < kStars ? _stars[aIndex].Get() : nullptr;
}

// Both arguments go unused: the bar's resting height is worked out afresh from the view's widget
// and the bar.
void RateUsView::UpdateVisual(platform::Vector2, float)
{
    if (platform::UIWidget* bar = top.Get())
        bar->transform().SetLocalPosition({0.0f, DialogTweens::BarShownY(Widget(), bar), 0.0f});
}

void RateUsView::AddHandlers()
{
    if (_isHasHandlers)
        return;
    _isHasHandlers = true;
    if (UIButtonTrigger* rate = btnRate.Get())
        _rateClick = rate->EventClick.Subscribe([this] { RateHandler(); });
    if (UIButtonTrigger* later = btnMaybeLater.Get())
        _laterClick = later->EventClick.Subscribe([this] { MaybeLaterHandler(); });
    // _starClicks[k] belongs to _stars[k]; RemoveHandlers relies on the same pairing.
    for (int k = 0; k < kStars; ++k)
        if (StarButton* s = _stars[k].Get())
            _starClicks[k] = s->EventClick.Subscribe([this](int aIndex) { StarTapHandler(aIndex); });
}

void RateUsView::RemoveHandlers()
{
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    if (UIButtonTrigger* rate = btnRate.Get())
        rate->EventClick.Unsubscribe(_rateClick);
    if (UIButtonTrigger* later = btnMaybeLater.Get())
        later->EventClick.Unsubscribe(_laterClick);
    for (int k = 0; k < kStars; ++k)
        if (StarButton* s = _stars[k].Get())
            s->EventClick.Unsubscribe(_starClicks[k]);
}

void RateUsView::RateHandler()
{
    // A count of 0 is raised as well; the listener decides what an empty rating means.
    EventRate.Raise(GetStarsAmount());
}

void RateUsView::MaybeLaterHandler()
{
    EventMaybeLater.Raise();
}

void RateUsView::StarTapHandler(int aIndex)
{
    // A tap on index 2 lights stars 0 to 2 and puts out 3 and 4, giving a rating of 3. Tapping the
    // same star again changes nothing, so taps alone cannot bring a rating back to 0.
    for (int j = 0; j < kStars; ++j)
        if (StarButton* s = _stars[j].Get())
            s->SetActivity(aIndex >= j);
}

int RateUsView::GetStarsAmount() const
{
    int n = 0;
    // The flags change at the tap, not when a star's animation ends, so a rate click right after a
    // tap already counts the new rating.
    for (const auto& s : _stars)
        n += (s && s->IsSelected) ? 1 : 0;
    return n;
}

void RateUsView::Reset()
{
    for (const auto& s : _stars)
        if (StarButton* b = s.Get())
            b->SetActivity(false);
}

RateUsView& RateUsView::Show()
{
    AddHandlers();
    SetActive(true);
    if (UIButtonTrigger* rate = btnRate.Get())
    {
        rate->SetAlpha(1.0f);
        rate->SetActive(true);
    }
    _tweens.BackdropIn(background.Get(), 0.75f);
    _tweens.BodyIn(popup.Get(), 0.25f);
    _tweens.BarIn(Widget(), top.Get());
    return *this;
}

RateUsView& RateUsView::Hide()
{
    // Goes first, so clicks during the fade-out raise nothing.
    RemoveHandlers();
    _tweens.BackdropOut(background.Get(), 0.1f);
    _tweens.BodyOut(popup.Get());
    _tweens.BarOut(*this, top.Get(), 0.1f);
    return *this;
}

void RateUsView::ShowMaybeLaterButton(bool aVisible)
{
    UIButtonTrigger* later = btnMaybeLater.Get();
    if (later == nullptr)
        return;
    // Both directions share this slot. Without the kill, a fade-out still running when the button
    // is shown again would reach its OnComplete and deactivate it.
    _tweenMaybeLater.Kill();
    if (aVisible)
    {
        later->SetActive(true);
        _tweenMaybeLater = UIButtonTriggerExtension::DoAlpha(*later, 0.0f, 1.0f, 0.25f).SetEase(Ease::OutSine);
    }
    else
    {
        // This fade starts from the current alpha, so it can take over a half-finished fade-in
        // without a jump. The button is switched off only at the end, and the Ref covers a button
        // destroyed meanwhile.
        platform::Ref<UIButtonTrigger> button(*later);
        _tweenMaybeLater = UIButtonTriggerExtension::DoAlpha(*later, 0.0f, 0.25f).SetEase(Ease::InSine).OnComplete([button] {
            if (UIButtonTrigger* b = button.Get())
                b->SetActive(false);
        });
    }
}

void RateUsView::SpawnSmile(int aRating)
{
    platform::UISprite* smile = sprSmile.Get();
    // The rating is the index itself, so a rating of 5 needs six entries; with five entries it
    // shows no smile.
    if (smile == nullptr || aRating < 0 || aRating >= static_cast<int>(ratingSmiles.size()))
        return;
    smile->spriteName = ratingSmiles[static_cast<std::size_t>(aRating)];
    smile->gameObject().SetActive(true);
    _tweenSmileAlpha.Kill();
    _tweenSmileAlpha = UIWidgetExtension::DoAlpha(*smile, 0.0f, 1.0f, 0.25f).SetEase(Ease::OutBack);
    _tweenSmileScale.Kill();
    _tweenSmileScale = UIWidgetExtension::DoScale(*smile, Vector3(0.0f), Vector3(1.0f), 0.25f).SetEase(Ease::OutBack);
    // Killing an earlier flight also drops its OnComplete, which would otherwise fade out the new
    // smile midway.
    _tweenSmilePosition.Kill();
    platform::Ref<RateUsView> self(*this);
    // The smile pops in during the 0.25 s delay, climbs from y 90 to 500 over 1.5 s and then fades
    // for 0.25 s, about 2 s in all. The callback goes through a Ref because the view may be gone
    // by then.
    _tweenSmilePosition = UIWidgetExtension::DoPosition(*smile, Vector3(0, 90, 0), Vector3(0, 500, 0), 1.5f)
                              .SetDelay(0.25f)
                              .SetEase(Ease::InSine)
                              .OnComplete([self] {
                                  RateUsView* view = self.Get();
                                  platform::UISprite* s = view ? view->sprSmile.Get() : nullptr;
                                  if (s == nullptr)
                                      return;
                                  view->_tweenSmileAlpha.Kill();
                                  view->_tweenSmileAlpha = UIWidgetExtension::DoAlpha(*s, 1.0f, 0.0f, 0.25f).SetEase(Ease::InSine);
                              });
}

// ResizeHandler is left out because it is injected, not set in the editor.
void RateUsView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("top", top);
    aVisitor.Field("popup", popup);
    aVisitor.Field("background", background);
    aVisitor.Field("lblTitle", lblTitle);
    aVisitor.Field("lblDesc", lblDesc);
    aVisitor.Field("btnRate", btnRate);
    aVisitor.Field("btnMaybeLater", btnMaybeLater);
    aVisitor.Field("star", star);
    aVisitor.Field("container", container);
    aVisitor.Field("interval", interval);
    aVisitor.Field("sprSmile", sprSmile);
    aVisitor.Field("ratingSmiles", ratingSmiles);
}
