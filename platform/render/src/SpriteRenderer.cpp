/*
 * Draws a flat quad in the local XY plane, placed so that the pivot lies on the transform's
 * origin. The picture comes from a sprite, which LoadSprite can fetch by path; without one the
 * quad uses the size field, a centred pivot and the material's texture.
 */
#include "platform/render/SpriteRenderer.h"

#include "FrameBuilder.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/Bounds.h"

#include <algorithm>

namespace platform
{
// A sprite that is already set wins over the path. _triedPath is noted before loading, so a path
// that failed is not tried again until it changes.
void SpriteRenderer::LoadSprite()
{
    if (sprite || spritePath.empty() || spritePath == _triedPath)
    {
        return;
    }
    _triedPath = spritePath;
    sprite = Sprite::Load(spritePath);
}

void SpriteRenderer::Awake()
{
    LoadSprite();
}

Vector2 SpriteRenderer::DrawnSize() const
{
    return sprite ? sprite->size() : size;
}

Bounds SpriteRenderer::bounds() const
{
    const Vector2 s = DrawnSize();
    const Vector2 pivot = sprite ? sprite->pivot() : Vector2(0.5f, 0.5f);
    // The offset from pivot to middle: a 2 x 1 sprite with pivot (0, 0) has its centre at (1,
    // 0.5), and a centred pivot gives zero.
    const Vector3 centre((0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y, 0.0f);
    return TransformBounds(Bounds(centre, Vector3(s.x, s.y, 0.0f)), transform().localToWorldMatrix());
}

void SpriteRenderer::Collect(render_detail::FrameBuilder& aFrame, const Camera& /*aCamera*/)
{
    const Vector2 s = DrawnSize();
    const Vector2 pivot = sprite ? sprite->pivot() : Vector2(0.5f, 0.5f);
    const float x0 = -pivot.x * s.x;
    const float y0 = -pivot.y * s.y;
    const float x1 = x0 + s.x;
    const float y1 = y0 + s.y;
    Vector4 uv = sprite ? sprite->uv() : Vector4(0, 0, 1, 1);
    // Flipping swaps texture coordinates only. The corners stay where they are, so bounds() holds
    // for flipped sprites too.
    if (flipX)
    {
        std::swap(uv.x, uv.z);
    }
    if (flipY)
    {
        std::swap(uv.y, uv.w);
    }
    const Matrix4x4 m = transform().localToWorldMatrix();
    const Vector3 p0(m * Vector4(x0, y0, 0, 1));
    const Vector3 p1(m * Vector4(x1, y0, 0, 1));
    const Vector3 p2(m * Vector4(x1, y1, 0, 1));
    const Vector3 p3(m * Vector4(x0, y1, 0, 1));
    const std::shared_ptr<Material>& mat = sharedMaterial();
    const Texture2D* texture = sprite ? sprite->texture().get() : mat->Texture().get();
    const Color32 c = render_detail::ToColor32(FinalColor());
    render_detail::DynVertex* v = aFrame.AddTriangles(texture, 6, sortingOrder, (p0 + p2) * 0.5f);
    v[0] = {p0, {uv.x, uv.y}, c};
    v[1] = {p1, {uv.z, uv.y}, c};
    v[2] = {p2, {uv.z, uv.w}, c};
    v[3] = {p0, {uv.x, uv.y}, c};
    v[4] = {p2, {uv.z, uv.w}, c};
    v[5] = {p3, {uv.x, uv.w}, c};
}

void SpriteRenderer::VisitFields(FieldVisitor& aVisitor)
{
    Renderer::VisitFields(aVisitor);
    aVisitor.Field("sprite", spritePath);
    aVisitor.Field("size", size);
    aVisitor.Field("flipX", flipX);
    aVisitor.Field("flipY", flipY);
    // Only the path is visited, not the sprite, so the picture is fetched once the path is known.
    LoadSprite();
}

} // namespace platform
