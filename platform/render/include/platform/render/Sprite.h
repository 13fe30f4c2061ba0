// A sprite: a rectangle of a texture with a pivot and a pixel density.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

#include <memory>
#include <string>

namespace platform
{

class Sprite
{
public:
    // aRect in texture pixels (bottom-left origin); aPivot in [0, 1] of the rect (0.5, 0.5 = centre).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> aTexture, Rect aRect,
                                          Vector2 aPivot = {0.5f, 0.5f}, float aPixelsPerUnit = 100.0f);
    // The whole texture, centred.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> aTexture, float aPixelsPerUnit = 100.0f);
    // A sprite over "<content>/resources/<aPath>.png"; null (logged) when missing.
    static std::shared_ptr<Sprite> Load(std::string_view aPath);

    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    Vector2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // Size in world units at scale 1.
    Vector2 size() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    // Texture coordinates of the rect: (u0, v0, u1, v1).
    Vector4 uv() const;
    std::string name;

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100.0f;
};

} // namespace platform
