// The meta-game's screens drawn headless at half a phone's size over the win screen's world: a GL ES
// context on the game's content, the UI painter, and a main camera over a sky-blue backdrop (the level
// behind a screen). PNGs go to screenshots/*.png beside the test executable for a person to look at; the
// pixel reads (shots::CountNear) catch a screen that draws wrong.
#pragma once

#include "Screenshots.h"
#include "WinScreenFixture.h"

#include "shell/timing/PauseStack.h"

#include <platform/core/Time.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>
#include <platform/ui/UiPainting.h>

#include <filesystem>
#include <string>

namespace metatest
{

using shots::kHeight;
using shots::kWidth;

class ShotTest : public WinScreenTest
{
protected:
    void SetUp() override
    {
        platform::GraphicsOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.contentRoot = std::filesystem::path(GAME_SOURCE_DIR) / "content";
        ASSERT_TRUE(platform::Graphics::Initialize(options)) << "no headless GL ES 3.0 context";
        WinScreenTest::SetUp();
        platform::Graphics::Install(*engine);
        platform::InstallUiPainter();
        shots::AddCamera();
    }

    void TearDown() override
    {
        platform::Graphics::SetUiDrawHook({});
        platform::Time::SetTimeScale(1.0f);
        WinScreenTest::TearDown();
        platform::Graphics::Shutdown();
    }

    // aFrames frames, each drawn.
    void Draw(int aFrames = 1)
    {
        for (int i = 0; i < aFrames; ++i)
        {
            engine->RequestRender();
            engine->RunFrame(1.0f / 60.0f);
        }
    }

    static std::filesystem::path ShotPath(const std::string& aName) { return shots::ShotPath(aName); }
    void Save(const std::string& aName) { EXPECT_TRUE(shots::Save(aName)); }
    static int Distance(platform::Color32 a, platform::Color32 b) { return shots::Distance(a, b); }
    static int CountNear(int aX0, int aY0, int aX1, int aY1, platform::Color32 aColour, int aTolerance)
    {
        return shots::CountNear(aX0, aY0, aX1, aY1, aColour, aTolerance);
    }
};

} // namespace metatest
