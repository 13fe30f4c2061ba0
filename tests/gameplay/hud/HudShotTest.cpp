// How the HUD looks over a level, drawn headless at half a phone's size and written as PNGs next to the
// test executable (screenshots/*.png): the level arrangement with the buttons, the hint badge, the lines
// counter and the drawn-length meter after a line; the paid-ink bar; the ran-out-of-ink dialog. A few
// pixel reads catch a screen that draws wrong.
#include "../support/HudFixture.h"
#include "tests/support/Screenshots.h"

#include "gameplay/hud/LinesCount.h"
#include "gameplay/tutorial/TutorialController.h"

#include <platform/render/Graphics.h>
#include <platform/render/MeshRenderer.h>
#include <platform/ui/UiPainting.h>

#include <cstdlib>
#include <filesystem>

using namespace gameplay_test;

namespace
{

constexpr int kWidth = 414;
constexpr int kHeight = 896;

class HudShot : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        platform::GraphicsOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.contentRoot = std::filesystem::path(GAME_SOURCE_DIR) / "content";
        _graphics = platform::Graphics::Initialize(options);
        if (!_graphics)
            GTEST_SKIP() << "no headless GL ES 3.0 context";
        platform::Graphics::Install(engine());
        platform::InstallUiPainter();
    }

    void TearDown() override
    {
        if (_graphics)
            platform::Graphics::SetUiDrawHook({});
        HudFixture::TearDown();
        if (_graphics)
            platform::Graphics::Shutdown();
    }

    // A small level behind the HUD: sky, grass and an egg.
    void Level(platform::GameObject& aStage)
    {
        platform::GameObject* grass = platform::GameObject::Create("Ground", &aStage.transform());
        grass->transform().SetPosition({0, -6.75f, 0});
        grass->transform().SetLocalScale({12, 1.5f, 1.2f});
        grass->AddComponent<platform::BoxCollider>()->SetSize({1, 1, 1});
        auto* mesh = grass->AddComponent<platform::MeshRenderer>();
        mesh->color = platform::Color(0.36f, 0.66f, 0.31f, 1.0f);
        platform::GameObject* egg = platform::Instantiate(library().LoadTemplate("templates/actors/eggs/Egg"),
                                                          &aStage.transform());
        if (egg)
            egg->transform().SetPosition({0, -5.5f, 0});
    }

    void Draw(int aFrames = 6)
    {
        for (int i = 0; i < aFrames; ++i)
        {
            engine().RequestRender();
            engine().RunFrame(kDelta);
        }
    }


    void Save(const std::string& aName) { EXPECT_TRUE(shots::Save(aName, kWidth, kHeight)); }

    // Pixels of the box (x0..x1, y0..y1 in pixels, y up) within aTolerance of aColour.
    static int CountNear(int aX0, int aY0, int aX1, int aY1, platform::Color32 aColour, int aTolerance)
    {
        return shots::CountNear(aX0, aY0, aX1, aY1, aColour, aTolerance, kWidth);
    }

    bool _graphics = false;

    // Level 4 with paid ink on, aInkLeft of 100 left, its HUD shown and drawn once.
    void PaidInkLevel(int aInkLeft)
    {
        data->config.ShowPaidInk = 1;
        data->config.ShowSpecialLevels = 0;
        SaveBoxLoader::Update([aInkLeft](SaveBox& aBox) {
            aBox.levelIndex = 3;
            aBox.currentInkLenght = aInkLeft;
            aBox.allInkLenght = 100;
        });
        KitReady();
        Build([&](platform::GameObject& aStage) { Level(aStage); });
        camera->backgroundColor = platform::Color(0.8f, 0.92f, 0.97f, 1.0f);
        hud->IntializePaidInk();
        hud->ShowElementsInLevel();
        Draw();
    }
};

const platform::Color32 kRestartBlue{60, 140, 240, 255};
const platform::Color32 kSkipGreen{76, 194, 90, 255};
const platform::Color32 kHintOrange{255, 154, 46, 255};
const platform::Color32 kInkBlue{47, 107, 255, 255};

TEST_F(HudShot, ALevelWithButtonsLinesCounterAndMeter)
{
    data->config.ShowSelector = 2; // the meter from level 2, the settings button stays
    data->config.ShowSpecialLevels = 0;
    GameData::FirstLevelWithTwoLines = 3;
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; });
    KitReady();
    Build([&](platform::GameObject& aStage) {
        Level(aStage);
        platform::GameObject* t = platform::GameObject::Create("Tutorial", &aStage.transform());
        t->AddComponent<TutorialController>()->CountFailsToShow = 3;
    });
    camera->backgroundColor = platform::Color(0.8f, 0.92f, 0.97f, 1.0f);
    hud->ShowElementsInLevel();
    hud->TryShowLinesCount(3);
    Stroke({-2.5f, 1.0f}, {2.5f, 1.0f}, 30, false);
    hud->TryShowLinesCount(2);
    Draw();
    Save("hud_level");
    EXPECT_GT(CountNear(0, kHeight - 140, 110, kHeight, kRestartBlue, 40), 1500) << "restart, top left";
    EXPECT_GT(CountNear(kWidth - 110, kHeight - 140, kWidth, kHeight, kSkipGreen, 40), 1500) << "skip, top right";
    EXPECT_GT(CountNear(kWidth - 120, kHeight - 260, kWidth, kHeight - 140, kHintOrange, 40), 1200) << "the hint button";
    EXPECT_GT(CountNear(100, kHeight - 160, kWidth - 100, kHeight - 100, platform::Color32{76, 194, 90, 255}, 40), 300)
        << "the meter's green fill";
}

TEST_F(HudShot, ThePaidInkBarAndTheRanOutOfInkDialog)
{
    PaidInkLevel(70);
    Save("hud_paid_ink");
    EXPECT_GT(CountNear(100, kHeight - 100, kWidth - 60, kHeight - 30, kInkBlue, 50), 1000) << "the ink bar";

    dialog->Show();
    Draw(10);
    Save("ran_out_of_ink_dialog");
    EXPECT_GT(CountNear(100, 350, kWidth - 100, 550, platform::Color32{255, 255, 255, 255}, 30), 8000)
        << "the dialog's white panel";
    EXPECT_GT(CountNear(130, 375, kWidth - 130, 430, kInkBlue, 60), 200) << "the countdown's digits";
    EXPECT_LT(CountNear(0, 0, 60, 60, platform::Color32{204, 235, 247, 255}, 30), 100) << "the level is dimmed";
}

// The refill overlay as the player meets it: the bottle flying in from the top, then both filling.
TEST_F(HudShot, TheRefillOverlayFliesInAndFills)
{
    PaidInkLevel(20);
    overlay->Show();
    Draw(static_cast<int>(1.65f / kDelta));
    Save("ink_refill_flight");
    Draw(static_cast<int>(1.9f / kDelta));
    Save("ink_refill_filling");
    EXPECT_TRUE(overlay->Refilling());
    EXPECT_GT(CountNear(100, 350, kWidth - 100, 750, kInkBlue, 60), 3000) << "the bottle's ink";
    overlay->Hide();
}

} // namespace
