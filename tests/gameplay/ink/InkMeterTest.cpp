// The ink meter: the bar's fill and banker's-rounded percent, the one-shot empty callback, the empty bar
// locking drawing and finishing the line being drawn, the drawn-length meter's stars.
#include "../support/HudFixture.h"

#include "gameplay/ink/DrawProgress.h"
#include "gameplay/ink/ProgressBar.h"

#include <platform/ui/Graphic.h>

using namespace gameplay_test;

namespace
{

// Covers the ink bar from its arithmetic up to its effect on drawing, then the separate meter that
// turns drawn length into stars. Both meters are fed through the HUD's OnDrawIteration, where one
// point costs one unit. The paid-ink tests save a rest and a total before the stage is built, then
// spend the rest by direct iterations or by real strokes and watch the text, the empty event and
// the drawing lock.
TEST(ProgressBarRules, FillAndPercentRoundHalvesToEvenAndAnEmptyStartIsAnEmptyBar)
{
    // Halves go to the even neighbour: 3 of 8 is 37.5 and gives 38, 1 of 8 is 12.5 and gives 12, 1
    // of 200 is 0.5 and gives 0. A negative rest clamps to 0, and a total of zero or less gives 0
    // whatever the rest is.
    struct Case
    {
        float all, cur, fill;
        int percent;
    } cases[] = {
        {8, 3, 0.375f, 38}, {8, 1, 0.125f, 12}, {8, 8, 1.0f, 100}, {200, 1, 0.005f, 0}, {200, 3, 0.015f, 2},
        {100, -4, 0.0f, 0}, {0, 0, 0.0f, 0}, {0, 5, 0.0f, 0}, {-10, 5, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        const float fill = ProgressBar::Fraction(c.cur, c.all);
        EXPECT_FLOAT_EQ(fill, c.fill) << c.cur << " of " << c.all;
        EXPECT_EQ(ProgressBar::Percent(fill), c.percent) << c.cur << " of " << c.all;
    }
}

class InkMeter : public HudFixture
{
protected:
    // Config and save come first, then the build, then loading the ink, then showing the bar.
    // Index 1 is used because an unfinished level 1 holds the bar back. The subscription comes
    // last, so inkOver counts from a ready level.
    void StartPaidLevel(float aRest, float aAll = 100.0f)
    {
        data->config.ShowPaidInk = 1;
        SaveBoxLoader::Update([&](SaveBox& aBox) {
            aBox.currentInkLenght = aRest;
            aBox.allInkLenght = aAll;
            aBox.levelIndex = 1;
        });
        KitReady();
        Build();
        hud->IntializePaidInk();
        hud->ShowElementsInLevel();
        Ink()->EventInkOver.Subscribe([this] { ++inkOver; });
    }
    int inkOver = 0;
};

TEST_F(InkMeter, TheBarShowsTheRestAndItsTextAfterEveryPoint)
{
    StartPaidLevel(3, 8);
    ASSERT_TRUE(Ink()->Active());
    ProgressBar* bar = Ink()->ProgressBar.Get();
    EXPECT_EQ(bar->TextPercent.Get()->text, "38%");
    // Two points take the rest from 3 to 1, and 1 of 8 is 0.125, shown as 12%.
    hud->OnDrawIteration();
    hud->OnDrawIteration();
    EXPECT_EQ(bar->TextPercent.Get()->text, "12%");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.125f);
    EXPECT_FLOAT_EQ(Ink()->BottleInc.Get()->fillAmount(), 0.125f);
    EXPECT_FLOAT_EQ(hud->GetCurInkLength(), 1.0f);
}

TEST_F(InkMeter, TheEmptyCallbackRunsOnceAndTheRestReadsZeroBelowIt)
{
    StartPaidLevel(2);
    // The second point empties the bar and the other three take it to -3. The bar keeps that raw
    // value, while the HUD's getter and the text stop at zero.
    for (int i = 0; i < 5; ++i)
        hud->OnDrawIteration();
    EXPECT_EQ(inkOver, 1);
    EXPECT_FLOAT_EQ(Ink()->ProgressBar.Get()->CurStepsLenght(), -3.0f);
    EXPECT_FLOAT_EQ(hud->GetCurInkLength(), 0.0f);
    EXPECT_EQ(Ink()->ProgressBar.Get()->TextPercent.Get()->text, "0%");
}

TEST_F(InkMeter, TheEmptyBarFinishesTheStrokeAndLocksDrawing)
{
    StartPaidLevel(3);
    int lines = 0;
    draw->EventLineCreated.Subscribe([&] { ++lines; });
    // Twelve points are asked for with ink for three, and the finger is not lifted, so the single
    // line can come only from the ink running out.
    Stroke({-3, 2}, {3, 2}, 12, false); // the finger stays down
    EXPECT_EQ(inkOver, 1);
    EXPECT_EQ(lines, 1) << "the line is launched at the third point as though the finger were lifted";
    EXPECT_LE(draw->DrawCount, 0);
    const int lines0 = lines;
    Stroke({-3, 0}, {3, 0}, 8);
    EXPECT_EQ(lines, lines0) << "no ink, no new line";
}

TEST_F(InkMeter, AHiddenBarCountsNothingAndTheFirstLevelShowsItWithTheFirstPoint)
{
    StartPaidLevel(10);
    Ink()->Hide();
    hud->OnDrawIteration();
    EXPECT_FLOAT_EQ(hud->GetCurInkLength(), 10.0f);

    // An unfinished level 1: the bar waits for the first pen point, which it counts.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 0; });
    // The rest is still 10, as the hidden bar took nothing; the first point both shows the bar and
    // costs one unit, leaving 9.
    hud->ShowElementsInLevel();
    EXPECT_FALSE(Ink()->Active());
    hud->OnDrawIteration();
    EXPECT_TRUE(Ink()->Active());
    EXPECT_FLOAT_EQ(hud->GetCurInkLength(), 9.0f);
}

TEST_F(InkMeter, LoadingTheBarLiftsTheInkLockButNeverReopensDrawingATutorialClosed)
{
    StartPaidLevel(0);
    // Two separate locks are closed here, one by the ink and one by the tutorial. Loading a rest
    // of 50 may open the first but must leave the second alone.
    draw->LockFromInkPaid(true);
    draw->SetAllowlDraw(false); // a tutorial step that asks for a tap
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.currentInkLenght = 50; });
    hud->IntializePaidInk();
    EXPECT_FALSE(draw->GetAllowlDraw());
    draw->SetAllowlDraw(true);
    int lines = 0;
    draw->EventLineCreated.Subscribe([&] { ++lines; });
    Stroke({-3, 2}, {3, 2}, 8);
    EXPECT_EQ(lines, 1) << "the ink lock itself is lifted";
}

