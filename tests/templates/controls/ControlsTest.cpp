// The health bars (fills, trailing animation, blinking, reuse), the touch stick (drag, release, a second
// finger, Hide during a touch, a radius of 0) and the tutorial hands (steering, no way points, a
// rotationDuration of 0).
#include "../support/TemplatesWorld.h"

#include "templates/health/HealthBarController.h"
#include "templates/health/HealthBarView.h"
#include "templates/stick/CrossChair.h"
#include "templates/stick/TouchStickController.h"
#include "templates/stick/TouchStickView.h"
#include "templates/tutorials/Tutorials.h"

#include <platform/core/GameObject.h>

#include <gtest/gtest.h>

#include <cmath>

using templatestest::TemplatesWorld;

namespace
{

// Bars are looked up again by index on each call. The two width helpers read the fill, which shows
// the value, and the trail behind it, which catches up later.
struct BarsWorld : TemplatesWorld
{
    BarsWorld()
    {
        bars = menu->Create<HealthBarController>();
        bars->Show();
    }
    HealthBarItem& Bar(int aIndex) { return *bars->View()->Bar(aIndex); }
    int FillWidth(int aIndex) { return Bar(aIndex).fill->width(); }
    int TrailWidth(int aIndex) { return Bar(aIndex).previousFill->width(); }
    HealthBarController* bars = nullptr;
};

// Runs from (0, 0) to (1, 1) with slopes of 1 at both ends, so progress equals elapsed share of
// time and the expected values can be worked out by hand.
platform::AnimationCurve Linear()
{
    platform::AnimationCurve curve;
    curve.keys = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    return curve;
}

} // namespace

TEST(HealthBars, TheFillDropsAtOnceAndTheTrailFollowsAlongTheCurve)
{
    BarsWorld w;
    const int bar = w.bars->RequestBar(HealthBarKind::Player);
    ASSERT_EQ(bar, 0);
    w.Bar(bar).fillCurve = Linear();
    // Sets fill and trail together, without an animation, so the drop below starts from a known
    // width. The width is 16 + 168 * value: 184 at 1 and 100 at 0.5.
    w.Bar(bar).SetValueNow(1.0f);
    EXPECT_EQ(w.FillWidth(bar), 184);
    w.bars->UpdateBar(bar, 0.5f, {0, 0, 0});
    EXPECT_EQ(w.FillWidth(bar), 100) << "16 + 84 at once";
    EXPECT_EQ(w.TrailWidth(bar), 184);
    // 6 frames of 0.02 s make 0.12 s, about halfway through the trail's 0.25 s. The 10 frames
    // after that bring the total to 0.32 s, safely past its end.
    w.Frames(6, 0.02f);
    EXPECT_GT(w.TrailWidth(bar), 100);
    EXPECT_LT(w.TrailWidth(bar), 184);
    w.Frames(10, 0.02f);
    EXPECT_EQ(w.TrailWidth(bar), 100) << "caught up after 0.25 s";
    // Repeating the value must not restart the trail; only the position passed along with it is
    // applied.
    w.bars->UpdateBar(bar, 0.5f, {40, 0, 0});
    EXPECT_FLOAT_EQ(w.Bar(bar).Position().x, 40.0f) << "the same value only moves the bar";
    EXPECT_EQ(w.TrailWidth(bar), 100);
}

TEST(HealthBars, APlayerBarBlinksBelowItsThresholdAnEnemyBarNeverAndNoColoursKeepTheDefault)
{
    BarsWorld w;
    const int player = w.bars->RequestBar(HealthBarKind::Player);
    const int enemy = w.bars->RequestBar(HealthBarKind::Enemy);
    HealthBarItem& bar = w.Bar(player);
    const platform::Color normal = bar.defaultColor;
    // 0.19 and 0.2 sit on either side of the limit: a player bar at exactly 0.2 no longer blinks.
    bar.SetValue(0.19f);
    EXPECT_TRUE(bar.IsBlink());
    w.Frames(20, 0.02f);
    EXPECT_NE(bar.background->color, normal) << "blinking through blinkColors";
    bar.SetValue(0.2f);
    EXPECT_FALSE(bar.IsBlink());
    EXPECT_EQ(bar.background->color, normal) << "the default colour comes back at once";
    w.Bar(enemy).SetValue(0.05f);
    EXPECT_FALSE(w.Bar(enemy).IsBlink());

    // Cleared while the bar is not blinking, so the next drop below the threshold starts a blink
    // with an empty colour list, which must not be indexed.
    bar.blinkColors.clear();
    bar.SetValue(0.1f);
    w.Frames(30, 0.02f);
    EXPECT_EQ(bar.background->color, normal) << "no blink colours: the bar keeps its default colour";
}

