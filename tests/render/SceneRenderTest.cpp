/*
 * Builds small scenes on RenderFixture, draws them headless and judges them by pixels read back,
 * frame statistics, log lines and PNG files. The usual path is to place a camera and meshes, step
 * _engine, draw, and then compare the screen with what WorldToScreenPoint or a known colour
 * predicts. Screen rows count up from the bottom, so a falling object moves to a smaller y.
 * Stepping and drawing are separate here: the tests call RenderFrame themselves before they read
 * the screen. Some tests also shut the device down, because a screenshot still waiting for the end
 * of the run is settled in Graphics::Shutdown.
 */
#include "RenderFixture.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Font.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/UiPainter.h"

#include <SDL2/SDL.h>

#include <fstream>

using namespace render_test;

namespace
{

// Mean screen position of the pixels close to aColor; (-1, -1) when there are none.
Vector2 Centroid(const std::vector<Color32>& aPixels, int aWidth, Color32 aColor, int aTolerance)
{
    double sx = 0.0;
    double sy = 0.0;
    int n = 0;
    for (std::size_t i = 0; i < aPixels.size(); ++i)
    {
        if (ColorDistance(aPixels[i], aColor) <= aTolerance)
        {
            // The pixels lie row by row, so the index gives both coordinates: with a width of 100,
            // index 250 is column 50 of row 2.
            sx += static_cast<double>(i % static_cast<std::size_t>(aWidth));
            sy += static_cast<double>(i / static_cast<std::size_t>(aWidth));
            ++n;
        }
    }
    // The guard avoids a division by zero. A real mean is never negative, so callers detect a
    // missing colour by testing x against 0.
    return n == 0 ? Vector2(-1, -1) : Vector2(sx / n, sy / n);
}

bool IsGreenish(Color32 c)
{
    // A margin instead of an exact colour, because light scales the face by an unknown factor. At
    // half brightness (0.2, 0.8, 0.25) is about (26, 102, 32), which still leads by more than 40.
    return c.g > c.r + 40 && c.g > c.b + 40;
}

struct PngSize
{
    // False by default, so an empty PngSize stands for a file that could not be read as PNG.
    bool ok = false;
    int width = 0;
    int height = 0;
};

// Reads the size straight from the file's bytes, so the check does not depend on the engine's own
// PNG loader. Only the first four signature bytes are compared.
PngSize ReadPngSize(const std::filesystem::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof(header));
    // A missing file or one shorter than 24 bytes leaves the stream in a failed state, so it is
    // refused here before the header is used.
    if (!in || header[0] != 0x89 || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
    {
        return {};
    }
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 14 give 256 + 14 = 270.
    // The width starts at byte 16, after the 8-byte signature and the header chunk's length and
    // type, and the height follows at 20.
    auto be = [&](int o) { return (header[o] << 24) | (header[o + 1] << 16) | (header[o + 2] << 8) | header[o + 3]; };
    return {true, be(16), be(20)};
}

// The sandbox: a green ground slab, a red ball above it that falls, a camera in front.
struct Sandbox
{
    Camera* camera;
    MeshRenderer* ground;
    MeshRenderer* ball;
};

} // namespace

class SceneRender : public RenderFixture
{
protected:
    Sandbox BuildSandbox()
    {
        Sandbox s;
        s.camera = &AddCamera({0, 0, -10});
        // The slab is 1 high and 4 deep around (0, -3.5, 0), so its top is at y = -3 and its front
        // face at z = -2, the depth at which the first test samples it. Changing these numbers
        // means changing that sample point too.
        s.ground = &AddMesh(PrimitiveType::Cube, {0, -3.5f, 0}, {20, 1, 4}, {0.2f, 0.8f, 0.25f, 1}, "Ground");
        s.ball = &AddMesh(PrimitiveType::Sphere, {0, 2, 0}, {1.5f, 1.5f, 1.5f}, {1, 0, 0, 1}, "Ball");
        // Unlit so its pixels read back exactly as its colour.
        s.ball->material().unlit = true;
        // The fall comes from this component, so the scene needs no physics set up.
        s.ball->gameObject().AddComponent<Faller>();
        return s;
    }
};

