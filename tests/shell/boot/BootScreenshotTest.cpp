// What the player sees while the boot waits: the cover with its spinner, and the boot's own message when
// the kit does not come. PNGs go to screenshots/ beside the test executable.
#include "tests/shell/support/BootWorld.h"
#include "tests/shell/support/ShotWorld.h"

#include <platform/render/Graphics.h>
#include <platform/ui/UiPainting.h>

using namespace shelltest;

namespace
{

struct BootShot
{
    explicit BootShot(bool aKitReady) : world(store.get(), Options(aKitReady))
    {
        platform::Graphics::Install(*world.engine);
        platform::InstallUiPainter();
    }
    static BootOptions Options(bool aKitReady)
    {
        BootOptions options;
        options.kitReady = aKitReady;
        options.screenWidth = GraphicsUp::kWidth;
        options.screenHeight = GraphicsUp::kHeight;
        return options;
    }
    static bool Save(const std::string& aName)
    {
        return shots::Save(aName, GraphicsUp::kWidth, GraphicsUp::kHeight);
    }
    void Draw()
    {
        world.engine->RequestRender();
        world.Frame(0.0f);
    }

    GraphicsUp graphics;
    std::unique_ptr<platform::PreferenceStore> store = platform::PreferenceStore::CreateInMemory();
    BootWorld world;
};

const platform::Color32 kCover{46, 38, 87, 255};
const platform::Color32 kYellow{255, 210, 63, 255};

} // namespace

TEST(BootScreenshot, TheFirstFramesShowTheCoverWithItsSpinner)
{
    BootShot shot(true);
    ASSERT_TRUE(shot.graphics.ok) << "no headless GL ES 3.0 context";
    shot.world.Create();
    shot.world.Run(0.5f);
    shot.Draw();
    EXPECT_TRUE(BootShot::Save("boot_cover_spinner"));
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(5, 5), kCover), 6);
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(408, 890), kCover), 6);
    EXPECT_GT(ShotWorld::CountNear(157, 398, 257, 498, kYellow, 60), 60) << "the spinner's lit dots";
}

TEST(BootScreenshot, AKitThatDoesNotComeIsToldOnTheCover)
{
    BootShot shot(false);
    ASSERT_TRUE(shot.graphics.ok) << "no headless GL ES 3.0 context";
    shot.world.Create();
    shot.world.Run(Game::KitWaitErrorSeconds + 1.5f, 0.1f);
    shot.Draw();
    EXPECT_TRUE(BootShot::Save("boot_cover_kit_late"));
    EXPECT_LE(ShotWorld::Distance(ShotWorld::Pixel(5, 5), platform::Color32{46, 38, 87, 255}), 12);
    // The message's letters in the middle band; no spinner dots above them.
    EXPECT_GT(ShotWorld::CountNear(20, 380, 394, 516, kYellow, 90), 150) << "the message shows";
}
