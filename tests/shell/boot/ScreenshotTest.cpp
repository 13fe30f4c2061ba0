// Pictures of the shell: GameData::SaveScreenshot (the main camera drawn off-screen into a PNG of the data
// folder), MathKvant's screenshot texture and sprite, and GameData's two picture loaders. Unsafe names, a
// missing camera or device and missing files give null or false with one logged error, never a crash.
#include "tests/render/PinGlDriver.cpp"
#include "tests/shell/support/ShellFixture.h"

#include "shell/presets/GameData.h"
#include "shell/util/MathKvant.h"

#include <platform/io/DataFolder.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>
#include <platform/render/MeshRenderer.h>
#include <platform/render/Sprite.h>
#include <platform/render/RenderTexture.h>
#include <platform/render/Texture2D.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace shelltest
{
namespace
{

// Takes pictures of a known scene and checks them by pixel, then feeds good, broken and absent
// files to the loaders. SetUp points the data folder at the fixture's temporary folder, so what
// SaveScreenshot writes and what the loaders read can be reached directly through temp. Only the
// tests that call RedCubeOnBlue start a graphics device; the others run without one, and two of
// them depend on that or on the absent main camera. Errors are counted with a LogCapture, which
// must exist before the call it watches.
class ScreenshotTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines after it use the fixture's temporary
        // folder and create an object.
        ShellTest::SetUp();
        platform::DataFolder::Set(temp.Path());
        data = platform::GameObject::Create("Boot")->AddComponent<GameData>();
    }
    void TearDown() override
    {
        // The base tear-down runs while the graphics device is still up. Device and data folder
        // are shared by the whole process, so both are reset here or the next test would inherit
        // them.
        ShellTest::TearDown();
        platform::Graphics::Shutdown();
        platform::DataFolder::Set({});
    }
    // A headless device, the main camera over a blue background and a red cube in the middle.
    platform::Camera* RedCubeOnBlue()
    {
        platform::GraphicsOptions options;
        options.headless = true;
        options.width = 64;
        options.height = 64;
        // ASSERT macros need a void function, so a failed start is reported as null and each
        // caller asserts on the pointer.
        if (!platform::Graphics::Initialize(options))
            return nullptr;
        platform::Graphics::Install(*engine);
        platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
        // SaveScreenshot is given no camera and looks for the main one, so this one carries the
        // tag.
        cameraObject->SetTag("MainCamera");
        // Only z differs from the cube's place, which keeps the cube in the middle of the picture
        // at any width and height.
        cameraObject->transform().SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<platform::Camera>();
        camera->backgroundColor = platform::Color{0.0f, 0.0f, 1.0f, 1.0f};
        platform::GameObject* cube = platform::GameObject::Create("Cube");
        cube->transform().SetLocalScale({3, 3, 3});
        auto* renderer = cube->AddComponent<platform::MeshRenderer>();
        renderer->SetPrimitive(platform::PrimitiveType::Cube);
        renderer->color = platform::Color{1.0f, 0.0f, 0.0f, 1.0f};
        Frame();
        return camera;
    }
    static void ExpectRedCubeOnBlue(const platform::Texture2D& aPicture)
    {
        // The points follow the picture's size: 80 x 40 is read at (40, 20) and (1, 1). Background
        // fills all the corners, so the check does not depend on which row comes first. The limits
        // are loose because shading darkens the red.
        const platform::Color32 middle = aPicture.GetPixel(aPicture.width() / 2, aPicture.height() / 2);
        const platform::Color32 corner = aPicture.GetPixel(1, 1);
        EXPECT_GT(middle.r, 150) << "the red (shaded) cube in the middle";
        EXPECT_LT(middle.b, 60);
        EXPECT_GT(corner.b, 200) << "the blue background at the edge";
    }

    // Belongs to the Boot object that SetUp creates; the fixture only points to it.
    GameData* data = nullptr;
};

TEST_F(ScreenshotTest, UnsafeNamesAndAMissingCameraAreRefused)
{
    platform::LogCapture log(platform::LogLevel::Error);
    EXPECT_FALSE(data->SaveScreenshot("", "../outside.png", 32, 32));
    EXPECT_FALSE(data->SaveScreenshot("", "sub/level.png", 32, 32));
    // This name is acceptable, so the call gets as far as looking for a camera, and RedCubeOnBlue
    // was not called to make one.
    EXPECT_FALSE(data->SaveScreenshot("", "L_1.png", 32, 32)) << "no main camera";
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 3u);
}

