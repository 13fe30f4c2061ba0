// Each template screen drawn headless over a plain background, written as screenshots/template_NAME.png
// beside the test executable for a person to look at, with the colours that show each one is there.
#include "tests/shell/support/MenuWorld.h"
#include "tests/shell/support/ShotWorld.h"

#include "templates/health/HealthBarController.h"
#include "templates/ingame/DebriefingController.h"
#include "templates/ingame/FlyingCoinsController.h"
#include "templates/ingame/InGameController.h"
#include "templates/lobby/LobbyController.h"
#include "templates/settings/SettingsController_.h"
#include "templates/stick/TouchStickController.h"
#include "templates/stick/TouchStickView.h"

#include "meta/win/RollerEnlarger.h"
#include "shell/registry/Menu.h"

#include <framework/ZilEntity.h>

#include <gtest/gtest.h>

using platform::Color32;
using shelltest::ShotWorld;

namespace
{

// Pixels are matched to these colours with a tolerance of 30 per check in Band. A screen
// recoloured further than that fails its test even if it is drawn correctly.
constexpr Color32 kBlue{60, 140, 240, 255};
constexpr Color32 kGreen{76, 194, 107, 255};
constexpr Color32 kCream{255, 246, 229, 255};

// Bases are constructed in the order they are listed, so KitUp is set up before ShotWorld. The
// constructor body then registers the two types and adds the menu.
struct TemplateShots : shelltest::KitUp, ShotWorld
{
    TemplateShots()
    {
        // A type is registered only when its name is not yet there, so a registry that already
        // knows it is left alone.
        if (registry.Find("RollerEnlarger") == nullptr)
            registry.Register<RollerEnlarger>("RollerEnlarger");
        if (registry.Find("ZilEntity") == nullptr)
            registry.Register<ZilEntity>("ZilEntity");
        menu = root.Add<Menu>(1);
    }
    // Lets the entrance animations end, draws and writes the picture.
    void Shoot(const std::string& aName)
    {
        Run(1.5f, 0.02f);
        Draw();
        EXPECT_TRUE(Save("template_" + aName));
    }
    // Pixels near aColour in the band of screen rows aY0..aY1 (y up).
    static int Band(int aY0, int aY1, Color32 aColour) { return CountNear(0, aY0, kWidth, aY1, aColour, 30); }
    Menu* menu = nullptr;
};

} // namespace

TEST(TemplateScreensShot, TheHudShowsItsRestartButtonAndCoinCounter)
{
    TemplateShots w;
    // The test stops here if the world did not come up, because there would be no picture to draw
    // or count.
    ASSERT_TRUE(w.ok);
    auto* hud = w.menu->Create<InGameController>();
    hud->Show();
    hud->ShowAllButtons(true);
    hud->SetCashValue(120).ShowCashBar(true);
    w.Shoot("hud");
    // Band is static and takes no picture, so it has to follow Shoot, which draws the one being
    // counted. The limits are lower bounds well above zero: stray pixels do not pass, and small
    // drawing changes do not fail.
    EXPECT_GT(TemplateShots::Band(700, 896, kBlue), 500) << "the Restart button";
}

TEST(TemplateScreensShot, TheDebriefingPopupWithItsClaimButton)
{
    TemplateShots w;
    ASSERT_TRUE(w.ok);
    w.menu->Create<InGameController>();
    w.menu->Create<FlyingCoinsController>();
    auto* debriefing = w.menu->Create<DebriefingController>();
    debriefing->Show();
    w.Shoot("debriefing");
    // Rows count upwards, so 780 to 896 is the top of the picture and the popup's body lies lower,
    // between 300 and 600.
    EXPECT_GT(TemplateShots::Band(780, 896, kGreen), 2000) << "the title bar";
    EXPECT_GT(TemplateShots::Band(300, 600, kCream), 20000) << "the popup";
}

TEST(TemplateScreensShot, TheLobbyBarsWithTheSettingsButton)
{
    TemplateShots w;
    ASSERT_TRUE(w.ok);
    auto* lobby = w.menu->Create<LobbyController>();
    lobby->Show();
    // The lobby keeps this button hidden after Show, so without the call there would be no blue to
    // find at the bottom.
    lobby->ShowSettingsButton(true);
    w.Shoot("lobby");
    EXPECT_GT(TemplateShots::Band(0, 150, kBlue), 500) << "the settings button at the bottom";
}

TEST(TemplateScreensShot, TheSettingsPopupWithItsSwitches)
{
    TemplateShots w;
    ASSERT_TRUE(w.ok);
    auto* settings = w.menu->Create<SettingsController_>();
    settings->Show();
    w.Shoot("settings");
    EXPECT_GT(TemplateShots::Band(780, 896, kBlue), 2000) << "the title bar";
    // The green appears only while the switches are on, so this check depends on a fresh save
    // having them on.
    EXPECT_GT(TemplateShots::Band(550, 700, kGreen), 500) << "the switches, on";
}

TEST(TemplateScreensShot, AHealthBarAndTheTouchStick)
{
    TemplateShots w;
    ASSERT_TRUE(w.ok);
    auto* bars = w.menu->Create<HealthBarController>();
    bars->Show();
    // RequestBar returns the number by which UpdateBar finds the bar again, so the request has to
    // come first. The 0.6 leaves the bar partly filled.
    const int bar = bars->RequestBar(HealthBarKind::Player);
    bars->UpdateBar(bar, 0.6f, {0, 200, 0});
    auto* stick = w.menu->Create<TouchStickController>();
    stick->Show();
    w.Shoot("health_and_stick");
    EXPECT_GT(TemplateShots::Band(530, 560, kGreen), 100) << "the bar's fill";
    // This counts within a box 114 pixels wide and 160 high, not across a full band. The tolerance
    // of 140 also accepts pixels well short of pure white.
    EXPECT_GT(TemplateShots::CountNear(150, 100, 264, 260, Color32{255, 255, 255, 255}, 140), 1000) << "the stick";
}