TEST_F(SceneRender, SandboxShowsGroundAndAFallingBody)
{
    Sandbox s = BuildSandbox();
    _engine->RunFrame(0.02f);
    Graphics::RenderFrame();

    // The ground's front face shows the ground's colour (lit), the sky the camera's background.
    const Color32 ground = PixelAt(*s.camera, {0.0f, -3.5f, -2.0f});
    // The casts make a failure print numbers; 8-bit channels would be streamed as characters.
    EXPECT_TRUE(IsGreenish(ground)) << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
    EXPECT_LE(ColorDistance(Graphics::ReadScreenPixel(2, kHeight - 3), kBackground32), 3);

    const Color32 red{255, 0, 0, 255};
    const Vector2 before = Centroid(Graphics::ReadScreenPixels(), kWidth, red, 30);
    ASSERT_GE(before.x, 0.0f) << "the ball is not on screen";
    const Vector3 expectedBefore = s.camera->WorldToScreenPoint(s.ball->transform().position());
    EXPECT_NEAR(before.x, expectedBefore.x, 2.0f);
    EXPECT_NEAR(before.y, expectedBefore.y, 2.0f);

    _engine->RunFrames(15, 0.02f);
    Graphics::RenderFrame();
    const Vector2 after = Centroid(Graphics::ReadScreenPixels(), kWidth, red, 30);
    ASSERT_GE(after.x, 0.0f);
    // The 5 pixels asked for exceed the 2 pixel tolerance of the position checks, so a ball still
    // drawn at its old place cannot pass.
    EXPECT_LT(after.y, before.y - 5.0f) << "the ball fell on screen";
    const Vector3 expectedAfter = s.camera->WorldToScreenPoint(s.ball->transform().position());
    EXPECT_NEAR(after.y, expectedAfter.y, 2.0f);

    const auto path = _dir / "sandbox.png";
    ASSERT_TRUE(Graphics::Screenshot(path));
    const PngSize size = ReadPngSize(path);
    EXPECT_TRUE(size.ok);
    EXPECT_EQ(size.width, kWidth);
    EXPECT_EQ(size.height, kHeight);
}

TEST_F(SceneRender, RequestedScreenshotWaitsForItsFrame)
{
    BuildSandbox();
    const auto path = _dir / "at3.png";
    ASSERT_TRUE(Graphics::RequestScreenshotFromArgument(path.string() + "@3"));
    // No RenderFrame call in this test: stepping the engine must be enough to have the picture
    // drawn and written, on the third frame and not before.
    _engine->RunFrames(2, 0.02f);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(Graphics::ScreenshotPending());
    _engine->RunFrame(0.02f);
    EXPECT_TRUE(std::filesystem::exists(path)) << "a headless engine still writes it";
    EXPECT_FALSE(Graphics::ScreenshotPending());
    EXPECT_TRUE(ReadPngSize(path).ok);
}

TEST_F(SceneRender, ScreenshotWithoutAFrameShowsTheLastFrameTheRightWayUp)
{
    Sandbox s = BuildSandbox();
    const auto path = _dir / "end.png";
    ASSERT_TRUE(Graphics::RequestScreenshotFromArgument(path.string()));
    _engine->RunFrames(20, 0.02f);
    EXPECT_FALSE(std::filesystem::exists(path)) << "written at the end of the run, not at its start";
    Graphics::RenderFrame();
    // The copy has to be taken before Shutdown, since ReadScreenPixels returns nothing once the
    // device is gone.
    const std::vector<Color32> screen = Graphics::ReadScreenPixels();
    const Vector3 ball = s.camera->WorldToScreenPoint(s.ball->transform().position());
    Graphics::Shutdown();
    ASSERT_TRUE(std::filesystem::exists(path));

    // The file holds the screen as it was: same pixels, rows in the same order (a flipped file would put
    // the ground above the sky).
    const auto png = Texture2D::LoadFile(path);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), kWidth);
    ASSERT_EQ(png->height(), kHeight);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            // The comparison adds 0 or 1, so a wrong picture gives one failure with a count
            // instead of one per pixel.
            differing += ColorDistance(png->GetPixel(x, y), screen[static_cast<std::size_t>(y * kWidth + x)]) > 3;
        }
    }
    EXPECT_EQ(differing, 0);
    const Color32 atBall = png->GetPixel(static_cast<int>(ball.x), static_cast<int>(ball.y));
    EXPECT_LE(ColorDistance(atBall, Color32{255, 0, 0, 255}), 30) << "the ball where it fell to";
    EXPECT_EQ(png->GetPixel(0, 0).a, 255) << "written without alpha";
}

