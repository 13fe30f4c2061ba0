// UiPainter: what the UI hook draws with, in screen pixels (origin bottom-left, y up), after every camera.
//
// Calls queue quads in order; consecutive quads with the same texture and clip go out in one draw call.
// Alpha blends, no depth. Valid only inside the hook it is passed to.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

#include <array>
#include <string_view>
#include <vector>

namespace platform
{

namespace render_detail
{
struct DynVertex;
class UiBatch;
}

class UiPainter
{
public:
    int width() const { return _width; }
    int height() const { return _height; }

    // aUv: (u0, v0, u1, v1) of the texture; null texture draws the plain colour.
    void DrawRect(const Rect& aRect, const Color& aColor, const Texture2D* aTexture = nullptr,
                  const Vector4& aUv = {0.0f, 0.0f, 1.0f, 1.0f});
    // Corners counter-clockwise from the bottom-left (rotated or skewed images).
    void DrawQuad(const std::array<Vector2, 4>& aCorners, const Color& aColor, const Texture2D* aTexture = nullptr,
                  const Vector4& aUv = {0.0f, 0.0f, 1.0f, 1.0f});
    void DrawSprite(const Sprite& aSprite, const Rect& aRect, const Color& aColor);
    // One line of UTF-8 text with its top-left corner at aTopLeft.
    void DrawText(std::string_view aText, const Font& aFont, const Vector2& aTopLeft, const Color& aColor);

    // Later draws are cut to aRect within the current clip until the matching PopClip.
    void PushClip(const Rect& aRect);
    void PopClip();

    // Made by the renderer for the hook.
    UiPainter(render_detail::UiBatch& aBatch, int aWidth, int aHeight);

private:
    render_detail::UiBatch& _batch;
    int _width;
    int _height;
};

} // namespace platform
