// The rectangle a texture covers at a position and scale. Works with any texture type that reports its
// size in pixels as width() and height().
#pragma once

#include "platform/core/Math.h"

class TextureExtension
{
public:
    TextureExtension() = delete;

    template <class Texture> static platform::Rect GetRect(const Texture& aTexture, float aX, float aY, float aScale)
    {
        return {aX, aY, static_cast<float>(aTexture.width()) * aScale, static_cast<float>(aTexture.height()) * aScale};
    }
};
