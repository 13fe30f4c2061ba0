// The frame's drawing: OpenGL ES 3.0, on a phone, a desktop or headless.
//
// Initialize opens the window (platform/window: resizable, high-DPI aware, portrait 450 x 800 by default)
// or, headless, an invisible surface through SDL's offscreen driver with Mesa's software GL, so tests and
// CI draw real frames without a display. The window pumps the events and keeps Screen (platform/input)
// at the drawable size through resizes and rotations; the renderer only draws. Without any GL context (Initialize failed or was never called) everything still runs:
// nothing is drawn, screenshots fail with a logged error.
//
// A frame (RenderFrame, run by the engine's Render stage once installed) draws every enabled camera with
// no target texture, in ascending depth, into the screen; per camera: opaque meshes instanced by mesh and
// texture, then sprites, lines, particles and see-through meshes back to front by sorting order; then the
// UI hook draws over everything in screen pixels; then any screenshot due is written; then the buffers
// swap. Renderers are culled per camera by bounds and layer; OnBecameVisible / OnBecameInvisible go to the
// renderer's object after the frame when some camera starts seeing it / no camera sees it any more; frames
// that are not drawn (headless, no device) still cull at the end of the frame for these callbacks, so a
// level plays the same with and without a screen. Apart from them the renderer only reads the scene.
// Main thread only.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform
{

class Engine;
class Camera;
class UiPainter;

struct GraphicsOptions
{
    // Offscreen surface of width x height, no window and no display needed.
    bool headless = false;
    int width = 450;
    int height = 800;
    std::string title = "Game";
    bool vsync = true;
    // The folder holding "resources/" for textures and sprites loaded by path.
    std::filesystem::path contentRoot = "content";
};

struct FrameStats
{
    // Draw calls of the last frame (UI included), triangles drawn, and renderers that passed culling.
    std::uint32_t drawCalls = 0;
    std::uint64_t triangles = 0;
    std::uint32_t visibleRenderers = 0;
    // CPU seconds the renderer itself spent culling, collecting and batching (the GL driver's work apart).
    double buildSeconds = 0.0;
};

// Flat lighting: one directional light and an ambient term, the same for every lit material.
struct Lighting
{
    // Direction the light travels, world space.
    Vector3 direction{0.3f, -1.0f, 0.5f};
    Color light{0.75f, 0.75f, 0.75f, 1.0f};
    Color ambient{0.45f, 0.45f, 0.45f, 1.0f};
};

class Graphics
{
public:
    // False (logged) when no window or context could be made; the game then runs without drawing.
    static bool Initialize(const GraphicsOptions& aOptions);
    // Writes a screenshot still pending (see RequestScreenshot) and closes the window. False when a
    // requested screenshot could not be written since Initialize (each failure is logged).
    static bool Shutdown();
    static bool HasDevice();
    static bool IsHeadless();
    static const std::filesystem::path& ContentRoot();
    static void SetContentRoot(const std::filesystem::path& aRoot);

    // Adds the render module to the engine: the Render stage draws the frame, AfterUpdate steps particles
    // (scaled time), EndOfFrame takes due screenshots in headless runs and culls frames that are not
    // drawn. Install it with or without a device. Once per engine.
    static void Install(Engine& aEngine);

    // Draws one frame now (see above) and presents it.
    static void RenderFrame();
    static const FrameStats& LastFrameStats();
    static Lighting& lighting();

    // Called last in every frame, with screen pixels (origin bottom-left, y up). Empty: no UI. The UI
    // module sets it; the hook must only draw (no scene changes).
    static void SetUiDrawHook(std::function<void(UiPainter&)> aHook);

    // Draws the scene now and writes the screen as a PNG (RGB). False, with a logged error naming the
    // path, when there is no device or the file cannot be written.
    static bool Screenshot(const std::filesystem::path& aPath);
    // Writes a screenshot when frame aFrame (Time::frameCount) has run; a negative frame means the end of
    // the run: the last state, written at Shutdown (so "--frames 120 --screenshot out.png" shows frame 120,
    // as --dump does). One request at a time; a later one replaces it. A request for a frame the run never
    // reached is written at Shutdown too, with a logged warning.
    static void RequestScreenshot(const std::filesystem::path& aPath, std::int64_t aFrame = -1);
    static bool ScreenshotPending();
    // Parses "FILE" or "FILE@FRAME" as app/game's --screenshot takes it and requests it. False (logged)
    // when the frame part is not a whole number >= 0.
    static bool RequestScreenshotFromArgument(const std::string& aArgument);

    // The screen's pixels after the last frame, rows bottom to top (pixel reads in tests).
    static std::vector<Color32> ReadScreenPixels();
    static Color32 ReadScreenPixel(int aX, int aY);

    // Writes pixels (rows bottom to top, aWidth * aHeight) as a PNG, RGB or RGBA, atomically.
    static bool WritePng(const std::filesystem::path& aPath, int aWidth, int aHeight,
                         const std::vector<Color32>& aPixels, bool aAlpha = false);

    // Draws one camera into its target texture (or the screen when it has none) now. Camera::Render.
    static void RenderCamera(Camera& aCamera);
};

} // namespace platform
