// A phone's app life on the desktop build's own events: going to the background and back, and a GL context
// lost while away and re-created on return.
#include "RenderFixture.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Font.h"
#include "platform/render/UiPainter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/window/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace render_test
{
namespace
{

class AppStateRecorder : public Behaviour
{
public:
    std::vector<std::string> calls;
    void OnApplicationPause(bool aPaused) override { calls.push_back(aPaused ? "pause" : "resume"); }
    void OnApplicationFocus(bool aFocus) override { calls.push_back(aFocus ? "focus" : "blur"); }
};

void Push(Uint32 aType)
{
    SDL_Event e{};
    e.type = aType;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushFocus(bool aGained)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = aGained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class AppLife : public RenderFixture
{
protected:
    void TearDown() override
    {
        // A failed test must not leave the next one in the background.
        Push(SDL_APP_DIDENTERFOREGROUND);
        Window::PumpEvents(Input::State());
        RenderFixture::TearDown();
    }
};

TEST_F(AppLife, TheBackgroundPausesTheGameDrawsNothingAndWaitsUntilItIsBack)
{
    Camera& camera = AddCamera();
    auto* recorder = GameObject::Create("Recorder")->AddComponent<AppStateRecorder>();
    _engine->RunFrame(0.02f);
    Graphics::RenderFrame();
    ASSERT_LE(ColorDistance(Graphics::ReadScreenPixel(5, 5), kBackground32), 3);

    // What SDL sends when the player presses the home button.
    Push(SDL_APP_WILLENTERBACKGROUND);
    PushFocus(false);
    Push(SDL_APP_DIDENTERBACKGROUND);
    Window::PumpEvents(Input::State());
    EXPECT_TRUE(Window::InBackground());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"pause", "blur"}));

    // No surface: a frame drawn now would be lost (or crash on a phone), so none is.
    camera.backgroundColor = Color{1, 0, 0, 1};
    Graphics::RenderFrame();
    EXPECT_LE(ColorDistance(Graphics::ReadScreenPixel(5, 5), kBackground32), 3) << "drawn in the background";

    // Nothing comes: the wait ends only at its bound, still in the background.
    Window::WaitWhileInBackground(30);
    EXPECT_TRUE(Window::InBackground());

    Push(SDL_APP_WILLENTERFOREGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    PushFocus(true);
    Window::WaitWhileInBackground(); // unbounded: returns once the foreground event is handled
    EXPECT_FALSE(Window::InBackground());
    Window::PumpEvents(Input::State());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
    Graphics::RenderFrame();
    const Color32 red{255, 0, 0, 255};
    EXPECT_LE(ColorDistance(Graphics::ReadScreenPixel(5, 5), red), 3) << "drawing resumes";
}

TEST_F(AppLife, AQuitWhileInTheBackgroundEndsTheWait)
{
    AddCamera();
    _engine->RunFrame(0.02f); // makes the engine current, where the pump sends the quit
    Push(SDL_APP_WILLENTERBACKGROUND);
    Window::PumpEvents(Input::State());
    ASSERT_TRUE(Window::InBackground());
    Push(SDL_QUIT);
    Window::WaitWhileInBackground(); // unbounded: would hang if the quit were not seen
    EXPECT_TRUE(_engine->quitRequested());
}

// A content picture and a text keep no CPU copy once the GPU has them, so a new context makes them
// again (the file read, the text drawn anew); pixels set by code stay, as nothing could make them again.
TEST_F(AppLife, ALostContextIsRecreatedWithEveryGpuObjectAndTheSameFrameIsDrawn)
{
    AddCamera();
    AddMesh(PrimitiveType::Cube, {-1.5f, 1.5f, 0}, {1.5f, 1.5f, 1.5f}, Color{0.9f, 0.6f, 0.1f, 1});
    AddMesh(PrimitiveType::Sphere, {1.5f, 1.5f, 0}, {1.5f, 1.5f, 1.5f}, Color{0.2f, 0.8f, 0.3f, 1});
    auto texture = std::make_shared<Texture2D>(2, 2);
    texture->filterMode = FilterMode::Point;
    texture->SetPixels({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    GameObject* picture = GameObject::Create("Picture");
    picture->transform().SetPosition({0, -2, 0});
    picture->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, 0.5f);

    TempDir dir;
    const std::filesystem::path file = dir.Path() / "resources" / "Stripes.png";
    std::filesystem::create_directories(file.parent_path());
    const std::vector<Color32> stripes = {{0, 0, 255, 255}, {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}};
    ASSERT_TRUE(Graphics::WritePng(file, 2, 2, stripes));
    const std::filesystem::path oldRoot = Graphics::ContentRoot();
    Graphics::SetContentRoot(dir.Path());
    const std::shared_ptr<Texture2D> loaded = Texture2D::Load("Stripes");
    Graphics::SetContentRoot(oldRoot);
    ASSERT_TRUE(loaded);
    loaded->filterMode = FilterMode::Point;
    GameObject* photo = GameObject::Create("Photo");
    photo->transform().SetPosition({0, -4.5f, 0});
    photo->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(loaded, 2.0f);
    const std::shared_ptr<Font> font = Font::Default(40);
    ASSERT_TRUE(font);
    Graphics::SetUiDrawHook([&](UiPainter& aPainter) { aPainter.DrawText("Egg 7", *font, {10, 60}, Color(1, 1, 1, 1)); });

    _engine->RunFrame(0.02f);
    Graphics::RenderFrame();
    const std::vector<Color32> before = Graphics::ReadScreenPixels();
    int drawn = 0;
    for (const Color32& p : before)
        drawn += ColorDistance(p, kBackground32) > 3 ? 1 : 0;
    ASSERT_GT(drawn, 1000) << "the scene is not on screen";
    ASSERT_NE(std::find(before.begin(), before.end(), stripes[1]), before.end()) << "the picture is not on screen";
    const std::shared_ptr<Texture2D> text = font->RenderText("Egg 7");
    EXPECT_FALSE(loaded->HoldsPixels());
    EXPECT_FALSE(text->HoldsPixels());
    EXPECT_TRUE(texture->HoldsPixels());

    // Twice: the second loss finds objects made in the first new context.
    for (int loss = 0; loss < 2; ++loss)
    {
        ASSERT_TRUE(Window::RecreateContext());
        ASSERT_TRUE(Window::IsOpen());
        _engine->RunFrame(0.02f);
        Graphics::RenderFrame();
        const std::vector<Color32> after = Graphics::ReadScreenPixels();
        ASSERT_EQ(after.size(), before.size());
        int differing = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            differing += ColorDistance(after[i], before[i]) > 3 ? 1 : 0;
        EXPECT_EQ(differing, 0) << "after loss " << loss + 1;
        EXPECT_FALSE(loaded->HoldsPixels()) << "after loss " << loss + 1;
        EXPECT_FALSE(text->HoldsPixels()) << "after loss " << loss + 1;
    }
    EXPECT_EQ(loaded->Pixels(), stripes) << "a read makes the pixels again from the file";
    EXPECT_EQ(text, font->RenderText("Egg 7"));

    // The file gone by the next loss: one logged error, the picture drawn transparent, the rest as before.
    std::filesystem::remove(file);
    (void)loaded->GpuId(); // the read copy goes again
    ASSERT_FALSE(loaded->HoldsPixels());
    LogCapture log(LogLevel::Error);
    ASSERT_TRUE(Window::RecreateContext());
    for (int frame = 0; frame < 2; ++frame)
    {
        _engine->RunFrame(0.02f);
        Graphics::RenderFrame();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Stripes"));
    EXPECT_EQ(loaded->GetPixel(0, 0), (Color32{0, 0, 0, 0}));
}

} // namespace
} // namespace render_test