TEST_F(SceneRender, ScreenshotArgumentsAreChecked)
{
    LogCapture log;
    // In turn: no frame number, not a number, a negative one, no file name, and text after the
    // number.
    for (const char* bad : {"out.png@", "out.png@x", "out.png@-2", "@4", "out.png@3x"})
    {
        EXPECT_FALSE(Graphics::RequestScreenshotFromArgument(bad)) << bad;
    }
    EXPECT_TRUE(log.Contains("FILE@FRAME", LogLevel::Error));
    EXPECT_FALSE(Graphics::ScreenshotPending());
    EXPECT_TRUE(Graphics::RequestScreenshotFromArgument((_dir / "next.png").string()));
    EXPECT_TRUE(Graphics::ScreenshotPending());
}

TEST_F(SceneRender, ScreenshotToAnUnwritablePathFailsAndSaysWhere)
{
    BuildSandbox();
    LogCapture log;
    // The temporary stream closes at the end of the statement, so the file is there before a path
    // through it is tried.
    std::ofstream(_dir / "file") << "x";
    const auto blocked = _dir / "file" / "shot.png"; // a file where a folder should be
    EXPECT_FALSE(Graphics::Screenshot(blocked));
    EXPECT_TRUE(log.Contains(blocked.string(), LogLevel::Error));
    // Asked for by frame or for the end of the run, the failure also reaches Shutdown's answer.
    for (std::int64_t frame : {std::int64_t{1}, std::int64_t{-1}})
    {
        // Each round ends in Shutdown, so the next one needs a device of its own. Frame 1 fails
        // during the run, while -1 means the end of the run and fails inside Shutdown itself.
        ASSERT_TRUE(Graphics::Initialize({.headless = true, .width = kWidth, .height = kHeight}));
        Graphics::RequestScreenshot(blocked, frame);
        _engine->RunFrames(2, 0.02f);
        EXPECT_FALSE(Graphics::Shutdown()) << frame;
    }
    // A good screenshot after the failed ones shows that an earlier failure does not carry over
    // into a new Initialize.
    ASSERT_TRUE(Graphics::Initialize({.headless = true, .width = kWidth, .height = kHeight}));
    Graphics::RequestScreenshot(_dir / "fine.png", 1);
    _engine->RunFrames(2, 0.02f);
    EXPECT_TRUE(Graphics::Shutdown());
    EXPECT_TRUE(std::filesystem::exists(_dir / "fine.png"));
}

TEST_F(SceneRender, ThousandMeshesOfFiveKindsBatchIntoFewDrawCalls)
{
    AddCamera({0, 0, -40});
    const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                   PrimitiveType::Cylinder, PrimitiveType::Egg};
    for (int i = 0; i < 1000; ++i)
    {
        // Forty columns by 25 rows, half a unit apart: i = 999 is column 39, row 24, at (9.5, 6).
        // The whole grid has to fit the view, as the test expects all 1000 to be visible.
        const float x = (static_cast<float>(i % 40) - 20.0f) * 0.5f;
        const float y = (static_cast<float>(i / 40) - 12.0f) * 0.5f;
        // Colours differ per object: they travel with the instance and must not split batches.
        AddMesh(kinds[i % 5], {x, y, 0}, {0.3f, 0.3f, 0.3f}, {0.2f + 0.0008f * i, 0.5f, 0.3f, 1});
    }
    Graphics::RenderFrame();
    const FrameStats& stats = Graphics::LastFrameStats();
    EXPECT_EQ(stats.visibleRenderers, 1000u);
    // Neighbours differ in kind because of i % 5, so one call per kind is only reached if the 200
    // meshes of each kind are gathered first, whatever order they were added in.
    EXPECT_EQ(stats.drawCalls, 5u);
    // A cube has 12 triangles, so 12000 is what cubes alone would give; the rounder shapes must
    // push the sum above it.
    EXPECT_GT(stats.triangles, 1000u * 12u);
}

