// ScreenWorld drawn headless through the renderer, for screenshot tests: an offscreen surface of a phone's
// shape at half size (414 x 896 pixels for the 828 x 1792 design), the UI painter, a camera, pixel reads,
// and PNGs written next to the test executable ("screenshots/NAME.png") for a person to look at.
// Link tests/render/PinGlDriver.cpp into the executable (asan keeps Mesa's state reachable through it).
#pragma once

#include "ScreenFixture.h"
#include "tests/support/Screenshots.h"

#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>
#include <platform/ui/UiPainting.h>

#include <cstdlib>
#include <filesystem>

namespace shelltest
{

struct GraphicsUp
{
    static constexpr int kWidth = 414;
    static constexpr int kHeight = 896;
    bool ok = false;
    GraphicsUp()
    {
        platform::GraphicsOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.contentRoot = ScreenWorld::Content();
        ok = platform::Graphics::Initialize(options);
    }
    ~GraphicsUp()
    {
        platform::Graphics::SetUiDrawHook({});
        platform::Graphics::Shutdown();
    }
};

struct ShotWorld : GraphicsUp, ScreenWorld
{
    ShotWorld() : GraphicsUp(), ScreenWorld(Content(), kWidth, kHeight)
    {
        platform::Graphics::Install(*engine);
        platform::InstallUiPainter();
        shots::AddCamera();
    }

    // Renders the next frame and returns.
    void Draw()
    {
        engine->RequestRender();
        Frame(0.0f);
    }

    static std::filesystem::path ShotPath(const std::string& aName) { return shots::ShotPath(aName); }

    // Writes what the last frame showed.
    bool Save(const std::string& aName) { return shots::Save(aName, kWidth, kHeight); }

    // Pixels in screen pixels, y up.
    static platform::Color32 Pixel(int aX, int aY) { return platform::Graphics::ReadScreenPixel(aX, aY); }
    static int Distance(platform::Color32 a, platform::Color32 b) { return shots::Distance(a, b); }
    // How many pixels of the box (x0..x1, y0..y1, y up) lie within aTolerance of aColour.
    static int CountNear(int aX0, int aY0, int aX1, int aY1, platform::Color32 aColour, int aTolerance)
    {
        return shots::CountNear(aX0, aY0, aX1, aY1, aColour, aTolerance, kWidth);
    }
};

} // namespace shelltest