TEST(HealthBars, AReleasedBarIsReusedAndBadIndexesAreIgnored)
{
    BarsWorld w;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.bars->RequestBar(HealthBarKind::Enemy), i);
    // A freed index is handed out again before the list grows, even when the new request is for
    // another kind: index 0 goes from enemy to player and the count stays 3.
    w.bars->ReleaseBar(0);
    EXPECT_EQ(w.bars->RequestBar(HealthBarKind::Player), 0);
    EXPECT_EQ(w.bars->View()->Count(), 3);
    // With three bars the valid indexes are 0 to 2. Both -1 and 3, just outside either end, must
    // be ignored without logging an error.
    w.bars->UpdateBar(-1, 0.5f, {0, 0, 0});
    w.bars->UpdateBar(3, 0.5f, {0, 0, 0});
    w.bars->ReleaseBar(7);
    EXPECT_EQ(w.console.Errors(), 0);
}

namespace
{

struct StickWorld : TemplatesWorld
{
    StickWorld()
    {
        stick = menu->Create<TouchStickController>();
        // One frame passes between creating the controller and showing it, and half a second after
        // Show gives the fade-in time to run before a test touches the stick.
        Frame();
        stick->Show();
        Run(0.5f);
    }
    TouchStickView& view() { return *stick->View(); }
    platform::Vector3 Knob() { return view().sprStick->transform().localPosition(); }
    TouchStickController* stick = nullptr;
};

} // namespace

TEST(TouchStick, ADragPastTheRadiusHoldsTheKnobAtItAndReleaseCentresItWhileTheDirectionDropsAtOnce)
{
    StickWorld w;
    ASSERT_NE(w.stick->View(), nullptr);
    const float radius = w.view().radius;
    // The first press makes finger 3 the owner of the stick; later drags and releases count only
    // when they carry the same id.
    w.view().Press(true, 3, {414, 400, 0});
    // Pixels to UI units: the UI is as wide as the screen here (828 px).
    w.view().Drag(3, {3 * radius, 0});
    // The drag is three radii long, yet the knob stops at one. Direction is a unit vector, and a
    // knob at the rim gives the full force of 1.
    EXPECT_NEAR(w.Knob().x, radius, 1e-3f);
    EXPECT_NEAR(w.stick->Direction().x, 1.0f, 1e-5f);
    EXPECT_NEAR(w.stick->Direction().y, 0.0f, 1e-5f);
    EXPECT_NEAR(w.stick->Force(), 1.0f, 1e-5f);
    EXPECT_NEAR(w.stick->Angle(), 0.0f, 1e-4f);

    // Finger 4 goes through a whole press, drag and release, so each of the three calls is shown
    // to leave finger 3's touch alone.
    w.view().Press(true, 4, {100, 100, 0});
    w.view().Drag(4, {0, 50});
    w.view().Press(false, 4, {100, 100, 0});
    EXPECT_TRUE(w.stick->IsTouched()) << "a second finger neither moves nor frees the stick";
    EXPECT_NEAR(w.stick->Direction().x, 1.0f, 1e-5f);

    w.view().Press(false, 3, {414, 400, 0});
    EXPECT_FALSE(w.stick->IsTouched());
    EXPECT_EQ(w.stick->Direction(), platform::Vector2(0.0f)) << "the direction is zero at once";
    // One frame of 0.05 s covers 4 * 0.05 = 0.2 of the way back, leaving the knob at 0.8 of the
    // radius. Input has already stopped by then; only the picture lags.
    w.Frame(0.05f);
    EXPECT_NEAR(w.Knob().x, radius * (1.0f - 4.0f * 0.05f), 1e-2f) << "the knob glides back";
    w.Run(2.0f);
    EXPECT_NEAR(w.Knob().x, 0.0f, 0.5f);
}

TEST(TouchStick, HideDuringATouchReleasesTheStickAndAShowTwiceFadesInOnce)
{
    StickWorld w;
    int releases = 0;
    w.view().EventRelease.Subscribe([&] { ++releases; });
    // The stick is already shown by the fixture, so this is the repeated Show; it must leave the
    // view visible.
    w.stick->Show();
    EXPECT_TRUE(w.view().IsVisible());
    w.view().Press(true, 1, {414, 400, 0});
    // Hide has to end the touch itself, since the finger's own release may never reach a hidden
    // view. The release event is raised exactly once.
    w.stick->Hide();
    EXPECT_FALSE(w.stick->IsTouched());
    EXPECT_EQ(releases, 1);
    w.Run(0.5f);
    EXPECT_NEAR(w.view().Alpha(), 0.0f, 1e-4f);
}

TEST(TouchStick, ARadiusOfZeroIsRefusedWhenTheViewLoads)
{
    StickWorld w;
    platform::GameObject* copy = platform::GameObject::Create("Stick");
    // The object is inactive while the component is added, so the radius can be set before the
    // view loads; activating it then runs the check on the value 0. The view logs one error and
    // replaces the radius with a positive one, which keeps Distance() finite.
    copy->SetActive(false);
    TouchStickView* view = copy->AddComponent<TouchStickView>();
    view->radius = 0.0f;
    copy->SetActive(true);
    EXPECT_EQ(w.console.Errors("radius must be above 0"), 1);
    EXPECT_GT(view->radius, 0.0f);
    EXPECT_TRUE(std::isfinite(view->Distance()));
}