TEST_F(SceneRender, CameraRendersIntoATextureAndPng)
{
    Camera& camera = AddCamera();
    AddMesh(PrimitiveType::Cube, {0, 0, 0}, {2, 2, 2}, {1, 1, 0, 1}).material().unlit = true;
    RenderTexture target(64, 80, 24);
    camera.targetTexture = &target;
    camera.Render();
    const std::vector<Color32> pixels = target.ReadPixels();
    ASSERT_EQ(pixels.size(), 64u * 80u);
    // Row 40, column 32 is the middle of the 64 by 80 picture, where the cube is; index 0 is a
    // corner it does not reach.
    EXPECT_LE(ColorDistance(pixels[40 * 64 + 32], Color32{255, 255, 0, 255}), 3);
    EXPECT_LE(ColorDistance(pixels[0], kBackground32), 3);
    // The target texture's aspect is the camera's, not the screen's.
    EXPECT_NEAR(camera.aspect(), 64.0f / 80.0f, 1e-6f);
    const auto path = _dir / "level.png";
    ASSERT_TRUE(Graphics::WritePng(path, 64, 80, pixels));
    const PngSize size = ReadPngSize(path);
    EXPECT_EQ(size.width, 64);
    EXPECT_EQ(size.height, 80);
    // The camera keeps a plain pointer to the local target, so it is cleared before the target is
    // destroyed.
    camera.targetTexture = nullptr;
}

TEST_F(SceneRender, UiHookDrawsOverTheScene)
{
    Camera& camera = AddCamera();
    AddMesh(PrimitiveType::Cube, {0, 0, 0}, {4, 4, 4}, {1, 0, 0, 1}).material().unlit = true;
    auto font = Font::Default(24);
    ASSERT_TRUE(font);
    int calls = 0;
    Graphics::SetUiDrawHook([&](UiPainter& aPainter) {
        ++calls;
        EXPECT_EQ(aPainter.width(), kWidth);
        aPainter.DrawRect(Rect(80, 150, 20, 20), Color(1, 1, 1, 1));
        // The clip is 10 by 10 and the rectangle drawn under it 50 by 50. Pixel (5, 5) must
        // therefore turn green, while (20, 20), inside the rectangle but outside the clip, keeps
        // the background.
        aPainter.PushClip(Rect(0, 0, 10, 10));
        aPainter.DrawRect(Rect(0, 0, 50, 50), Color(0, 1, 0, 1)); // clipped to the corner
        aPainter.PopClip();
        aPainter.DrawText("Egg", *font, {10, 300}, Color(1, 1, 1, 1));
    });
    Graphics::RenderFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Graphics::ReadScreenPixel(90, 160), (Color32{255, 255, 255, 255}));
    EXPECT_LE(ColorDistance(Graphics::ReadScreenPixel(5, 5), Color32{0, 255, 0, 255}), 3);
    EXPECT_LE(ColorDistance(Graphics::ReadScreenPixel(20, 20), kBackground32), 3);
    // The text left some bright pixels in its box.
    int bright = 0;
    const std::vector<Color32> pixels = Graphics::ReadScreenPixels();
    // The text hangs down from its position at y = 300, so its box is the 30 rows below that.
    for (int y = 270; y < 300; ++y)
    {
        for (int x = 10; x < 60; ++x)
        {
            bright += pixels[static_cast<std::size_t>(y * kWidth + x)].r > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 20);
    const Vector2 size = font->Measure("Egg");
    EXPECT_GT(size.x, 20.0f);
    EXPECT_GT(size.y, 20.0f);
    (void)camera;
}

