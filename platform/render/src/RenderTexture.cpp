/*
 * Keeps an offscreen framebuffer with a colour texture and an optional depth buffer. GL objects
 * are made lazily in Bind, and made again when the context generation has changed. ColorTexture
 * and ReadPixels both go through Bind, so either may create the target, and both leave it as the
 * bound framebuffer.
 */
#include "platform/render/RenderTexture.h"

#include "Gpu.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace platform
{

struct RenderTexture::Gpu
{
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    std::uint32_t generation = 0;

    // GL names are only deleted in the context generation that made them; in a newer one the same
    // numbers may belong to other objects. Generation 0 marks an object that was never filled in.
    ~Gpu()
    {
        if (generation == gpu::ContextGeneration() && generation != 0)
        {
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &color);
            if (depth != 0)
            {
                glDeleteRenderbuffers(1, &depth);
            }
        }
    }
};

// No GL call is made here, so a render texture can be constructed before a context exists. Sizes
// below 1 become 1.
RenderTexture::RenderTexture(int aWidth, int aHeight, int aDepthBits)
    : _width(std::max(1, aWidth)), _height(std::max(1, aHeight)), _depthBits(aDepthBits)
{
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Bind() const
{
    if (!gpu::HasContext())
    {
        return false;
    }
    if (!_gpu || _gpu->generation != gpu::ContextGeneration())
    {
        // Replacing a stale object runs its destructor, which skips the deletes because the
        // generations differ.
        _gpu = std::make_unique<Gpu>();
        _gpu->generation = gpu::ContextGeneration();
        glGenFramebuffers(1, &_gpu->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _gpu->framebuffer);
        glGenTextures(1, &_gpu->color);
        glBindTexture(GL_TEXTURE_2D, _gpu->color);
        // Sampling state before the image, so that no mipmap chain is allocated (see Texture2D::GpuId).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _gpu->color, 0);
        // Zero depth bits means no depth attachment; 1 to 16 give a 16-bit buffer, and anything
        // above gives 24 bits.
        if (_depthBits > 0)
        {
            glGenRenderbuffers(1, &_gpu->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, _gpu->depth);
            glRenderbufferStorage(GL_RENDERBUFFER, _depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                  _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _gpu->depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            LogError("render", "a " + std::to_string(_width) + " x " + std::to_string(_height) +
                                   " render texture could not be made");
            // The reset deletes the half-made objects and leaves _gpu empty, so the next Bind
            // tries again from the start.
            _gpu.reset();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    // Creation has bound it already; this line serves the calls that find a finished target.
    glBindFramebuffer(GL_FRAMEBUFFER, _gpu->framebuffer);
    return true;
}

unsigned RenderTexture::ColorTexture() const
{
    return Bind() ? _gpu->color : 0;
}

std::vector<Color32> RenderTexture::ReadPixels() const
{
    if (!Bind())
    {
        return {};
    }
    // Rows arrive bottom first, as GL delivers them. Four bytes per pixel make each row a multiple
    // of the pack alignment, so there is no padding between rows.
    std::vector<Color32> pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace platform
