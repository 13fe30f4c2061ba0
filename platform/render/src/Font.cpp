/*
 * Opens fonts through SDL_ttf, shared by path and pixel size, and turns lines of text into white
 * textures that are kept for reuse. RenderText looks a text up in _byText, draws it when absent,
 * then trims the kept texts by count within the font and by bytes across fonts. _recent holds the
 * texts and _byText points into it, so the two must change together, with gTextBytes following.
 * ReleaseUnusedFonts has to run before ReleaseUnusedTexts, which advances the period: afterwards
 * no font would count as drawn in the current one.
 */
#include "platform/render/Font.h"

#include "platform/core/Log.h"
#include "platform/render/Graphics.h"

#include <SDL2/SDL_ttf.h>

#include <iterator>
#include <map>

namespace platform
{
namespace
{

// Success is remembered but failure is not, so a later Load tries again and logs again.
bool EnsureTtf()
{
    static bool ready = false;
    if (!ready)
    {
        if (TTF_Init() != 0)
        {
            LogError("render", std::string("fonts unavailable: ") + TTF_GetError());
            return false;
        }
        ready = true;
    }
    return true;
}

constexpr std::size_t kKeptTexts = 256;

// Counts scene loads (ReleaseUnusedTexts); a text remembers the one it was last drawn after.
std::uint32_t gTextPeriod = 0;
// Counts every font's RenderText calls: the order texts were last drawn in, across fonts.
std::uint64_t gDraws = 0;
// The image bytes of every font's kept texts.
std::size_t gTextBytes = 0;

std::map<std::pair<std::string, int>, std::shared_ptr<Font>>& LoadedFonts()
{
    static std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;
    return fonts;
}

} // namespace

// The byte total is shared by the fonts, so this font's part must come off it. At program end the
// cached fonts may outlive SDL_ttf, and a font must not be closed after the library has shut down.
Font::~Font()
{
    for (const Text& text : _recent)
    {
        gTextBytes -= text.bytes;
    }
    if (_font != nullptr && TTF_WasInit() != 0)
    {
        TTF_CloseFont(static_cast<TTF_Font*>(_font));
    }
}

// Chosen again on each call, so a changed content root takes effect. The reference is to one
// static path that the next call overwrites.
const std::filesystem::path& Font::DefaultPath()
{
    // The content's own copy (it ships with the game, licence beside it); the system's where a content
    // folder without it is used.
    static std::filesystem::path path;
    const std::filesystem::path own = Graphics::ContentRoot() / "fonts" / "DejaVuSans.ttf";
    std::error_code ec;
    path = std::filesystem::is_regular_file(own, ec) ? own
                                                     : std::filesystem::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return path;
}

// The size is raised to 1 before the key is made, so sizes 0 and 1 share an entry. A failed open
// is not cached and is tried again next time. A new font counts as drawn in the current period,
// which keeps ReleaseUnusedFonts from dropping it before its first text.
std::shared_ptr<Font> Font::Load(const std::filesystem::path& aPath, int aPixelSize)
{
    auto& cache = LoadedFonts();
    const int size = std::max(1, aPixelSize);
    const auto key = std::make_pair(aPath.string(), size);
    if (auto it = cache.find(key); it != cache.end())
    {
        return it->second;
    }
    if (!EnsureTtf())
    {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), size);
    if (font == nullptr)
    {
        LogError(key.first, std::string("cannot open the font: ") + TTF_GetError());
        return nullptr;
    }
    std::shared_ptr<Font> result(new Font());
    result->_font = font;
    result->_size = size;
    result->_drawnIn = gTextPeriod;
    cache.emplace(key, result);
    return result;
}

std::shared_ptr<Font> Font::Default(int aPixelSize)
{
    return Load(DefaultPath(), aPixelSize);
}

int Font::lineHeight() const
{
    return TTF_FontLineSkip(static_cast<TTF_Font*>(_font));
}

int Font::ascent() const
{
    return TTF_FontAscent(static_cast<TTF_Font*>(_font));
}

