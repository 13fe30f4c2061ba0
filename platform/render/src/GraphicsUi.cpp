/*
 * Turns rectangles, sprites and text into textured quads and draws them in as few calls as their
 * order allows. UiPainter works out corners and texture coordinates, and UiBatch collects the
 * triangles until the texture or clip changes. Drawing happens between Begin, which sets the GL
 * state, and End, which flushes the rest and returns the number of draw calls. Positions are in
 * screen pixels with the origin at the bottom left.
 */
#include "GraphicsState.h"

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace platform
{

namespace render_detail
{

void UiBatch::Begin(int aWidth, int aHeight)
{
    _width = aWidth;
    _height = aHeight;
    _vertices.clear();
    _clips.clear();
    _texture = nullptr;
    _drawCalls = 0;
    // Without the depth test, later quads cover earlier ones, so the order of submission is the
    // paint order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so coverage adds up: 0.5 over 0.5 gives 0.75, where
    // the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void UiBatch::Flush()
{
    if (_vertices.empty())
    {
        return;
    }
    UseDyn(ScreenMatrix(_width, _height));
    UploadDyn(_vertices.data(), _vertices.size());
    BindTexture(_texture);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    gpu::CountDrawCall(_vertices.size() / 3);
    QueueTriangles(_vertices.size() / 3);
    ++_drawCalls;
    _vertices.clear();
}

void UiBatch::Quad(const std::array<Vector2, 4>& aCorners, const Vector4& aUv, const Color& aColor,
                   const Texture2D* aTexture)
{
    if (aTexture != _texture)
    {
        // The waiting quads belong to the old texture and must be drawn before _texture changes.
        Flush();
        _texture = aTexture;
    }
    // Adding 0.5 rounds to nearest, so 0.5 becomes 128. The clamp keeps the value within a byte,
    // since converting a float outside that range is undefined.
    const Color32 c{static_cast<unsigned char>(std::clamp(aColor.r, 0.0f, 1.0f) * 255.0f + 0.5f),
                    static_cast<unsigned char>(std::clamp(aColor.g, 0.0f, 1.0f) * 255.0f + 0.5f),
                    static_cast<unsigned char>(std::clamp(aColor.b, 0.0f, 1.0f) * 255.0f + 0.5f),
                    static_cast<unsigned char>(std::clamp(aColor.a, 0.0f, 1.0f) * 255.0f + 0.5f)};
    const std::array<Vector2, 4> uv{{{aUv.x, aUv.y}, {aUv.z, aUv.y}, {aUv.z, aUv.w}, {aUv.x, aUv.w}}};
    // Two triangles share the diagonal from corner 0 to corner 2, so corners must be given in
    // order around the edge.
    for (int k : {0, 1, 2, 0, 2, 3})
    {
        const auto i = static_cast<std::size_t>(k);
        _vertices.push_back({Vector3(aCorners[i], 0.0f), uv[i], c});
    }
}

void UiBatch::ApplyClip()
{
    if (_clips.empty())
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = _clips.back();
    // A rectangle pushed first isn't limited by a parent and may have a negative size, which
    // glScissor rejects, hence the lower limit of 0.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)),
              std::max(0, static_cast<GLsizei>(std::ceil(r.width))), std::max(0, static_cast<GLsizei>(std::ceil(r.height))));
}

void UiBatch::PushClip(const Rect& aRect)
{
    // Quads queued so far must be drawn under the clip that was active when they were added.
    Flush();
    Rect r = aRect;
    if (!_clips.empty())
    {
        // A nested clip can only shrink: a parent spanning 0 to 100 and a child spanning 80 to 130
        // leave 80 to 100. Rectangles that don't meet give a size of 0, which hides everything
        // until the matching PopClip.
        const Rect& p = _clips.back();
        const float x0 = std::max(r.x, p.x);
        const float y0 = std::max(r.y, p.y);
        const float x1 = std::min(r.xMax(), p.xMax());
        const float y1 = std::min(r.yMax(), p.yMax());
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    _clips.push_back(r);
    ApplyClip();
}

void UiBatch::PopClip()
{
    Flush();
    if (!_clips.empty())
    {
        _clips.pop_back();
    }
    ApplyClip();
}

int UiBatch::End()
{
    // Must come before _alive is cleared, because the batch refers to its texture by raw pointer.
    Flush();
    _clips.clear();
    _alive.clear();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    return _drawCalls;
}

} // namespace render_detail

UiPainter::UiPainter(render_detail::UiBatch& aBatch, int aWidth, int aHeight)
    : _batch(aBatch), _width(aWidth), _height(aHeight)
{
}

void UiPainter::DrawRect(const Rect& aRect, const Color& aColor, const Texture2D* aTexture, const Vector4& aUv)
{
    DrawQuad({{{aRect.x, aRect.y}, {aRect.xMax(), aRect.y}, {aRect.xMax(), aRect.yMax()}, {aRect.x, aRect.yMax()}}},
             aColor, aTexture, aUv);
}

void UiPainter::DrawQuad(const std::array<Vector2, 4>& aCorners, const Color& aColor, const Texture2D* aTexture,
                         const Vector4& aUv)
{
    _batch.Quad(aCorners, aUv, aColor, aTexture);
}

void UiPainter::DrawSprite(const Sprite& aSprite, const Rect& aRect, const Color& aColor)
{
    DrawRect(aRect, aColor, aSprite.texture().get(), aSprite.uv());
}

void UiPainter::DrawText(std::string_view aText, const Font& aFont, const Vector2& aTopLeft, const Color& aColor)
{
    const std::shared_ptr<Texture2D> texture = aFont.RenderText(aText);
    if (!texture)
    {
        return;
    }
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    // y grows upward, so the height is subtracted: a top at 100 and a height of 20 cover 80 to
    // 100.
    DrawRect(Rect(aTopLeft.x, aTopLeft.y - h, w, h), aColor, texture.get());
    _batch.KeepAlive(texture);
}

void UiPainter::PushClip(const Rect& aRect)
{
    _batch.PushClip(aRect);
}

void UiPainter::PopClip()
{
    _batch.PopClip();
}

} // namespace platform
