// A multi-stage level played by its solution: at each stage, once the camera has come to rest there, the
// view is on that stage (the camera at its height, the stage's egg on screen) and the PNG is written into
// the build folder (build/level_shots/Stages_2_stage_N.png).
#include "../support/BootPartners.h"

#include "actors/eggs/Egg.h"
#include "gameplay/locations/LocationController.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/input/Screen.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace gameplay_test
{
namespace
{

const std::filesystem::path kShots = std::filesystem::current_path() / "build" / "level_shots";
constexpr float kStageHeight = 16.0f;

TEST(StagesLook, EachStageIsInViewWhileItIsPlayed)
{
    BootPartners boot(true);
    if (!boot.graphics())
        GTEST_SKIP() << "no headless GL ES context";
    ASSERT_TRUE(boot.StartLevel("Stages_2", 11, std::string(GAME_SOURCE_DIR) + "/tests/levels/Stages_2.input.json"));
    std::filesystem::create_directories(kShots);
    int shot = -1;
    for (int frame = 0; frame < 1500 && shot < 2; ++frame)
    {
        boot.Frames(1);
        LocationController* row = ManagerControllers::GetController<LocationController>();
        platform::Camera* camera = platform::Camera::main();
        if (!row || !camera || row->IndCurLocation <= shot)
            continue;
        // The stage counts as shown once the camera rests at its height (the move ends before the advance).
        const float y = camera->transform().position().y;
        if (std::fabs(y - kStageHeight * row->IndCurLocation) > 0.01f)
            continue;
        shot = row->IndCurLocation;
        SCOPED_TRACE(shot);
        boot.Frames(2);
        platform::Graphics::RenderFrame();
        ASSERT_TRUE(platform::Graphics::Screenshot(kShots / ("Stages_2_stage_" + std::to_string(shot + 1) + ".png")));
        int eggsInView = 0;
        for (Egg* egg : boot.engine().FindObjectsOfType<Egg>())
        {
            const platform::Vector3 s = camera->WorldToScreenPoint(egg->transform().position());
            eggsInView += s.x >= 0 && s.y >= 0 && s.x < platform::Screen::width() && s.y < platform::Screen::height();
        }
        EXPECT_EQ(eggsInView, 1) << "the stage's own egg, and only it, is on screen";
    }
    EXPECT_EQ(shot, 2) << "all three stages were reached";
}

} // namespace
} // namespace gameplay_test
