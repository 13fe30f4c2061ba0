// How the levels look: each level at its start, and the first level at the moment of the smash, drawn
// headless and written as PNGs into the build folder (build/<preset>/level_shots/); a few pixels are
// read to check the ground, the sky and an egg show.
#include "../support/BootPartners.h"

#include "actors/eggs/Egg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace gameplay_test
{
namespace
{

const std::filesystem::path kShots = std::filesystem::current_path() / "build" / "level_shots";

int Distance(platform::Color32 a, platform::Color32 b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

platform::Color32 PixelAt(const platform::Vector3& aWorld)
{
    const platform::Vector3 s = platform::Camera::main()->WorldToScreenPoint(aWorld);
    return platform::Graphics::ReadScreenPixel(static_cast<int>(s.x), static_cast<int>(s.y));
}

TEST(LevelLook, EveryLevelShowsSkyGroundAndItsEggs)
{
    std::filesystem::create_directories(kShots);
    for (int index = 0; index < 10; ++index)
    {
        const std::string scene = "L_" + std::to_string(index + 1);
        SCOPED_TRACE(scene);
        BootPartners boot(true);
        if (!boot.graphics())
            GTEST_SKIP() << "no headless GL ES context";
        ASSERT_TRUE(boot.StartLevel(scene, index, ""));
        boot.Frames(30);
        platform::Graphics::RenderFrame();
        ASSERT_TRUE(platform::Graphics::Screenshot(kShots / (scene + "_start.png")));
        const platform::Color32 sky = PixelAt({0, 7.5f, 0});
        const platform::Color32 grass = PixelAt({-5.5f, -6.2f, 0});
        EXPECT_GT(Distance(sky, grass), 100) << "the ground stands out from the sky";
        for (Egg* egg : boot.engine().FindObjectsOfType<Egg>())
            EXPECT_GT(Distance(PixelAt(egg->transform().position()), sky), 60) << egg->name() << " shows";
    }
}

TEST(LevelLook, TheFirstLevelAtTheSmashShowsTheLineTheEggAndItsFragments)
{
    BootPartners boot(true);
    if (!boot.graphics())
        GTEST_SKIP() << "no headless GL ES context";
    ASSERT_TRUE(boot.StartLevel("L_1", 0, std::string(GAME_SOURCE_DIR) + "/tests/levels/L_1.input.json"));
    // Until the egg has begun to break, then a few frames for the pieces to fly.
    int frames = 0;
    auto breaking = [&boot] {
        const auto eggs = boot.engine().FindObjectsOfType<Egg>();
        return eggs.empty() || (eggs.front()->EggSmashSystem() && eggs.front()->EggSmashSystem()->HasSmash());
    };
    while (frames < 900 && !breaking())
    {
        boot.Frames(1);
        ++frames;
    }
    boot.Frames(6);
    platform::Graphics::RenderFrame();
    std::filesystem::create_directories(kShots);
    ASSERT_TRUE(platform::Graphics::Screenshot(kShots / "L_1_smash.png"));
    EXPECT_LT(frames, 900) << "the egg never broke";
}

// L_9 stands a stone pedestal before the canyon: the stone shows its blocks and mortar (not one flat
// colour), the sky darkens upwards and the scenery rises above the ground line.
TEST(LevelLook, PropsShowTheirMaterialBeforeTheScenery)
{
    BootPartners boot(true);
    if (!boot.graphics())
        GTEST_SKIP() << "no headless GL ES context";
    ASSERT_TRUE(boot.StartLevel("L_9", 8, ""));
    boot.Frames(30);
    platform::Graphics::RenderFrame();
    int darkest = 255 * 3, lightest = 0;
    for (float y = -5.8f; y < -2.6f; y += 0.05f)
    {
        const platform::Color32 c = PixelAt({2.3f, y, 0});
        darkest = std::min(darkest, c.r + c.g + c.b);
        lightest = std::max(lightest, c.r + c.g + c.b);
    }
    EXPECT_GT(lightest - darkest, 90) << "the pedestal's stone has blocks and mortar";
    const platform::Color32 high = PixelAt({0, 7.5f, 0});
    const platform::Color32 low = PixelAt({0, -2.5f, 0});
    EXPECT_GT(Distance(high, low), 40) << "the sky has depth";
    EXPECT_GT(Distance(PixelAt({-1.0f, -5.8f, 0}), low), 40) << "scenery stands between the ground and the sky";
}

} // namespace
} // namespace gameplay_test
