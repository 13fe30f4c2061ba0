// The transition cover with its spinner, as the boot shows it on its first frame.
#include "../support/ShotWorld.h"

#include "shell/ui/PreloaderView.h"
#include "shell/ui/TransitionController.h"
#include "shell/ui/TransitionView.h"

#include <gtest/gtest.h>

using namespace platform;
using shelltest::ShotWorld;

TEST(TransitionScreenshot, TheCoverFillsTheScreenWithTheSpinnerLitInItsMiddle)
{
    ShotWorld w;
    ASSERT_TRUE(w.ok) << "no headless GL ES 3.0 context";
    TransitionController transition;
    w.root.Add(&transition, 0);
    transition.ShowImmediately().ShowPreloader(true);
    w.Frames(30, 1.0f / 60.0f);
    w.Draw();
    EXPECT_TRUE(w.Save("transition_cover"));

    const Color32 cover{46, 38, 87, 255};
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(5, 5), cover), 6) << "corner";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(400, 880), cover), 6) << "opposite corner";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(207, 448), cover), 6) << "the ring's middle is open";
    // Dots of radius 17 UI units on a ring of 70: 8.5 and 35 pixels at this size; some glow bright.
    const int yellow = ShotWorld::CountNear(207 - 50, 448 - 50, 207 + 50, 448 + 50, Color32{255, 210, 63, 255}, 60);
    EXPECT_GT(yellow, 60) << "the lit dots show";
    const int dimmed = ShotWorld::CountNear(207 - 50, 448 - 50, 207 + 50, 448 + 50, cover, 6);
    EXPECT_GT(dimmed, 4000) << "the rest of the ring's box is the cover";
    w.root.Remove(&transition);
}
