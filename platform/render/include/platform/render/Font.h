// A TrueType font at one pixel size, through SDL2_ttf. Texts render to cached textures.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform
{

class Font : public std::enable_shared_from_this<Font>
{
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Cached by path and size; null (logged with the path) when the file cannot be opened.
    static std::shared_ptr<Font> Load(const std::filesystem::path& aPath, int aPixelSize);
    // DejaVu Sans, the font of every text of the game: the content's copy (fonts/DejaVuSans.ttf, its licence
    // beside it), else the system's.
    static std::shared_ptr<Font> Default(int aPixelSize);
    static const std::filesystem::path& DefaultPath();

    int pixelSize() const { return _size; }
    // Distance between baselines, in pixels.
    int lineHeight() const;
    int ascent() const;
    // Width and height in pixels of one line of UTF-8 text.
    Vector2 Measure(std::string_view aText) const;
    // The text drawn white on transparent (tint it when drawing); null for empty text. Texts are kept
    // while they are drawn (see ReleaseUnusedTexts), at most 256 a font, and the least recently drawn
    // go once all fonts' texts pass kKeptTextBytes (a score counting up makes a new text each frame).
    std::shared_ptr<Texture2D> RenderText(std::string_view aText) const;
    // Bytes of text images (4 a pixel) the fonts keep between frames, together; texts still held
    // elsewhere (this frame's draw) stay whatever the sum.
    static constexpr std::size_t kKeptTextBytes = std::size_t{1} << 20;
    static std::size_t KeptTextBytes();

    // Called at each scene load: every loaded font lets go of the texts not drawn since the scene load
    // before, so a level's counters and titles do not stay for the rest of the run. Returns how many.
    static std::size_t ReleaseUnusedTexts();
    // Called at each scene load before ReleaseUnusedTexts: the fonts that drew nothing since the scene load
    // before and that nobody else holds are closed (each size is a face of its own, with its shaping
    // caches), so sizes only a past level's effects used do not add up. Returns how many.
    static std::size_t ReleaseUnusedFonts();

private:
    struct Text
    {
        std::string text;
        std::shared_ptr<Texture2D> texture;
        std::uint32_t drawnIn = 0; // the scene-load period it was last drawn in
        std::uint64_t drawnAt = 0; // when it was last drawn, counted over every font's draws
        std::size_t bytes = 0;
    };

    Font() = default;
    // The text's pixels, rows bottom to top; empty (logged) when it cannot be drawn.
    std::vector<Color32> DrawPixels(const std::string& aText, int& aWidth, int& aHeight) const;
    void Forget(std::list<Text>::iterator aText) const;
    static void KeepWithinBytes();

    void* _font = nullptr; // TTF_Font
    int _size = 0;
    mutable std::uint32_t _drawnIn = 0; // the scene-load period it last drew a text in
    mutable std::list<Text> _recent;
    mutable std::unordered_map<std::string, decltype(_recent)::iterator> _byText;
};

} // namespace platform
