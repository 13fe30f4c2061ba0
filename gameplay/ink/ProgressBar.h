// ProgressBar: the step-counter bar of the ink meters. Each DoStep takes one step off; the bar's image
// fill and the percent text show the rest. A start count of 0 (or less) shows an empty bar at 0 %.
//
// The empty callback is one-shot: the step that brings the count to 0 or below runs it and clears it, so
// later steps in the same frame only count further down. Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <functional>

class ProgressBar : public platform::Behaviour
{
public:
    platform::Ref<platform::Image> Bar;
    platform::Ref<platform::Text> TextPercent;

    float CurStepsLenght() const { return _cur; }
    float StartStepsLenght() const { return _start; }

    void Initialize(float aAllStepLenght, float aCurStep);
    ProgressBar& OnEventBarEmpty(std::function<void()> aCallback);
    bool HasEmptyCallback() const { return static_cast<bool>(_callbackBarEmpty); }
    void Show();
    void Hide();
    void ShowProgress();
    void DoStep();
    // Tweens the image's fill in real time; the counts are not changed.
    void FillProgressTo(float aEndValue, float aDuration);
    float FillAmount() const;
    int GetProgressPercent() const;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

    // current / start, 0 for a start of 0 or less, a negative rest or a NaN.
    static float Fraction(float aCurrent, float aStart);
    // The shown percent of a fraction: x 100, to the nearest integer, halves to even.
    static int Percent(float aFraction);

private:
    std::function<void()> _callbackBarEmpty;
    float _cur = 0.0f;
    float _start = 0.0f;
    float _curProgress = 0.0f;
};