TEST(Tutorials, TheDragHandHomesOnItsPointsAndStandsStillWithoutAny)
{
    TemplatesWorld w;
    platform::GameObject* go = platform::GameObject::Create("Drag");
    go->SetActive(false);
    auto* tutorial = go->AddComponent<TutorialDragToMove>();
    platform::GameObject* hand = platform::GameObject::Create("Hand");
    platform::GameObject* point = platform::GameObject::Create("Point");
    // The point is so far to the left that the hand is still heading for it after 150 steps of 0.1
    // s, which gives the velocity 15 s to settle.
    point->transform().SetLocalPosition({-10000, 0, 0});
    tutorial->handPivot = &hand->transform();
    tutorial->wayPoints = {platform::Ref<platform::Transform>(&point->transform())};
    go->SetActive(true);
    for (int i = 0; i < 150; ++i)
        tutorial->Step(0.1f);
    EXPECT_NEAR(tutorial->Velocity().x, -12.0f, 0.1f) << "towards the left the velocity converges on the desired -12";
    EXPECT_LT(hand->transform().localPosition().x, -100.0f);

    // This second hand gets a pivot but no way points. Its position is compared exactly, because
    // it must not drift at all, and the empty list must not be reported as an error.
    platform::GameObject* idle = platform::GameObject::Create("Idle");
    idle->SetActive(false);
    auto* still = idle->AddComponent<TutorialDragToMove>();
    platform::GameObject* idleHand = platform::GameObject::Create("Hand");
    still->handPivot = &idleHand->transform();
    idle->SetActive(true);
    w.Frames(30);
    EXPECT_EQ(idleHand->transform().localPosition(), platform::Vector3(0.0f));
    EXPECT_EQ(w.console.Errors(), 0);
}

TEST(Tutorials, ATapHandWithoutARotationDurationIsRefusedAndOneCycleLastsTwoStepsAndHalfASecond)
{
    TemplatesWorld w;
    platform::GameObject* bad = platform::GameObject::Create("Tap");
    bad->SetActive(false);
    auto* refused = bad->AddComponent<TutorialTapToPlay>();
    // Set before activation, as the duration is checked when the component starts. A refused hand
    // logs once, not once per frame, and never runs.
    refused->rotationDuration = 0.0f;
    bad->SetActive(true);
    w.Frames(3);
    EXPECT_EQ(w.console.Errors("rotationDuration must be above 0"), 1);
    EXPECT_FALSE(refused->IsRunning());

    platform::GameObject* go = platform::GameObject::Create("Tap");
    go->SetActive(false);
    auto* tap = go->AddComponent<TutorialTapToPlay>();
    platform::GameObject* hand = platform::GameObject::Create("Hand");
    tap->handPivot = &hand->transform();
    tap->rotationDuration = 0.5f;
    tap->toRotation = {0, 0, 30};
    tap->rotationCurve = Linear();
    go->SetActive(true);
    // This frame and the next nine make 0.5 s, one rotationDuration, so the hand should stand at
    // the full 30 degrees. Ten more frames turn it back to 0. On a linear curve one frame is 3
    // degrees, so the tolerance of 3.5 allows for being one frame off.
    w.Frame(0.05f);
    EXPECT_TRUE(tap->IsRunning());
    w.Frames(9, 0.05f);
    EXPECT_NEAR(platform::EulerAngles(hand->transform().localRotation()).z, 30.0f, 3.5f) << "tilted after one step";
    w.Frames(10, 0.05f);
    EXPECT_NEAR(platform::EulerAngles(hand->transform().localRotation()).z, 0.0f, 3.5f) << "back after the second";
}

TEST(CrossChair, AShotThrowsTheItemsOutAndTheyReturnAlongTheCurve)
{
    TemplatesWorld w;
    platform::GameObject* go = platform::GameObject::Create("Cross");
    auto* cross = go->AddComponent<CrossChair>();
    platform::GameObject* arm = platform::GameObject::Create("Arm");
    cross->animationCurve = Linear();
    cross->animationTime = 0.2f;
    // The first vector is the resting place and the second the thrown-out one: the shot puts the
    // arm at y = 30 at once and the curve brings it back to 10.
    cross->items = {CrossChair::Item{&arm->transform(), {0, 10, 0}, {0, 30, 0}}};
    cross->ShotAnimation();
    EXPECT_FLOAT_EQ(arm->transform().localPosition().y, 30.0f);
    // 5 frames are 0.1 s, half of animationTime, so the arm is between both places. After 15
    // frames, 0.3 s, it rests exactly at 10 and the animation has ended.
    w.Frames(5, 0.02f);
    EXPECT_GT(arm->transform().localPosition().y, 10.0f);
    EXPECT_LT(arm->transform().localPosition().y, 30.0f);
    w.Frames(10, 0.02f);
    EXPECT_FLOAT_EQ(arm->transform().localPosition().y, 10.0f);
    EXPECT_FALSE(cross->IsAnimate());
}
