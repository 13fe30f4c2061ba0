// A headless engine with an offscreen GL ES surface, and helpers to build a small scene in code.
#pragma once

#include "TempDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace render_test
{

using namespace platform;

// Drops like a body under gravity (the renderer only needs something that moves each frame).
class Faller : public Behaviour
{
public:
    float velocity = 0.0f;
    // The speed changes before the move: a first frame of 0.02 s gives a velocity of -0.1962 and a
    // drop of about 0.0039 units.
    void Update() override
    {
        velocity -= 9.81f * Time::deltaTime();
        transform().Translate({0.0f, velocity * Time::deltaTime(), 0.0f});
    }
};

// Sums the differences in red, green and blue and ignores alpha, so the result runs from 0 to 765.
// A limit of 3 lets each channel be off by one through rounding.
inline int ColorDistance(Color32 a, Color32 b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class RenderFixture : public ::testing::Test
{
protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    // A failed assertion here skips the test body but not TearDown, which therefore has to cope
    // with an engine that was never made.
    void SetUp() override
    {
        GraphicsOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        ASSERT_TRUE(Graphics::Initialize(options)) << "no headless GL ES 3.0 context";
        ASSERT_EQ(Screen::width(), kWidth);
        ASSERT_EQ(Screen::height(), kHeight);
        _engine = std::make_unique<Engine>();
        Graphics::Install(*_engine);
    }

    void TearDown() override
    {
        // The hook goes first, as it may refer to locals of a test body that has already returned.
        // The engine follows while the graphics are still up, so its components never outlive
        // them.
        Graphics::SetUiDrawHook({});
        _engine.reset();
        Graphics::Shutdown();
    }

    Camera& AddCamera(const Vector3& aPosition = {0, 0, -10})
    {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(aPosition);
        Camera* camera = go->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        return *camera;
    }

    MeshRenderer& AddMesh(PrimitiveType aType, const Vector3& aPosition, const Vector3& aScale, const Color& aColor,
                          std::string_view aName = "Mesh")
    {
        GameObject* go = GameObject::Create(aName);
        go->transform().SetPosition(aPosition);
        go->transform().SetLocalScale(aScale);
        MeshRenderer* renderer = go->AddComponent<MeshRenderer>();
        renderer->SetPrimitive(aType);
        renderer->color = aColor;
        return *renderer;
    }

    // The fraction of the projected position is cut off, so sample well inside a shape and not on
    // its edge.
    Color32 PixelAt(const Camera& aCamera, const Vector3& aWorld)
    {
        const Vector3 s = aCamera.WorldToScreenPoint(aWorld);
        return Graphics::ReadScreenPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    static constexpr Color kBackground{0.1f, 0.2f, 0.6f, 1.0f};
    // Must be kept in step with kBackground by hand: 0.1 * 255 = 25.5 rounds to 26, 0.2 gives 51
    // and 0.6 gives 153.
    static constexpr Color32 kBackground32{26, 51, 153, 255};

    std::unique_ptr<Engine> _engine;
    // Declared before _dir, whose initialiser reads it.
    TempDir _temp;
    std::filesystem::path _dir = _temp.Path();
};

} // namespace render_test