Vector2 Font::Measure(std::string_view aText) const
{
    if (aText.empty())
    {
        return {0.0f, static_cast<float>(TTF_FontHeight(static_cast<TTF_Font*>(_font)))};
    }
    int w = 0;
    int h = 0;
    const std::string text(aText);
    TTF_SizeUTF8(static_cast<TTF_Font*>(_font), text.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Draws in white, with the glyph shapes in the alpha, so the colour can come from the draw. The
// width and height are written only on success; an empty result means failure.
std::vector<Color32> Font::DrawPixels(const std::string& aText, int& aWidth, int& aHeight) const
{
    SDL_Surface* surface = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(_font), aText.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr)
    {
        LogWarning("render", std::string("text not drawn: ") + TTF_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr)
    {
        return {};
    }
    aWidth = rgba->w;
    aHeight = rgba->h;
    std::vector<Color32> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
    {
        // Surfaces run top to bottom, textures bottom to top.
        const auto* row = reinterpret_cast<const Color32*>(static_cast<const unsigned char*>(rgba->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * rgba->pitch);
        std::copy_n(row, rgba->w, pixels.begin() + static_cast<std::ptrdiff_t>(rgba->h - 1 - y) * rgba->w);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return pixels;
}

std::shared_ptr<Texture2D> Font::RenderText(std::string_view aText) const
{
    if (aText.empty())
    {
        return nullptr;
    }
    ++gDraws;
    _drawnIn = gTextPeriod;
    const std::string text(aText);
    if (auto it = _byText.find(text); it != _byText.end())
    {
        // Splicing moves the entry to the front without invalidating iterators, so the one stored
        // in _byText stays good.
        _recent.splice(_recent.begin(), _recent, it->second);
        it->second->drawnIn = gTextPeriod;
        it->second->drawnAt = gDraws;
        return it->second->texture;
    }
    int w = 0;
    int h = 0;
    std::vector<Color32> pixels = DrawPixels(text, w, h);
    if (pixels.empty())
    {
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h);
    // Must come before SetPixelSource, because SetPixels drops any source.
    texture->SetPixels(std::move(pixels));
    texture->SetName(text);
    // Drawn again after a lost context or for a pixel read; the GPU holds it meanwhile.
    texture->SetPixelSource([font = weak_from_this(), text]() -> std::vector<Color32> {
        // The font holds its texts' textures, so a strong pointer here would form a cycle and
        // neither would be freed. Once the font is gone, no pixels are returned.
        const std::shared_ptr<const Font> alive = font.lock();
        int w2 = 0;
        int h2 = 0;
        return alive ? alive->DrawPixels(text, w2, h2) : std::vector<Color32>{};
    });
    // A text of 200 by 20 pixels counts as 16000 bytes.
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * sizeof(Color32);
    _recent.push_front({text, texture, gTextPeriod, gDraws, bytes});
    _byText[text] = _recent.begin();
    gTextBytes += bytes;
    while (_recent.size() > kKeptTexts)
    {
        // The count limit drops the oldest text even if someone holds its texture; the holder's
        // pointer keeps that texture alive.
        Forget(std::prev(_recent.end()));
    }
    // The local pointer is a second owner of the new texture, so this pass cannot pick the text
    // just added.
    KeepWithinBytes();
    return texture;
}

void Font::Forget(std::list<Text>::iterator aText) const
{
    gTextBytes -= aText->bytes;
    // The key is read from the list entry, so the map entry goes first.
    _byText.erase(aText->text);
    _recent.erase(aText);
}

std::size_t Font::KeptTextBytes()
{
    return gTextBytes;
}

void Font::KeepWithinBytes()
{
    // Each font's list runs from the most to the least recently drawn, so the oldest text of all is near
    // the end of one of them. A text someone still holds frees nothing and is likely on screen: it stays.
    while (gTextBytes > kKeptTextBytes)
    {
        const Font* owner = nullptr;
        std::list<Text>::iterator oldest;
        for (const auto& [key, font] : LoadedFonts())
        {
            for (auto it = font->_recent.rbegin(); it != font->_recent.rend(); ++it)
            {
                if (it->texture.use_count() == 1)
                {
                    if (owner == nullptr || it->drawnAt < oldest->drawnAt)
                    {
                        owner = font.get();
                        // A reverse iterator's base is one place further on; stepping back gives
                        // the same text.
                        oldest = std::prev(it.base());
                    }
                    break;
                }
            }
        }
        // With every kept text held elsewhere nothing can be freed, so the total may stay above
        // the limit.
        if (owner == nullptr)
        {
            return;
        }
        owner->Forget(oldest);
    }
}

std::size_t Font::ReleaseUnusedFonts()
{
    return std::erase_if(LoadedFonts(), [](const auto& aEntry) {
        // A use count of 1 means that the cache is the sole owner.
        return aEntry.second->_drawnIn != gTextPeriod && aEntry.second.use_count() == 1;
    });
}

// A text drawn in period 3 survives the call that ends period 3 and goes at the one that ends
// period 4, unless it was drawn again in between.
std::size_t Font::ReleaseUnusedTexts()
{
    std::size_t released = 0;
    for (auto& [key, font] : LoadedFonts())
    {
        for (auto it = font->_recent.begin(); it != font->_recent.end();)
        {
            if (it->drawnIn != gTextPeriod)
            {
                const auto next = std::next(it);
                font->Forget(it);
                it = next;
                ++released;
            }
            else
            {
                ++it;
            }
        }
    }
    ++gTextPeriod;
    return released;
}

} // namespace platform
