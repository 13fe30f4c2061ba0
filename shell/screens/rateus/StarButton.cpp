/*
 * Turns a click on its trigger into an event carrying the star's index, and animates the star
 * sprite on and off. A click does not light the star by itself: the listener decides and calls
 * SetActivity. IsSelected is both the state the dialog counts and the guard against animating an
 * unchanged star.
 */
#include "shell/screens/rateus/StarButton.h"

#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/WidgetTweens.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

using platform::Ease;
using platform::Vector3;

void StarButton::Awake()
{
    UIElement::Awake();
    _trigger = gameObject().GetComponent<UIButtonTrigger>();
    // Index is read at click time, so the owner may set it after Awake.
    if (UIButtonTrigger* trigger = _trigger.Get())
        _click = trigger->EventClick.Subscribe([this] { EventClick.Raise(Index); });
}

void StarButton::OnDestroy()
{
    if (UIButtonTrigger* trigger = _trigger.Get())
        trigger->EventClick.Unsubscribe(_click);
}

void StarButton::SetActivity(bool aOn)
{
    platform::UISprite* star = sprStar.Get();
    if (star != nullptr)
    {
        if (aOn)
        {
            star->gameObject().SetActive(true);
            if (!IsSelected)
            {
                _tweenAlpha.Kill();
                _tweenAlpha = UIWidgetExtension::DoAlpha(*star, 0.0f, 1.0f, 0.25f).SetEase(Ease::OutBack);
                // Dropping a put-out tween here matters: its OnComplete would deactivate a star
                // relit within 0.25 s.
                _tweenScale.Kill();
                _tweenScale = UIWidgetExtension::DoScale(*star, Vector3(0.0f), Vector3(1.0f), 0.25f).SetEase(Ease::OutBack);
            }
        }
        else if (IsSelected)
        {
            _tweenAlpha.Kill();
            _tweenAlpha = UIWidgetExtension::DoAlpha(*star, 1.0f, 0.0f, 0.25f).SetEase(Ease::OutBack);
            _tweenScale.Kill();
            platform::Ref<platform::UISprite> sprite(*star);
            _tweenScale = UIWidgetExtension::DoScale(*star, Vector3(1.0f), Vector3(0.0f), 0.25f)
                              .SetEase(Ease::OutBack)
                              .OnComplete([sprite] {
                                  if (platform::UISprite* s = sprite.Get())
                                      s->gameObject().SetActive(false);
                              });
        }
    }
    // Written last, since the branches above compare with the old state, and outside the sprite
    // check, so a star without a sprite still counts.
    IsSelected = aOn;
}

void StarButton::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("sprBackground", sprBackground);
    aVisitor.Field("sprStar", sprStar);
}
