/*
 * Turns the pointer calls of the UI into events and a scale animation, and shows the disabled and
 * loading states. Initialize caches the transform and the widget, and methods that use either call
 * it first, so they work before Awake too. The state setters store a flag and then redraw the
 * whole look through UpdateVisual, while the pointer handlers only read the disabled flag. Alpha
 * and SetAlpha also serve as the property that UIButtonTriggerExtension tweens.
 */
#include "shell/ui/UIButtonTrigger.h"

#include "shell/ui/PreloaderView.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>

namespace
{
constexpr float kPressedScale = 0.9f;
constexpr float kPressDuration = 0.1f;
constexpr float kReleaseDuration = 0.25f;
} // namespace

void UIButtonTrigger::Initialize()
{
    if (_isInitialized)
        return;
    _isInitialized = true;
    _t = &transform();
    _widget = gameObject().GetComponent<platform::UIWidget>();
}

void UIButtonTrigger::Awake()
{
    Initialize();
}

void UIButtonTrigger::SetIsDisabled(bool aDisabled)
{
    Initialize();
    _isDisabled = aDisabled;
    UpdateVisual();
}

void UIButtonTrigger::SetIsLoading(bool aLoading)
{
    Initialize();
    _isLoading = aLoading;
    UpdateVisual();
}

// Writes all three parts of the look whichever flag changed. An alpha set through SetAlpha is
// therefore lost at the next SetIsLoading as well: it becomes 1, or 0.5 while disabled.
void UIButtonTrigger::UpdateVisual()
{
    if (platform::UIWidget* w = _widget.Get())
        w->SetAlpha(_isDisabled ? 0.5f : 1.0f);
    if (PreloaderView* p = preloader.Get())
        p->gameObject().SetActive(_isLoading);
    if (platform::UISprite* i = icon.Get())
        i->gameObject().SetActive(!_isLoading);
}

float UIButtonTrigger::Alpha()
{
    Initialize();
    platform::UIWidget* w = _widget.Get();
    return w ? w->alpha() : 0.0f;
}

void UIButtonTrigger::SetAlpha(float aAlpha)
{
    Initialize();
    if (platform::UIWidget* w = _widget.Get())
        w->SetAlpha(aAlpha);
}

float UIButtonTrigger::Scale()
{
    Initialize();
    // Reads x alone, which stands for all three axes as long as the scale is uniform, as SetScale
    // makes it.
    return _t->localScale().x;
}

void UIButtonTrigger::SetScale(float aScale)
{
    Initialize();
    _t->SetLocalScale({aScale, aScale, aScale});
}

platform::UIWidget* UIButtonTrigger::Widget()
{
    Initialize();
    return _widget.Get();
}

void UIButtonTrigger::SetActive(bool aActive)
{
    // Active() answers from this flag, so deactivating the game object directly does not change
    // it.
    _isActive = aActive;
    gameObject().SetActive(aActive);
}

std::string UIButtonTrigger::Caption() const
{
    const platform::UILabel* l = label.Get();
    return l ? l->text : std::string();
}

void UIButtonTrigger::SetCaption(const std::string& aCaption)
{
    if (platform::UILabel* l = label.Get())
    {
        l->SetText(aCaption);
        return;
    }
    A::Warning("Button `" + gameObject().name() + "` has no assigned label!", "[ButtonTrigger]", this);
}

void UIButtonTrigger::OnHover(bool aIsOver)
{
    if (_isDisabled)
        return;
    if (aIsOver)
        EventOver.Raise();
    else
        EventOut.Raise();
}

void UIButtonTrigger::OnPress(bool aIsDown)
{
    if (_isDisabled)
        return;
    if (isAnimate)
    {
        Initialize();
        // Without the kill, a quick release would leave two tweens writing the same scale towards
        // 0.9 and 1.
        _tween.Kill();
        const float target = aIsDown ? kPressedScale : 1.0f;
        _tween = platform::DoScale(*_t, platform::Vector3(target), aIsDown ? kPressDuration : kReleaseDuration)
                     .SetEase(platform::Ease::OutCubic);
    }
    if (aIsDown)
        EventDown.Raise();
    else
        EventUp.Raise();
}

void UIButtonTrigger::OnClick()
{
    if (_isDisabled)
        return;
    EventClick.Raise();
}

void UIButtonTrigger::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("isAnimate", isAnimate);
    aVisitor.Field("label", label);
    aVisitor.Field("preloader", preloader);
    aVisitor.Field("icon", icon);
}