TEST_F(InkMeter, RefillSavesAtOnceAndShowsAFullBar)
{
    StartPaidLevel(0);
    hud->RefillInk(180.0f, 0.5f);
    // Read before any time passes, so the save cannot depend on the half-second fill finishing.
    // The total changes from 100 to 180 as well, which makes the bar full.
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 180.0f);
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().allInkLenght, 180.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(hud->GetCurInkLength(), 180.0f);
    EXPECT_EQ(Ink()->ProgressBar.Get()->TextPercent.Get()->text, "100%");
}

class DrawnLength : public HudFixture
{
};

TEST_F(DrawnLength, StarsFollowThePercentAndTheLimitsHide)
{
    data->config.ShowSelector = 1;
    KitReady();
    Build();
    hud->ShowElementsInLevel();
    DrawProgress* meter = hud->DrawProgress.Get();
    // With a length of 100 a point is one percent, so the rows below can be read as percentages.
    meter->DrawLenght = 100;
    meter->Show();
    // The third star is lost between 68 and 67 and the second between 32 and 31. The limit marks
    // go a little later: the first is still there at 67 and gone at 59, the other is there at 31
    // and gone at 29. Below zero one star remains.
    struct Step
    {
        int pointsLeft, stars;
        bool limit3, limit2;
    } steps[] = {{68, 3, true, true}, {67, 2, true, true}, {59, 2, false, true}, {32, 2, false, true},
                 {31, 1, false, true}, {29, 1, false, false}, {0, 1, false, false}, {-2, 1, false, false}};
    // Mirrors the meter's rest across rows, which therefore must stay in descending order: each
    // row draws on from where the last one stopped.
    int left = 100;
    for (const Step& s : steps)
    {
        while (left > s.pointsLeft)
        {
            hud->OnDrawIteration();
            --left;
        }
        EXPECT_EQ(hud->GetStarsTaken(), s.stars) << s.pointsLeft;
        EXPECT_EQ(meter->ImageStarLimit_3.Get()->activeSelf(), s.limit3) << s.pointsLeft;
        EXPECT_EQ(meter->ImageStarLimit_2.Get()->activeSelf(), s.limit2) << s.pointsLeft;
    }
    EXPECT_FALSE(meter->LevelStars.Get()->activeSelf()) << "the star row hides at 0 %";
    hud->ShowElementsInLevel();
    EXPECT_EQ(hud->GetStarsTaken(), 3) << "re-applying the level arrangement resets the meter";
}

} // namespace
