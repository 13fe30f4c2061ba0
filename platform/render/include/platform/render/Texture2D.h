// A texture: 8-bit RGBA pixels uploaded to the GPU when first drawn.
//
// Rows run bottom to top (GL's order), so Pixel(0, 0) is the bottom-left. Changing pixels through
// SetPixels marks the texture for upload before its next draw. A texture that can make its pixels again
// (a content picture, a text: see SetPixelSource) keeps them on the CPU only until the GPU has them, so an
// image is not held twice; reading them, or a new context, makes them again. Main thread only.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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
    // error when missing or not a picture. The content root is Graphics' (see Graphics.h). Only the size is
    // read here: the image is decoded at the first draw (or pixel read), then kept by the GPU alone and
    // read from its file again when needed. A file whose image turns out broken is drawn transparent,
    // with one logged error.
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
    // aPixels.size() must be width * height; rows bottom to top. Pixels set here are the texture's own
    // from then on (any source is dropped).
    void SetPixels(std::vector<Color32> aPixels);
    // Made again from the source when the CPU copy was let go; valid until the next draw.
    const std::vector<Color32>& Pixels() const;

    // Makes the pixels again (width * height, rows bottom to top). With a source the CPU copy goes once
    // uploaded. A source that fails gives a logged error and transparent pixels.
    using PixelSource = std::function<std::vector<Color32>()>;
    void SetPixelSource(PixelSource aSource);
    // Whether the pixels are on the CPU now (false once a texture with a source is uploaded).
    bool HoldsPixels() const { return !_pixels.empty(); }

    // The GL texture, uploading first when needed; 0 without a device.
    unsigned GpuId() const;

private:
    void EnsurePixels() const;

    int _width;
    int _height;
    std::string _name;
    mutable std::vector<Color32> _pixels;
    PixelSource _source;
    mutable std::unique_ptr<gpu::TextureObject> _gpu;
    mutable bool _dirty = true;
};

} // namespace platform
