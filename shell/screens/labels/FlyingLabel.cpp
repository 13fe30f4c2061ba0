/*
 * Plays the appearance and the fade of a single pooled label and keeps the two flags its pool
 * relies on. A resting label is free and not visible, a shown one is visible and not free, and a
 * fading one is both free and visible. Show and Hide share one alpha tween, so whichever is called
 * last decides how the label ends.
 */
#include "shell/screens/labels/FlyingLabel.h"

#include "shell/ui/WidgetTweens.h"

#include <framework/ZilEntity.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

using platform::Ease;

void FlyingLabel::Awake()
{
    UIElement::Awake();
    _label = gameObject().GetComponent<platform::UILabel>();
    if (gameObject().GetComponent<ZilEntity>() == nullptr)
        gameObject().AddComponent<ZilEntity>();
    IsFree = true;
}

void FlyingLabel::SetValue(int aValue)
{
    _value = aValue;
    SetCaption(prefix + std::to_string(aValue) + postfix);
}

std::string FlyingLabel::Caption() const
{
    const platform::UILabel* label = _label.Get();
    return label ? label->text : std::string();
}

void FlyingLabel::SetCaption(const std::string& aText)
{
    if (platform::UILabel* label = _label.Get())
        label->SetText(aText);
}

void FlyingLabel::Show()
{
    // The state is set before the widget check, so a label without a widget still uses up its life
    // and returns to the pool.
    IsVisible = true;
    IsFree = false;
    LifeTime = initialLifeTime;
    platform::UIWidget* w = Widget();
    if (w == nullptr)
        return;
    // This may be the fade-out from Hide; left running, its completion would deactivate the label
    // that has just been shown again.
    _tweenAlpha.Kill();
    _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, 1.0f, 0.5f).SetEase(Ease::OutCirc);
    _tweenScale.Kill();
    _tweenScale = UIWidgetExtension::DoScale(*w, platform::Vector3(0.0f), platform::Vector3(1.0f), 0.25f)
                      .SetEase(Ease::OutBack);
}

void FlyingLabel::Hide()
{
    // IsVisible stays true until the fade ends, which keeps a fading label from being handed out
    // as a resting one.
    IsFree = true;
    platform::UIWidget* w = Widget();
    _tweenAlpha.Kill();
    // Without a widget there is no fade to wait for, so the label counts as gone at once.
    if (w == nullptr)
    {
        IsVisible = false;
        return;
    }
    // The callback holds a reference it can test, because the label's object may be destroyed
    // before the fade completes.
    platform::Ref<FlyingLabel> self(*this);
    _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, 1.0f).SetEase(Ease::InCubic).OnComplete([self] {
        if (FlyingLabel* label = self.Get())
        {
            label->gameObject().SetActive(false);
            label->IsVisible = false;
        }
    });
}

void FlyingLabel::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("kind", kind);
    aVisitor.Field("initialLifeTime", initialLifeTime);
    aVisitor.Field("flyingSpeed", flyingSpeed);
    aVisitor.Field("prefix", prefix);
    aVisitor.Field("postfix", postfix);
}
