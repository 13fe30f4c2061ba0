#include "platform/ui/UiPainting.h"

#include "platform/ui/UiSystem.h"

#include <platform/render/Font.h>
#include <platform/render/Graphics.h>
#include <platform/render/Sprite.h>
#include <platform/render/UiPainter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace platform
{
namespace
{

constexpr int kRadialSlices = 64;

const Sprite* SpriteFor(const UiDrawItem& aItem)
{
    if (aItem.sprite != nullptr)
        return aItem.sprite;
    if (aItem.spritePath == nullptr)
        return nullptr;
    // Loaded once per path, misses included, so a missing sprite is logged once.
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    auto it = cache.find(*aItem.spritePath);
    if (it == cache.end())
        it = cache.emplace(*aItem.spritePath, Sprite::Load(*aItem.spritePath)).first;
    return it->second.get();
}

// A point of the element's quad at (s, t) in [0, 1]^2 from its lower-left corner.
Vector2 At(const UiDrawItem& aItem, float s, float t)
{
    const Vector2 ll = aItem.corners[0];
    const Vector2 right = aItem.corners[3] - ll;
    const Vector2 up = aItem.corners[1] - ll;
    return ll + right * s + up * t;
}

Vector2 UvAt(const Vector4& aUv, float s, float t)
{
    return {aUv.x + (aUv.z - aUv.x) * s, aUv.y + (aUv.w - aUv.y) * t};
}

// The sub-rectangle [s0, s1] x [t0, t1] of the quad.
void DrawPart(UiPainter& aPainter, const UiDrawItem& aItem, const Texture2D* aTexture, const Vector4& aUv, float s0,
              float t0, float s1, float t1)
{
    const std::array<Vector2, 4> corners = {At(aItem, s0, t0), At(aItem, s1, t0), At(aItem, s1, t1), At(aItem, s0, t1)};
    const Vector2 uv0 = UvAt(aUv, s0, t0);
    const Vector2 uv1 = UvAt(aUv, s1, t1);
    aPainter.DrawQuad(corners, aItem.color, aTexture, Vector4(uv0, uv1));
}

// Where a ray from the centre at this angle (degrees clockwise from up) leaves the unit square.
Vector2 SquareEdge(float aDegrees)
{
    const float a = aDegrees * 3.14159265f / 180.0f;
    const Vector2 d(std::sin(a), std::cos(a));
    const float k = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return Vector2(0.5f) + d * k;
}

void DrawRadial(UiPainter& aPainter, const UiDrawItem& aItem, const Texture2D* aTexture, const Vector4& aUv)
{
    // Origins: 0 top, 1 right, 2 bottom, 3 left.
    const float start = static_cast<float>(((aItem.fillOrigin % 4) + 4) % 4) * 90.0f;
    const float sweep = 360.0f * aItem.fillAmount;
    const int slices = std::max(1, static_cast<int>(std::ceil(kRadialSlices * aItem.fillAmount)));
    const float dir = aItem.fillClockwise ? 1.0f : -1.0f;
    const Vector2 c(0.5f);
    for (int i = 0; i < slices; ++i)
    {
        const float a0 = start + dir * sweep * static_cast<float>(i) / static_cast<float>(slices);
        const float a1 = start + dir * sweep * static_cast<float>(i + 1) / static_cast<float>(slices);
        const Vector2 p0 = SquareEdge(a0);
        const Vector2 p1 = SquareEdge(a1);
        // A triangle as a quad with two equal corners.
        const std::array<Vector2, 4> corners = {At(aItem, c.x, c.y), At(aItem, p0.x, p0.y), At(aItem, p1.x, p1.y),
                                                At(aItem, c.x, c.y)};
        // The slice's texture box; exact enough for the small slices drawn.
        const float s0 = std::min({c.x, p0.x, p1.x}), s1 = std::max({c.x, p0.x, p1.x});
        const float t0 = std::min({c.y, p0.y, p1.y}), t1 = std::max({c.y, p0.y, p1.y});
        aPainter.DrawQuad(corners, aItem.color, aTexture, Vector4(UvAt(aUv, s0, t0), UvAt(aUv, s1, t1)));
    }
}

void DrawQuadItem(UiPainter& aPainter, const UiDrawItem& aItem)
{
    const Sprite* sprite = SpriteFor(aItem);
    const Texture2D* texture = sprite ? sprite->texture().get() : nullptr;
    const Vector4 uv = sprite ? sprite->uv() : Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    const float a = aItem.fillAmount;
    switch (aItem.fillMethod)
    {
    case 0:
        DrawPart(aPainter, aItem, texture, uv, 0.0f, 0.0f, 1.0f, 1.0f);
        break;
    case 1: // horizontal: from the left, or from the right
        if (a > 0.0f)
        {
            if (aItem.fillOrigin == 1)
                DrawPart(aPainter, aItem, texture, uv, 1.0f - a, 0.0f, 1.0f, 1.0f);
            else
                DrawPart(aPainter, aItem, texture, uv, 0.0f, 0.0f, a, 1.0f);
        }
        break;
    case 2: // vertical: from the bottom, or from the top
        if (a > 0.0f)
        {
            if (aItem.fillOrigin == 1)
                DrawPart(aPainter, aItem, texture, uv, 0.0f, 1.0f - a, 1.0f, 1.0f);
            else
                DrawPart(aPainter, aItem, texture, uv, 0.0f, 0.0f, 1.0f, a);
        }
        break;
    default:
        if (a > 0.0f)
            DrawRadial(aPainter, aItem, texture, uv);
        break;
    }
}

void DrawTextItem(UiPainter& aPainter, const UiDrawItem& aItem)
{
    if (aItem.text == nullptr || aItem.text->empty())
        return;
    const int size = std::max(1, static_cast<int>(std::lround(aItem.fontPixels)));
    // Not held here: the renderer closes the sizes no scene draws any more, and one is opened again when
    // it is drawn again.
    // A font that cannot be opened is logged once, not tried again each frame.
    struct Cached
    {
        std::weak_ptr<Font> font;
        bool missing = false;
    };
    static std::map<int, Cached> fonts;
    Cached& cached = fonts[size];
    if (cached.missing)
        return;
    std::shared_ptr<Font> font = cached.font.lock();
    if (!font)
    {
        font = Font::Default(size);
        cached.font = font;
        cached.missing = font == nullptr;
    }
    if (font == nullptr)
        return;
    float x0 = aItem.corners[0].x, x1 = x0, y0 = aItem.corners[0].y, y1 = y0;
    for (const Vector2& c : aItem.corners)
    {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    const Vector2 measured = font->Measure(*aItem.text);
    const int column = aItem.alignment % 3;
    const int row = aItem.alignment / 3;
    const float left = x0 + (x1 - x0 - measured.x) * 0.5f * static_cast<float>(column);
    const float top = y1 - (y1 - y0 - measured.y) * 0.5f * static_cast<float>(row);
    aPainter.DrawText(*aItem.text, *font, Vector2(std::round(left), std::round(top)), aItem.color);
}

} // namespace

void PaintUi(UiSystem& aSystem, UiPainter& aPainter)
{
    for (const UiDrawItem& item : aSystem.BuildDrawList())
    {
        const bool clipped = item.clip.width >= 0.0f;
        if (clipped)
            aPainter.PushClip(item.clip);
        if (item.kind == UiDrawItem::Kind::Text)
            DrawTextItem(aPainter, item);
        else
            DrawQuadItem(aPainter, item);
        if (clipped)
            aPainter.PopClip();
    }
}

void InstallUiPainter()
{
    Graphics::SetUiDrawHook([](UiPainter& aPainter) {
        if (UiSystem* ui = UiSystem::Current())
            PaintUi(*ui, aPainter);
    });
}

} // namespace platform
