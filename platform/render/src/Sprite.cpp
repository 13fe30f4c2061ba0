/*
 * Cuts a rectangle out of a texture and describes it with a pivot and a pixel scale. The Create
 * overloads pass a null texture on as a null sprite, so a failed Load ends as null too.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace platform
{

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> aTexture, Rect aRect, Vector2 aPivot,
                                       float aPixelsPerUnit)
{
    if (!aTexture)
    {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->_texture = std::move(aTexture);
    sprite->_rect = aRect;
    sprite->_pivot = aPivot;
    sprite->_pixelsPerUnit = aPixelsPerUnit > 0.0f ? aPixelsPerUnit : 100.0f;
    sprite->name = sprite->_texture->name();
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> aTexture, float aPixelsPerUnit)
{
    if (!aTexture)
    {
        return nullptr;
    }
    // The size has to be read before aTexture is moved from in the next statement.
    const Rect r(0.0f, 0.0f, static_cast<float>(aTexture->width()), static_cast<float>(aTexture->height()));
    return Create(std::move(aTexture), r, {0.5f, 0.5f}, aPixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view aPath)
{
    return Create(Texture2D::Load(aPath));
}

Vector4 Sprite::uv() const
{
    const auto w = static_cast<float>(_texture->width());
    const auto h = static_cast<float>(_texture->height());
    // Pixels become fractions of the texture, minimum corner first: x = 64 in a texture 256 wide
    // gives 0.25.
    return {_rect.x / w, _rect.y / h, _rect.xMax() / w, _rect.yMax() / h};
}

} // namespace platform
