// The sandbox scene as the game loads it (content, registry, physics), drawn headless and read by pixel.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/SceneManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace platform;

namespace
{

// Each channel may be off by less than 4 of 255 steps, and alpha is ignored. A background channel
// of 0.2 is 51, so 48 to 54 passes.
bool IsBackground(Color32 aPixel, const Color& aBackground)
{
    return std::abs(aPixel.r - aBackground.r * 255.0f) < 4 && std::abs(aPixel.g - aBackground.g * 255.0f) < 4 &&
           std::abs(aPixel.b - aBackground.b * 255.0f) < 4;
}

// A flat-lit face shows its colour scaled by one light factor; check the channels keep their ratios.
void ExpectShadeOf(Color32 aPixel, const Color& aColor, const char* aWhat)
{
    // Green gives the light factor, so aColor.g must not be zero. With a colour of (0.2, 0.8,
    // 0.25) and a green byte of 102, k is 0.4 / 0.8 = 0.5, and red must then lie within 0.03 of
    // 0.1.
    const float k = aPixel.g / 255.0f / aColor.g;
    // Without this lower bound a black pixel would pass both ratio checks, as k would be 0.
    EXPECT_GT(k, 0.3f) << aWhat;
    EXPECT_LT(k, 1.3f) << aWhat;
    EXPECT_NEAR(aPixel.r / 255.0f, aColor.r * k, 0.03f) << aWhat;
    EXPECT_NEAR(aPixel.b / 255.0f, aColor.b * k, 0.03f) << aWhat;
}

} // namespace

TEST(SandboxScene, ScreenshotsShowTheGroundAndAFallingBall)
{
    GraphicsOptions options;
    options.headless = true;
    options.width = 270;
    options.height = 480;
    options.contentRoot = std::filesystem::path(GAME_SOURCE_DIR) / "content";
    ASSERT_TRUE(Graphics::Initialize(options));
    {
        // The inner scope ends before Graphics::Shutdown, so the engine and its scene are
        // destroyed while the device is still up.
        EngineSettings settings;
        Engine engine(settings);
        ComponentRegistry registry;
        RegisterPhysicsComponents(registry);
        RegisterRenderComponents(registry);
        ComponentRegistry::SetCurrent(&registry);
        ContentLibrary library(options.contentRoot, registry);
        ContentLibrary::SetCurrent(&library);
        auto* scenes = engine.AddModule(std::make_unique<SceneManager>(library));
        InstallPhysics(engine);
        Graphics::Install(engine);
        ASSERT_NE(scenes->LoadScene("Sandbox"), nullptr);

        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        GameObject* groundObject = GameObject::Find("Ground");
        GameObject* ballObject = GameObject::Find("Ball");
        ASSERT_NE(groundObject, nullptr);
        ASSERT_NE(ballObject, nullptr);
        auto* ground = groundObject->GetComponent<MeshRenderer>();
        auto* ball = ballObject->GetComponent<MeshRenderer>();
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(ball, nullptr);

        engine.RunFrame(1.0f / 60.0f);
        Graphics::RenderFrame();
        auto pixelAt = [&](const Vector3& aWorld) {
            // The casts below drop the fraction to pick the pixel the point falls in. The pixel
            // comes from the last drawn frame, so RenderFrame must run after objects move and
            // before this is used.
            const Vector3 s = camera->WorldToScreenPoint(aWorld);
            return Graphics::ReadScreenPixel(static_cast<int>(s.x), static_cast<int>(s.y));
        };
        // The ground's front face, halfway across, in the ground's own colour.
        const Bounds g = ground->bounds();
        ExpectShadeOf(pixelAt({g.center.x, g.center.y, g.min().z - 0.01f}), ground->FinalColor(), "ground front");
        ExpectShadeOf(pixelAt({g.center.x, g.max().y, g.center.z}), ground->FinalColor(), "ground top");
        // Rows count up from the bottom, so on a screen 480 high row 478 is just below the top
        // one.
        EXPECT_TRUE(IsBackground(Graphics::ReadScreenPixel(1, 478), camera->backgroundColor));

        const Vector3 start = ball->transform().position();
        const Color32 ballBefore = pixelAt(start);
        EXPECT_GT(ballBefore.r, ballBefore.g + 40) << "the ball is red on screen";

        // Forty steps make two thirds of a second. A free fall at 9.81 units per second squared
        // covers about 2.2 units in that time, more than the 1.5 asked for below.
        engine.RunFrames(40, 1.0f / 60.0f);
        Graphics::RenderFrame();
        const Vector3 now = ball->transform().position();
        EXPECT_LT(now.y, start.y - 1.5f) << "the ball falls";
        const Color32 ballAfter = pixelAt(now);
        EXPECT_GT(ballAfter.r, ballAfter.g + 40) << "the ball is drawn where it fell to";
        EXPECT_TRUE(IsBackground(pixelAt(start), camera->backgroundColor)) << "and no longer where it was";

        const auto path = std::filesystem::temp_directory_path() / "sandbox_scene_test.png";
        EXPECT_TRUE(Graphics::Screenshot(path));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        std::filesystem::remove(path);
        // Locals die in reverse order, library and registry before the engine, so the global
        // pointers are cleared while their targets still exist.
        ContentLibrary::SetCurrent(nullptr);
        ComponentRegistry::SetCurrent(nullptr);
    }
    Graphics::Shutdown();
}
