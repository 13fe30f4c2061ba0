// How the hazards look in their levels: the first bomb level at its blast and the first bee level with the
// swarm on its way, drawn headless and written as PNGs into build/<preset>/level_shots/; a few pixels are
// read to check the fireball and the bees show.
#include "../support/BootPartners.h"

#include "actors/hazards/Bee.h"
#include "actors/hazards/BeeController.h"
#include "actors/hazards/BombSmash.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace gameplay_test
{
namespace
{

const std::filesystem::path kShots = std::filesystem::current_path() / "build" / "level_shots";

platform::Color32 PixelAt(const platform::Vector3& aWorld)
{
    const platform::Vector3 s = platform::Camera::main()->WorldToScreenPoint(aWorld);
    return platform::Graphics::ReadScreenPixel(static_cast<int>(s.x), static_cast<int>(s.y));
}

int MainIndexOf(const std::string& aScene)
{
    std::ifstream file(std::filesystem::path(GAME_SOURCE_DIR) / "tests" / "levels" / "levels.json");
    const auto lists = nlohmann::json::parse(file, nullptr, false);
    if (!lists.is_object() || !lists.contains("main"))
        return 0;
    const auto& main = lists["main"];
    for (size_t i = 0; i < main.size(); ++i)
        if (main[i] == aScene)
            return static_cast<int>(i);
    return 0;
}

std::string InputOf(const std::string& aScene)
{
    return std::string(GAME_SOURCE_DIR) + "/tests/levels/" + aScene + ".input.json";
}

TEST(HazardLook, TheFirstBombLevelAtItsBlastShowsTheFireball)
{
    BootPartners boot(true);
    if (!boot.graphics())
        GTEST_SKIP() << "no headless GL ES context";
    ASSERT_TRUE(boot.StartLevel("Bomb_1", MainIndexOf("Bomb_1"), InputOf("Bomb_1")));
    boot.Frames(2);
    auto bombs = boot.engine().FindObjectsOfType<BombSmash>();
    ASSERT_EQ(bombs.size(), 1u);
    platform::Ref<BombSmash> bomb(bombs.front());
    const platform::Vector3 at = bomb->transform().position();
    int frames = 0;
    bool burned = false;
    while (frames < 1200 && bomb && !(burned && !bomb->IsBurning()))
    {
        burned = burned || bomb->IsBurning();
        boot.Frames(1);
        ++frames;
    }
    EXPECT_TRUE(burned) << "the line lit the fuse";
    boot.Frames(5);
    platform::Graphics::RenderFrame();
    std::filesystem::create_directories(kShots);
    ASSERT_TRUE(platform::Graphics::Screenshot(kShots / "Bomb_1_blast.png"));
    // Fire round the bomb (smoke in its middle): warm pixels, red well above blue, on a grid over it.
    int warm = 0;
    for (int i = -5; i <= 5; ++i)
        for (int j = 0; j <= 5; ++j)
        {
            const platform::Color32 c = PixelAt(at + platform::Vector3(0.3f * float(i), 0.3f * float(j), 0.0f));
            warm += c.r > c.b + 60 ? 1 : 0;
        }
    EXPECT_GE(warm, 5) << "the fireball shows";
}

TEST(HazardLook, TheFirstBeeLevelShowsTheSwarmOnItsWay)
{
    BootPartners boot(true);
    if (!boot.graphics())
        GTEST_SKIP() << "no headless GL ES context";
    ASSERT_TRUE(boot.StartLevel("Bee_1", MainIndexOf("Bee_1"), InputOf("Bee_1")));
    boot.Frames(2);
    BeeController* controller = boot.engine().FindObjectOfType<BeeController>();
    ASSERT_NE(controller, nullptr);
    int frames = 0;
    while (frames < 1200 && controller->ListAllBees().empty())
    {
        boot.Frames(1);
        ++frames;
    }
    ASSERT_FALSE(controller->ListAllBees().empty()) << "the knock released the bees";
    boot.Frames(40);
    platform::Graphics::RenderFrame();
    std::filesystem::create_directories(kShots);
    ASSERT_TRUE(platform::Graphics::Screenshot(kShots / "Bee_1_swarm.png"));
    // A bee is yellow with black stripes: its centre shows one or the other.
    int shown = 0, bees = 0;
    for (const platform::Ref<Bee>& bee : controller->ListAllBees())
    {
        if (!bee)
            continue;
        ++bees;
        const platform::Color32 c = PixelAt(bee->transform().position());
        const bool yellow = c.r > 150 && c.g > 100 && c.b < 110;
        const bool dark = c.r + c.g + c.b < 200;
        shown += yellow || dark ? 1 : 0;
    }
    EXPECT_GT(bees, 0);
    EXPECT_GE(shown * 2, bees) << "most bees show as bees";
}

} // namespace
} // namespace gameplay_test
