// A small screen drawn headless through the renderer and checked by pixel reads.
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiPainting.h"
#include "platform/ui/UiSystem.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/input/Screen.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace platform;

namespace
{

// With this size the panel covers x 10 to 170 and y 10 to 310. The pixel positions in the test are
// worked out from it, so changing either constant moves the elements away from their sample
// points.
constexpr int kWidth = 180;
constexpr int kHeight = 320;

// Adds up the differences of red, green and blue. Alpha is left out, so the colours given to the
// checks needn't match it.
int Distance(Color32 a, Color32 b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class UiScreenshot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GraphicsOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        // A fatal failure here skips the test body, yet TearDown still runs. Its reset on the
        // empty _engine pointer then does nothing.
        ASSERT_TRUE(Graphics::Initialize(options)) << "no headless GL ES 3.0 context";
        _engine = std::make_unique<Engine>();
        Graphics::Install(*_engine);
        _ui = &AddUiSystem(*_engine);
        // Pointer events come from direct calls in the test, so the UI must not read the input
        // system as well.
        _ui->SetReadInput(false);
        InstallUiPainter();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the draw hook goes before the engine whose UI it draws, and the
        // engine goes while the graphics it was installed with are still running.
        Graphics::SetUiDrawHook({});
        _engine.reset();
        Graphics::Shutdown();
    }

    // aMin and aMax are anchors as fractions of the parent, and the offsets are pixels from those
    // anchors to the lower-left and upper-right corners. Equal anchors give a fixed size,
    // different ones stretch with the parent.
    GameObject* Box(const char* aName, GameObject* aParent, Vector2 aMin, Vector2 aMax, Vector2 aOffMin,
                    Vector2 aOffMax)
    {
        GameObject* go = GameObject::Create(aName, &aParent->transform());
        go->AddComponent<RectTransform>()->SetAnchorsAndOffsets(aMin, aMax, aOffMin, aOffMax);
        return go;
    }

    std::unique_ptr<Engine> _engine;
    UiSystem* _ui = nullptr;
};

TEST_F(UiScreenshot, PanelLabelFilledBarAndButton)
{
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // A dark blue panel with a 10 px margin.
    GameObject* panel = Box("Panel", canvas, {0, 0}, {1, 1}, {10, 10}, {-10, -10});
    panel->AddComponent<Image>()->color = Color(0, 0, 0.5f, 1);
    // A white label along the top.
    GameObject* label = Box("Title", panel, {0, 1}, {1, 1}, {10, -60}, {-10, -10});
    // The box spans x 20 to 160 and y 250 to 300, the same area that the count of bright pixels
    // reads later.
    auto* text = label->AddComponent<Text>();
    text->text = "WIN";
    text->fontSize = 36;
    text->color = Color::white();
    // A grey bar half filled with red.
    GameObject* back = Box("BarBack", panel, {0, 0.5f}, {1, 0.5f}, {20, -10}, {-20, 10});
    back->AddComponent<Image>()->color = Color(0.5f, 0.5f, 0.5f, 1);
    // Stretched over the whole bar. The filling and not the rectangle decides how much of it is
    // drawn, so at 0.5 the red ends at x 90.
    GameObject* fill = Box("BarFill", back, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->color = Color(1, 0, 0, 1);
    fillImage->type = Image::Type::Filled;
    fillImage->SetFillAmount(0.5f);
    // A radial meter a quarter full: clockwise from the top, so only its upper-right quarter is white.
    GameObject* meter = Box("Meter", panel, {1, 1}, {1, 1}, {-50, -110}, {-10, -70});
    auto* meterImage = meter->AddComponent<Image>();
    meterImage->type = Image::Type::Filled;
    meterImage->fillMethod = Image::FillMethod::Radial360;
    meterImage->SetFillAmount(0.25f);
    // A green button near the bottom, half faded by a group.
    GameObject* button = Box("Next", panel, {0.5f, 0}, {0.5f, 0}, {-40, 20}, {40, 60});
    button->AddComponent<Image>()->color = Color(0, 1, 0, 1);
    button->AddComponent<Button>();
    // The group's alpha of 0.5 mixes the button with the panel: green 255 becomes 128 and the
    // panel's blue 128 becomes 64, the colour expected at (90, 50).
    button->AddComponent<CanvasGroup>()->alpha = 0.5f;

    // A render is requested before each of the two frames, and the pixels are read after the
    // second.
    _engine->RequestRender();
    _engine->RunFrame(0.02f);
    _engine->RequestRender();
    _engine->RunFrame(0.02f);

    EXPECT_LE(Distance(Graphics::ReadScreenPixel(2, 2), Color32{0, 0, 0, 255}), 3) << "outside the panel";
    EXPECT_LE(Distance(Graphics::ReadScreenPixel(15, 100), Color32{0, 0, 128, 255}), 4) << "panel";
    // Bar: from x 30 to 150 at y 150..170; the left half red, the right half grey.
    EXPECT_LE(Distance(Graphics::ReadScreenPixel(50, 160), Color32{255, 0, 0, 255}), 4) << "filled part";
    EXPECT_LE(Distance(Graphics::ReadScreenPixel(130, 160), Color32{128, 128, 128, 255}), 4) << "empty part";
    // Button: green at half alpha over the panel's blue.
    EXPECT_LE(Distance(Graphics::ReadScreenPixel(90, 50), Color32{0, 128, 64, 255}), 6) << "faded button";
    int bright = 0;
    const std::vector<Color32> pixels = Graphics::ReadScreenPixels();
    // Rows count from the bottom, and a pixel's index is y * width + x. The panel has no red and
    // the white meter ends below these rows, so a red value above 200 comes from the text.
    for (int y = kHeight - 70; y < kHeight - 20; ++y)
        for (int x = 20; x < kWidth - 20; ++x)
            bright += pixels[static_cast<std::size_t>(y * kWidth + x)].r > 200 ? 1 : 0;
    EXPECT_GT(bright, 30) << "the label's text left white pixels in its box";

    // Meter: x 120..160, y 200..240, centre (140, 220).
    const Color32 white{255, 255, 255, 255}, blue{0, 0, 128, 255};
    // The four samples lie 10 px from the centre on both axes, one in each quarter. A fill that
    // started elsewhere or ran anticlockwise would light a different one.
    EXPECT_LE(Distance(Graphics::ReadScreenPixel(150, 230), white), 6) << "upper-right quarter filled";
    EXPECT_LE(Distance(Graphics::ReadScreenPixel(130, 230), blue), 6) << "upper-left still empty";
    EXPECT_LE(Distance(Graphics::ReadScreenPixel(150, 210), blue), 6) << "lower-right still empty";
    EXPECT_LE(Distance(Graphics::ReadScreenPixel(130, 210), blue), 6) << "lower-left still empty";

    // The point lies inside the button, which covers x 50 to 130 and y 30 to 70.
    _ui->PointerDown(0, {90, 40});
    EXPECT_TRUE(_ui->pressHeldByUi()) << "the drawn button is where hits land";
    _ui->PointerUp(0, {90, 40});
}

} // namespace
