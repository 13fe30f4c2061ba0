/*
 * Counts a length budget down and turns what is left into a bar fill, a percentage and open stars.
 * Show and DrawStep change the count, then ShowProgress redraws and stores the whole percentage in
 * _curProgress, which the star rules read. The limit marks and the star row can also be switched
 * separately from outside.
 */
#include "gameplay/ink/DrawProgress.h"

#include "gameplay/ink/ProgressBar.h"

#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>
#include <platform/ui/UiTweens.h>

#include <string>

void DrawProgress::Show()
{
    gameObject().SetActive(true);
    // OpenStars comes before ShowProgress so that a percentage of 0 can still close the row.
    OpenStars(3);
    _curPointsCount = DrawLenght;
    ShowProgress();
}

void DrawProgress::Hide()
{
    gameObject().SetActive(false);
}

void DrawProgress::DrawStep()
{
    _curPointsCount -= 1.0f;
    ShowProgress();
    const int percent = GetProgressPercent();
    // ShowProgress has just hidden the row at 0 %, and OpenStars would turn it on again. Half the
    // length left, 50 %, opens two stars.
    if (percent > 0)
        OpenStars(percent >= 68 ? 3 : (percent < 32 ? 1 : 2));
}

int DrawProgress::GetStarsTaken() const
{
    // An empty meter still gives 1 star, since 0 is below 32.
    const int percent = GetProgressPercent();
    if (percent > 67)
        return 3;
    return percent < 32 ? 1 : 2;
}

void DrawProgress::ShowProgress()
{
    const float fraction = ::ProgressBar::Fraction(_curPointsCount, DrawLenght);
    if (platform::Image* bar = ProgressBar.Get())
        bar->SetFillAmount(fraction);
    const int percent = ::ProgressBar::Percent(fraction);
    _curProgress = static_cast<float>(percent);
    if (platform::Text* text = TextPercent.Get())
        text->SetText(std::to_string(percent) + "%");
    if (platform::GameObject* limit = ImageStarLimit_3.Get())
        limit->SetActive(!_hideStarsLimit && fraction >= 0.6f);
    if (platform::GameObject* limit = ImageStarLimit_2.Get())
        limit->SetActive(!_hideStarsLimit && fraction >= 0.3f);
    if (percent <= 0)
    {
        _starsShown = 0;
        if (platform::GameObject* row = LevelStars.Get())
            row->SetActive(false);
    }
}

void DrawProgress::OpenStars(int aCount)
{
    _starsShown = aCount;
    if (platform::GameObject* row = LevelStars.Get())
        row->SetActive(true);
    platform::GameObject* stars[] = {Star1.Get(), Star2.Get(), Star3.Get()};
    for (int i = 0; i < 3; ++i)
        if (stars[i])
            stars[i]->SetActive(i < aCount);
}

void DrawProgress::ShowStarsLimit(bool aIsShow)
{
    // The flag outlives this call: ShowProgress checks it, so hidden marks stay hidden on the next
    // step.
    _hideStarsLimit = !aIsShow;
    if (platform::GameObject* limit = ImageStarLimit_3.Get())
        limit->SetActive(aIsShow);
    if (platform::GameObject* limit = ImageStarLimit_2.Get())
        limit->SetActive(aIsShow);
}

void DrawProgress::ShowStars(bool aIsShow)
{
    if (platform::GameObject* row = LevelStars.Get())
        row->SetActive(aIsShow);
}

void DrawProgress::DevastateProgress()
{
    // Only the picture drains; the count and the percentage stay, so the stars taken do not
    // change.
    if (platform::Image* bar = ProgressBar.Get())
        platform::DoFillAmount(*bar, 0.0f, 1.0f);
}

void DrawProgress::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ProgressBar", ProgressBar);
    aVisitor.Field("TextPercent", TextPercent);
    aVisitor.Field("ImageStarLimit_3", ImageStarLimit_3);
    aVisitor.Field("ImageStarLimit_2", ImageStarLimit_2);
    aVisitor.Field("Star1", Star1);
    aVisitor.Field("Star2", Star2);
    aVisitor.Field("Star3", Star3);
    aVisitor.Field("LevelStars", LevelStars);
    aVisitor.Field("DrawLenght", DrawLenght);
}
