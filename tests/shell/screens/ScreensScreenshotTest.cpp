// The game-over popup, the rate-us dialog and the leaderboard as a player sees them, drawn headless at
// half the design size; each test writes its PNG next to the test executable (screenshots/).
#include "../support/MenuWorld.h"
#include "../support/ShotWorld.h"

#include "shell/screens/gameover/GameOverController.h"
#include "shell/screens/labels/FlyingLabelsController.h"
#include "shell/screens/leaderboard/LeadboardController.h"
#include "shell/screens/toast/PopupNotifyController.h"
#include "shell/screens/rateus/RateUsController.h"
#include "shell/screens/rateus/RateUsView.h"
#include "shell/screens/rateus/StarButton.h"
#include "shell/ui/UIButtonTrigger.h"

#include <framework/ZilRandom.h>
#include <platform/prefs/PlayerPrefs.h>

#include <gtest/gtest.h>

using namespace platform;
using shelltest::ShotWorld;

namespace
{

struct ShotScreens : shelltest::KitUp, ShotWorld
{
    ShotScreens() { menu = root.Add<Menu>(1); }
    Menu* menu = nullptr;
};

// A colour as the camera's sky shows it through a black dimmer of this alpha.
Color32 Dimmed(float aAlpha)
{
    const float k = 1.0f - aAlpha;
    return Color32{static_cast<std::uint8_t>(0.55f * 255 * k + 0.5f), static_cast<std::uint8_t>(0.8f * 255 * k + 0.5f),
                   static_cast<std::uint8_t>(0.95f * 255 * k + 0.5f), 255};
}

constexpr Color32 kCream{255, 246, 229, 255};
constexpr Color32 kGreen{76, 194, 107, 255};

} // namespace

TEST(ScreensScreenshot, GameOverPopupOverTheDimmedLevel)
{
    ShotScreens w;
    ASSERT_TRUE(w.ok) << "no headless GL ES 3.0 context";
    PlayerPrefs::SetInt("levelIndex", 11);
    GameOverController* gameOver = w.menu->Create<GameOverController>();
    gameOver->Show();
    w.Run(1.0f, 1.0f / 60.0f); // every opening tween has ended; the restart is due at 1.5 s
    w.Draw();
    EXPECT_TRUE(w.Save("game_over"));

    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(10, 300), Dimmed(0.5f)), 8) << "the level dimmed by half";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(207, 860), Color32{226, 87, 76, 255}), 8) << "the top bar";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(57, 448), kCream), 8) << "the popup";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(117, 398), kGreen), 8) << "the Restart button";
    // "level 12" in dark ink in the popup's upper part; "RESTART" in white on the button.
    EXPECT_GT(ShotWorld::CountNear(90, 520, 324, 570, Color32{58, 42, 85, 255}, 60), 150) << "the level text";
    EXPECT_GT(ShotWorld::CountNear(140, 385, 275, 412, Color32{255, 255, 255, 255}, 40), 60) << "the button's caption";
    EXPECT_EQ(w.console.Errors(), 0);
}

TEST(ScreensScreenshot, RateUsDialogWithFourStarsLit)
{
    ShotScreens w;
    ASSERT_TRUE(w.ok) << "no headless GL ES 3.0 context";
    RateUsController* rateUs = w.menu->Create<RateUsController>();
    rateUs->Show();
    w.Run(2.0f, 1.0f / 60.0f);
    rateUs->View()->Star(3)->gameObject().GetComponent<UIButtonTrigger>()->OnClick();
    w.Run(1.0f, 1.0f / 60.0f); // the stars have lit and the maybe-later button has faded in
    w.Draw();
    EXPECT_TRUE(w.Save("rate_us"));

    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(10, 300), Dimmed(0.75f)), 8) << "the dimmer";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(60, 860), Color32{91, 63, 168, 255}), 8) << "the title bar";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(207, 892), Dimmed(0.75f)), 8)
        << "a strip of dimmer above the title bar, so its rounded corners are not cut by the screen's edge";
    const Color32 gold{255, 200, 61, 255};
    for (int x : {95, 151, 207, 263})
        EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(x, 498), gold), 10) << "lit star at x " << x;
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(319, 498), Color32{217, 208, 230, 255}), 10) << "the fifth is out";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(110, 403), kGreen), 8) << "the Rate button";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(130, 328), Color32{179, 163, 211, 255}), 10) << "maybe later";
    EXPECT_GT(ShotWorld::CountNear(80, 550, 334, 590, Color32{58, 42, 85, 255}, 60), 150) << "the question";
    EXPECT_EQ(w.console.Errors(), 0);
}

TEST(ScreensScreenshot, LeaderboardClimbingThroughTheRows)
{
    ShotScreens w;
    ASSERT_TRUE(w.ok) << "no headless GL ES 3.0 context";
    ZilRandom::SetSeed(11);
    LeadboardController* board = w.menu->Create<LeadboardController>();
    board->SetRange(3, 10).Show();
    w.Run(2.0f, 1.0f / 60.0f);
    w.Draw();
    EXPECT_TRUE(w.Save("leaderboard"));

    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(10, 300), Dimmed(0.75f)), 8) << "the dimmer";
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(50, 448), kCream), 8) << "the popup";
    // Rows of the list in lilac and the player's row in gold over them.
    EXPECT_GT(ShotWorld::CountNear(60, 200, 354, 700, Color32{239, 230, 247, 255}, 10), 20000) << "rows";
    EXPECT_GT(ShotWorld::CountNear(60, 200, 354, 700, Color32{255, 213, 107, 255}, 10), 4000) << "the player's row";
    EXPECT_EQ(w.console.Errors(), 0);
}

TEST(ScreensScreenshot, ToastAndFlyingLabelsOverALevel)
{
    ShotScreens w;
    ASSERT_TRUE(w.ok) << "no headless GL ES 3.0 context";
    PopupNotifyController* toast = w.menu->Create<PopupNotifyController>();
    FlyingLabelsController* labels = w.menu->Create<FlyingLabelsController>();
    toast->SetDescription("Tap on a star to rate us :)").Show();
    labels->SpawnLabel(5, Vector3(-2, 3, 0), LabelKind::Coin);
    labels->SpawnLabel("Oops!", Vector3(2, -3, 0));
    w.Run(1.0f, 1.0f / 60.0f);
    w.Draw();
    EXPECT_TRUE(w.Save("toast_and_labels"));

    // The toast's dark backing near the middle of the screen, with white text on it.
    const Color32 backing{58, 42, 85, 255};
    EXPECT_GT(ShotWorld::CountNear(60, 400, 354, 470, backing, 12), 6000) << "the toast";
    EXPECT_GT(ShotWorld::CountNear(60, 400, 354, 470, Color32{255, 255, 255, 255}, 60), 150) << "its text";
    EXPECT_GT(ShotWorld::CountNear(0, 448, 207, 896, Color32{224, 120, 0, 255}, 60), 60) << "the coin label";
    EXPECT_EQ(w.console.Errors(), 0);
}
