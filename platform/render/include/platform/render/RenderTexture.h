// An off-screen target a camera draws into (level pictures, the screenshot tool).
#pragma once

#include "platform/core/Math.h"

#include <memory>
#include <vector>

namespace platform
{

class RenderTexture
{
public:
    // aDepthBits 0, 16 or 24. The GL objects are made on first use.
    RenderTexture(int aWidth, int aHeight, int aDepthBits = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    int depth() const { return _depthBits; }

    // The pixels drawn so far, rows bottom to top; empty without a device.
    std::vector<Color32> ReadPixels() const;

    // Binds the framebuffer, making it first; false without a device.
    bool Bind() const;
    unsigned ColorTexture() const;

private:
    struct Gpu;
    int _width;
    int _height;
    int _depthBits;
    mutable std::unique_ptr<Gpu> _gpu;
};

} // namespace platform