TEST_F(ScreenshotTest, TheMainCameraIsDrawnIntoAPngOfTheAskedSize)
{
    platform::Camera* camera = RedCubeOnBlue();
    ASSERT_TRUE(camera) << "no headless GL ES 3.0 context";

    // The size comes from the arguments and not from the 64 x 64 device. The first argument does
    // not affect where the file lands: it is read back from the top of the data folder.
    ASSERT_TRUE(data->SaveScreenshot("Editor/Shots/", "L_1.png", 80, 40));
    EXPECT_EQ(camera->targetTexture, nullptr) << "the camera's own target is back";
    const auto picture = platform::Texture2D::LoadFile(temp.Path() / "L_1.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 80);
    EXPECT_EQ(picture->height(), 40);
    ExpectRedCubeOnBlue(*picture);
}

TEST_F(ScreenshotTest, TheScreenshotTextureAndSpriteHoldTheCameraPicture)
{
    platform::Camera* camera = RedCubeOnBlue();
    ASSERT_TRUE(camera) << "no headless GL ES 3.0 context";
    // A target of its own tells putting the old target back apart from merely clearing it to null.
    platform::RenderTexture own(16, 16);
    camera->targetTexture = &own;

    const auto texture = MathKvant::GetScreenShotTexture(*camera, 60, 30);
    ASSERT_TRUE(texture);
    EXPECT_EQ(camera->targetTexture, &own) << "the camera keeps the target it had";
    EXPECT_EQ(texture->width(), 60);
    EXPECT_EQ(texture->height(), 30);
    ExpectRedCubeOnBlue(*texture);
    for (const platform::Color32& pixel : texture->Pixels())
        ASSERT_EQ(pixel.a, 255) << "an opaque picture";

    // The sprite must span the whole 60 x 30 picture, with its pivot given as a fraction of the
    // size.
    const auto sprite = MathKvant::GetScreenShotSprite(*camera, 60, 30);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect().width, 60.0f);
    EXPECT_EQ(sprite->rect().height, 30.0f);
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    ExpectRedCubeOnBlue(*sprite->texture());
    // The camera outlives this test body, but the local target does not, so the pointer is cleared
    // before the target is destroyed.
    camera->targetTexture = nullptr;
}

TEST_F(ScreenshotTest, AScreenshotWithoutADeviceOrOfAnImpossibleSizeIsNullAndLogged)
{
    auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
    platform::LogCapture log(platform::LogLevel::Error);
    // The first size is fine and fails only for want of a device; the others are zero, negative or
    // far too large.
    for (const auto& [width, height] : {std::pair{32, 32}, std::pair{0, 32}, std::pair{32, -1}, std::pair{100000, 8}})
    {
        log.Clear();
        EXPECT_EQ(MathKvant::GetScreenShotTexture(*camera, width, height), nullptr) << width << " x " << height;
        EXPECT_EQ(MathKvant::GetScreenShotSprite(*camera, width, height), nullptr) << width << " x " << height;
        // One error for each of the two calls, so the sprite path must not add a second line to
        // the one already logged for its texture.
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u) << width << " x " << height;
    }
    EXPECT_EQ(camera->targetTexture, nullptr);
}

TEST_F(ScreenshotTest, PicturesOfTheDataFolderLoadAndMissingOrUnsafeOnesAreNull)
{
    // Unequal sides would reveal swapped width and height, and a single colour makes the pixel
    // check independent of row order.
    const std::vector<platform::Color32> pixels(6 * 4, platform::Color32{10, 200, 30, 255});
    ASSERT_TRUE(platform::Graphics::WritePng(temp.Path() / "shot.png", 6, 4, pixels));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens it.
    std::ofstream(temp.Path() / "broken.png") << "not a picture";

    platform::LogCapture log(platform::LogLevel::Error);
    const auto picture = GameData::LoadTextureFromPersistentDataPath("shot.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 6);
    EXPECT_EQ(picture->height(), 4);
    EXPECT_EQ(picture->GetPixel(2, 2).g, 200);
    EXPECT_EQ(GameData::LoadTextureFromPersistentDataPath("absent.png"), nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u) << "a missing file is no error";

    // Unlike an absent file, a file that cannot be decoded and a refused name each log one error.
    for (const char* name : {"broken.png", "../shot.png", "sub/shot.png", ""})
    {
        log.Clear();
        EXPECT_EQ(GameData::LoadTextureFromPersistentDataPath(name), nullptr) << name;
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u) << name;
    }
}

TEST_F(ScreenshotTest, AMissingResourcePictureLogsItsPathOnce)
{
    // The content root is shared too, so the old one is kept and put back at the end of the test.
    const std::filesystem::path previous = platform::Graphics::ContentRoot();
    platform::Graphics::SetContentRoot(temp.Path() / "content");
    std::filesystem::create_directories(temp.Path() / "content" / "resources" / "Shots");
    const std::vector<platform::Color32> pixels(3 * 5, platform::Color32{250, 0, 0, 255});
    ASSERT_TRUE(platform::Graphics::WritePng(temp.Path() / "content" / "resources" / "Shots" / "L_1.png", 3, 5, pixels));

    platform::LogCapture log(platform::LogLevel::Error);
    // The loader adds the resources folder and the .png ending itself: Shots/L_1 is read from
    // content/resources/Shots/L_1.png.
    const auto picture = GameData::LoadTextureFromResources("Shots/L_1");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 3);
    EXPECT_EQ(picture->height(), 5);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);

    // The second path would lead back to the picture that exists, so a null there shows that the
    // path itself was refused. The first is merely missing, which is an error here, though not for
    // the data folder loader.
    for (const char* path : {"Shots/L_2", "../resources/Shots/L_1", ""})
    {
        log.Clear();
        EXPECT_EQ(GameData::LoadTextureFromResources(path), nullptr) << path;
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u) << path;
        EXPECT_TRUE(log.Contains(std::string("LoadPNG FILE NO Exists: ") + path, platform::LogLevel::Error)) << path;
    }
    platform::Graphics::SetContentRoot(previous);
}

} // namespace
} // namespace shelltest
