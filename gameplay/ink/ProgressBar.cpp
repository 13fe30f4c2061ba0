/*
 * Turns a remaining count and a start count into an image fill and a percent label. Initialize
 * only stores the counts; the widgets change when Show, ShowProgress or DoStep redraws from them.
 * FillProgressTo moves the image alone, so the label and the stored percent keep their last values
 * until the next redraw.
 */
#include "gameplay/ink/ProgressBar.h"

#include "shell/ui/UIElement.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>
#include <platform/ui/UiTweens.h>

#include <cmath>
#include <string>

float ProgressBar::Fraction(float aCurrent, float aStart)
{
    // The negated comparison also catches NaN, which fails every ordering test, so the division
    // never sees a zero, negative or non-finite start.
    if (!(aStart > 0.0f) || !std::isfinite(aStart))
        return 0.0f;
    const float f = aCurrent / aStart;
    if (!(f > 0.0f))
        return 0.0f;
    return f > 1.0f ? 1.0f : f;
}

int ProgressBar::Percent(float aFraction)
{
    // Fraction() keeps the value in [0, 1], so the conversion is always defined.
    return RoundToEven(aFraction * 100.0f);
}

void ProgressBar::Initialize(float aAllStepLenght, float aCurStep)
{
    _start = aAllStepLenght;
    _cur = aCurStep;
}

ProgressBar& ProgressBar::OnEventBarEmpty(std::function<void()> aCallback)
{
    _callbackBarEmpty = std::move(aCallback);
    return *this;
}

void ProgressBar::Show()
{
    gameObject().SetActive(true);
    ShowProgress();
}

void ProgressBar::Hide()
{
    gameObject().SetActive(false);
}

void ProgressBar::ShowProgress()
{
    const float fraction = Fraction(_cur, _start);
    if (platform::Image* bar = Bar.Get())
        bar->SetFillAmount(fraction);
    // With 1 of 8 steps left the fraction is 0.125, and 12.5 rounds to the even 12; with 3 of 8
    // left, 37.5 rounds to 38.
    const int percent = Percent(fraction);
    _curProgress = static_cast<float>(percent);
    if (platform::Text* text = TextPercent.Get())
        text->SetText(std::to_string(percent) + "%");
}

void ProgressBar::DoStep()
{
    _cur -= 1.0f;
    ShowProgress();
    if (_cur <= 0.0f && _callbackBarEmpty)
    {
        // The callback is moved out and the member cleared before the call, so a callback that
        // registers a successor through OnEventBarEmpty does not have it wiped afterwards.
        auto callback = std::move(_callbackBarEmpty);
        _callbackBarEmpty = nullptr;
        callback();
    }
}

void ProgressBar::FillProgressTo(float aEndValue, float aDuration)
{
    if (platform::Image* bar = Bar.Get())
    {
        // An earlier fill tween on this image would otherwise compete with the new one for the
        // same value.
        platform::Tweens::Kill(bar);
        platform::DoFillAmount(*bar, aEndValue, aDuration).SetUpdate(true);
    }
}

float ProgressBar::FillAmount() const
{
    platform::Image* bar = Bar.Get();
    return bar ? bar->fillAmount() : 0.0f;
}

int ProgressBar::GetProgressPercent() const
{
    return static_cast<int>(_curProgress);
}

void ProgressBar::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Bar", Bar);
    aVisitor.Field("TextPercent", TextPercent);
}
