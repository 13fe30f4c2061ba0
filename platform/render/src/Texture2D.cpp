#include "platform/render/Texture2D.h"

#include "Gpu.h"
#include "GraphicsState.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"

#include <algorithm>
#include <map>

#include <time.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform
{

Texture2D::Texture2D(int aWidth, int aHeight, Color32 aFill)
    : _width(std::max(1, aWidth)), _height(std::max(1, aHeight)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), aFill)
{
}

Texture2D::~Texture2D() = default;

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::filesystem::path& aPath)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    const std::string path = aPath.string();
    // Rows come top first; GL wants the bottom row first.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr)
    {
        LogError(path, std::string("cannot read the texture: ") + stbi_failure_reason());
        return nullptr;
    }
    // The decoded pixels are taken over in one copy: a texture made at their size first would fill every
    // pixel only for the copy to overwrite it, a fifth of a level load's frame.
    auto texture = std::make_shared<Texture2D>(1, 1);
    texture->_width = w;
    texture->_height = h;
    const auto* first = reinterpret_cast<const Color32*>(data);
    texture->_pixels.assign(first, first + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    stbi_image_free(data);
    texture->_name = aPath.stem().string();
    return texture;
}

namespace
{
double ThreadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1.0e-9 * static_cast<double>(now.tv_nsec);
}

std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& LoadCache()
{
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
    return cache;
}
} // namespace

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view aPath)
{
    auto& cache = LoadCache();
    if (auto it = cache.find(aPath); it != cache.end())
    {
        return it->second;
    }
    if (aPath.empty() || aPath.find("..") != std::string_view::npos || aPath.front() == '/')
    {
        LogError("render", "refused texture path \"" + std::string(aPath) + "\": it must stay inside resources/");
        return nullptr;
    }
    const std::filesystem::path file = Graphics::ContentRoot() / "resources" / (std::string(aPath) + ".png");
    const std::string path = file.string();
    // Only the header is read here; the image is decoded when the texture is first drawn, uploaded and let
    // go. A level's pictures are loaded while the last level's are still on the GPU (they go once the new
    // scene is built), and decoding them here would hold both levels' images at once.
    int w = 0;
    int h = 0;
    int channels = 0;
    if (stbi_info(path.c_str(), &w, &h, &channels) == 0 || w <= 0 || h <= 0)
    {
        LogError(path, std::string("cannot read the texture: ") + stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(1, 1);
    texture->_width = w;
    texture->_height = h;
    std::vector<Color32>().swap(texture->_pixels);
    texture->_name = file.stem().string();
    // Content files do not change while the game runs, so the picture is read again only after a lost
    // context or for a pixel read; the GPU keeps it meanwhile. (A file of the data folder may be written
    // over, so LoadFile's pictures keep their pixels.)
    texture->SetPixelSource([path, w, h]() -> std::vector<Color32> {
        int w2 = 0;
        int h2 = 0;
        int c2 = 0;
        stbi_set_flip_vertically_on_load(1);
        unsigned char* again = stbi_load(path.c_str(), &w2, &h2, &c2, 4);
        if (again == nullptr)
        {
            return {};
        }
        std::vector<Color32> pixels;
        if (w2 == w && h2 == h)
        {
            const auto* first = reinterpret_cast<const Color32*>(again);
            pixels.assign(first, first + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        }
        stbi_image_free(again);
        return pixels;
    });
    cache.emplace(std::string(aPath), texture);
    return texture;
}

std::size_t Texture2D::UnloadUnused()
{
    auto& cache = LoadCache();
    return std::erase_if(cache, [](const auto& aEntry) { return aEntry.second.use_count() == 1; });
}

const std::shared_ptr<Texture2D>& Texture2D::White()
{
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->SetName("White");
        return t;
    }();
    return white;
}

void Texture2D::SetPixelSource(PixelSource aSource)
{
    _source = std::move(aSource);
}

void Texture2D::EnsurePixels() const
{
    if (!_pixels.empty())
    {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    std::vector<Color32> pixels = _source ? _source() : std::vector<Color32>{};
    if (pixels.size() != count)
    {
        LogError("render", "texture " + _name + ": its pixels cannot be made; drawn transparent");
        // Not tried again every frame: the blank pixels are the texture's own now.
        const_cast<Texture2D*>(this)->_source = nullptr;
        pixels.assign(count, Color32{0, 0, 0, 0});
    }
    _pixels = std::move(pixels);
}

const std::vector<Color32>& Texture2D::Pixels() const
{
    EnsurePixels();
    return _pixels;
}

Color32 Texture2D::GetPixel(int aX, int aY) const
{
    EnsurePixels();
    aX = std::clamp(aX, 0, _width - 1);
    aY = std::clamp(aY, 0, _height - 1);
    return _pixels[static_cast<std::size_t>(aY) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(aX)];
}

void Texture2D::SetPixel(int aX, int aY, Color32 aColor)
{
    if (aX < 0 || aY < 0 || aX >= _width || aY >= _height)
    {
        return;
    }
    EnsurePixels();
    // Changed pixels are no longer what the source makes.
    _source = nullptr;
    _pixels[static_cast<std::size_t>(aY) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(aX)] = aColor;
    _dirty = true;
}

void Texture2D::SetPixels(std::vector<Color32> aPixels)
{
    if (aPixels.size() != static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height))
    {
        LogError("render", "texture " + _name + ": SetPixels needs width x height pixels; ignored");
        return;
    }
    _pixels = std::move(aPixels);
    _source = nullptr;
    _dirty = true;
}

unsigned Texture2D::GpuId() const
{
    if (!gpu::HasContext())
    {
        return 0;
    }
    if (!_gpu || _gpu->generation != gpu::ContextGeneration())
    {
        _gpu = std::make_unique<gpu::TextureObject>();
        _gpu->generation = gpu::ContextGeneration();
        glGenTextures(1, &_gpu->id);
        _dirty = true;
    }
    if (_dirty)
    {
        // A content picture is decoded here, at its first draw: the renderer's own work, so it is counted in
        // the frame's build time like the rest of it.
        const double decodeStart = _pixels.empty() ? ThreadCpuSeconds() : 0.0;
        EnsurePixels();
        if (decodeStart != 0.0)
        {
            render_detail::State().stats.buildSeconds += ThreadCpuSeconds() - decodeStart;
        }
        glBindTexture(GL_TEXTURE_2D, _gpu->id);
        // The sampling state goes first: a texture whose filter still asks for mipmaps when its image
        // arrives is given room for a whole mipmap chain by the driver (a third more), never used here.
        const GLint filter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
        _dirty = false;
    }
    if (_source && !_pixels.empty())
    {
        // The driver has its own copy; ours would only double the image's memory.
        std::vector<Color32>().swap(_pixels);
    }
    return _gpu->id;
}

} // namespace platform
