// GameData::SaveScreenshot: the main camera drawn off-screen into a PNG of the data folder; unsafe names
// and a missing camera are refused.
#include "tests/render/PinGlDriver.cpp"
#include "tests/shell/support/ShellFixture.h"

#include "shell/presets/GameData.h"

#include <platform/io/DataFolder.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>
#include <platform/render/MeshRenderer.h>
#include <platform/render/Texture2D.h>

namespace shelltest
{
namespace
{

class ScreenshotTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        platform::DataFolder::Set(temp.Path());
        data = platform::GameObject::Create("Boot")->AddComponent<GameData>();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        platform::Graphics::Shutdown();
        platform::DataFolder::Set({});
    }
    GameData* data = nullptr;
};

TEST_F(ScreenshotTest, UnsafeNamesAndAMissingCameraAreRefused)
{
    platform::LogCapture log(platform::LogLevel::Error);
    EXPECT_FALSE(data->SaveScreenshot("", "../outside.png", 32, 32));
    EXPECT_FALSE(data->SaveScreenshot("", "sub/level.png", 32, 32));
    EXPECT_FALSE(data->SaveScreenshot("", "L_1.png", 32, 32)) << "no main camera";
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 3u);
}

TEST_F(ScreenshotTest, TheMainCameraIsDrawnIntoAPngOfTheAskedSize)
{
    platform::GraphicsOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    ASSERT_TRUE(platform::Graphics::Initialize(options)) << "no headless GL ES 3.0 context";
    platform::Graphics::Install(*engine);
    platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->backgroundColor = platform::Color{0.0f, 0.0f, 1.0f, 1.0f};
    platform::GameObject* cube = platform::GameObject::Create("Cube");
    cube->transform().SetLocalScale({3, 3, 3});
    auto* renderer = cube->AddComponent<platform::MeshRenderer>();
    renderer->SetPrimitive(platform::PrimitiveType::Cube);
    renderer->color = platform::Color{1.0f, 0.0f, 0.0f, 1.0f};
    Frame();

    ASSERT_TRUE(data->SaveScreenshot("Editor/Shots/", "L_1.png", 80, 40));
    EXPECT_EQ(camera->targetTexture, nullptr) << "the camera's own target is back";
    const auto picture = platform::Texture2D::LoadFile(temp.Path() / "L_1.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 80);
    EXPECT_EQ(picture->height(), 40);
    const platform::Color32 middle = picture->GetPixel(40, 20);
    const platform::Color32 corner = picture->GetPixel(1, 1);
    EXPECT_GT(middle.r, 150) << "the red (shaded) cube in the middle";
    EXPECT_LT(middle.b, 60);
    EXPECT_GT(corner.b, 200) << "the blue background at the edge";
}

} // namespace
} // namespace shelltest
