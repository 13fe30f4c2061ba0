// Headless screenshots for tests: where the PNGs go (screenshots/NAME.png beside the test executable, for a
// person to look at), writing the last frame, and counting pixels near a colour. Screens draw at half a
// phone's size (414 x 896 for the 828 x 1792 design).
#pragma once

#include <platform/core/GameObject.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace shots
{

constexpr int kWidth = 414;
constexpr int kHeight = 896;

// The screenshots folder beside the test executable, or under the temp folder if that is unknown.
inline std::filesystem::path Folder()
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || dir.empty())
        dir = std::filesystem::temp_directory_path();
    dir /= "screenshots";
    std::filesystem::create_directories(dir, ec);
    return dir;
}

inline std::filesystem::path ShotPath(const std::string& aName)
{
    return Folder() / (aName + ".png");
}

// The main camera screens are shot through: ten units back, over a sky-blue ground.
inline platform::Camera* AddCamera()
{
    platform::GameObject* cam = platform::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    platform::Camera* camera = cam->AddComponent<platform::Camera>();
    camera->backgroundColor = platform::Color(0.55f, 0.8f, 0.95f, 1.0f);
    return camera;
}

// Writes what the last frame showed.
inline bool Save(const std::string& aName, int aWidth = kWidth, int aHeight = kHeight)
{
    return platform::Graphics::WritePng(ShotPath(aName), aWidth, aHeight, platform::Graphics::ReadScreenPixels());
}

inline int Distance(platform::Color32 a, platform::Color32 b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Pixels of the box (x0..x1, y0..y1 in pixels, y up) within aTolerance of aColour, on a screen aWidth wide.
inline int CountNear(int aX0, int aY0, int aX1, int aY1, platform::Color32 aColour, int aTolerance,
                     int aWidth = kWidth)
{
    const auto pixels = platform::Graphics::ReadScreenPixels();
    int n = 0;
    for (int y = aY0; y < aY1; ++y)
        for (int x = aX0; x < aX1; ++x)
            n += Distance(pixels[static_cast<std::size_t>(y * aWidth + x)], aColour) <= aTolerance ? 1 : 0;
    return n;
}

} // namespace shots