TEST_F(SceneRender, CamerasDrawInAscendingDepth)
{
    // Made in the opposite order of their depths; the deepest clears last and so fills the screen.
    Camera& top = AddCamera();
    top.depth = 2;
    top.backgroundColor = Color(1, 0, 0, 1);
    Camera& bottom = AddCamera();
    bottom.depth = -1;
    bottom.backgroundColor = Color(0, 1, 0, 1);
    Camera& middle = AddCamera();
    middle.depth = 0;
    Graphics::RenderFrame();
    // Without meshes the centre shows whichever camera cleared last. Red proves the sorting: in
    // the order of creation the middle camera would be last and show the default background.
    EXPECT_LE(ColorDistance(Graphics::ReadScreenPixel(kWidth / 2, kHeight / 2), Color32{255, 0, 0, 255}), 3);
    // A camera over another keeps what is drawn below where it only clears the depth.
    top.clearFlags = CameraClearFlags::Depth;
    Graphics::RenderFrame();
    // With top no longer clearing colour, the middle camera's background remains. Green here would
    // mean that bottom was drawn after it.
    EXPECT_LE(ColorDistance(Graphics::ReadScreenPixel(kWidth / 2, kHeight / 2), kBackground32), 3);
    (void)bottom;
    (void)middle;
}

TEST_F(SceneRender, WindowResizesReachTheScreenSizeAndTheNextFrame)
{
    Camera& camera = AddCamera();
    Input::Install(*_engine);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // A rotation to landscape, as the window system reports it.
    SDL_SetWindowSize(window, kHeight, kWidth);
    // The new size is only checked after a frame has run, since that is when the engine takes in
    // the window's change.
    _engine->RunFrame(0.02f);
    EXPECT_EQ(Screen::width(), kHeight);
    EXPECT_EQ(Screen::height(), kWidth);
    EXPECT_NEAR(camera.aspect(), static_cast<float>(kHeight) / kWidth, 1e-5f);
    Graphics::RenderFrame();
    // The pixel count is the same in portrait and landscape, so it cannot prove the rotation. The
    // corner read next can, as its column exists only on the wider screen.
    EXPECT_EQ(Graphics::ReadScreenPixels().size(), static_cast<std::size_t>(kWidth * kHeight));
    EXPECT_LE(ColorDistance(Graphics::ReadScreenPixel(kHeight - 2, kWidth - 2), kBackground32), 3)
        << "the far corner of the wider screen is drawn";
    SDL_SetWindowSize(window, kWidth, kHeight);
    _engine->RunFrame(0.02f);
    EXPECT_EQ(Screen::width(), kWidth);
}

TEST_F(SceneRender, WithoutADeviceNothingIsDrawnAndScreenshotsFail)
{
    Graphics::Shutdown();
    LogCapture log;
    // Building and stepping a scene must work without a device; only drawing and reading back have
    // nothing to give.
    BuildSandbox();
    _engine->RunFrame(0.02f);
    Graphics::RenderFrame();
    EXPECT_FALSE(Graphics::Screenshot(_dir / "none.png"));
    EXPECT_TRUE(log.Contains("no graphics device", LogLevel::Error));
    EXPECT_TRUE(Graphics::ReadScreenPixels().empty());
    // A picture asked for the end of the run is not silently dropped either.
    Graphics::RequestScreenshot(_dir / "end.png");
    EXPECT_FALSE(Graphics::Shutdown());
    EXPECT_TRUE(log.Contains((_dir / "end.png").string(), LogLevel::Error));
    // The failed request is dropped as well as reported, so it does not stay pending after
    // Shutdown.
    EXPECT_FALSE(Graphics::ScreenshotPending());
}
