// A texture: 8-bit RGBA pixels kept on the CPU and uploaded to the GPU when first drawn.
//
// Rows run bottom to top (GL's order), so Pixel(0, 0) is the bottom-left. Changing pixels through
// SetPixels marks the texture for upload before its next draw. Main thread only.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

namespace gpu
{
struct TextureObject;
}

enum class FilterMode
{
    Point,
    Bilinear,
};

class Texture2D
{
public:
    Texture2D(int aWidth, int aHeight, Color32 aFill = {255, 255, 255, 255});
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // PNG, JPEG, TGA or BMP; null with a logged error when the file is missing or unreadable.
    static std::shared_ptr<Texture2D> LoadFile(const std::filesystem::path& aPath);
    // Loads "<content>/resources/<aPath>.png" (no extension in aPath), cached by path; null with a logged
    // error when missing. The content root is Graphics' (see Graphics.h).
    static std::shared_ptr<Texture2D> Load(std::string_view aPath);
    // Drops the textures Load keeps that nothing else holds any more, their pixels and GPU objects with
    // them; returns how many. The renderer calls it after each scene load, so the last level's pictures
    // do not stay for the rest of the run while those the new scene shares with it are never read twice.
    static std::size_t UnloadUnused();
    // A 1 x 1 white texture shared by untextured draws.
    static const std::shared_ptr<Texture2D>& White();

    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& name() const { return _name; }
    void SetName(std::string aName) { _name = std::move(aName); }
    FilterMode filterMode = FilterMode::Bilinear;

    Color32 GetPixel(int aX, int aY) const;
    void SetPixel(int aX, int aY, Color32 aColor);
    // aPixels.size() must be width * height; rows bottom to top.
    void SetPixels(std::vector<Color32> aPixels);
    const std::vector<Color32>& Pixels() const { return _pixels; }

    // The GL texture, uploading first when needed; 0 without a device.
    unsigned GpuId() const;

private:
    int _width;
    int _height;
    std::string _name;
    std::vector<Color32> _pixels;
    mutable std::unique_ptr<gpu::TextureObject> _gpu;
    mutable bool _dirty = true;
};

} // namespace platform
