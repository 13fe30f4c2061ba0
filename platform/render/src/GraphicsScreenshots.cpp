/*
 * Saves the drawn screen as a PNG and reads its pixels back. Graphics::Screenshot draws the scene
 * and writes it at once, while a request is only stored in the shared GraphicsState until
 * TakeDueScreenshot sees its frame number arrive. Both routes go through WriteScreen, which reads
 * the screen target and passes the pixels to Graphics::WritePng, where they are flipped and
 * packed.
 */
#include "GraphicsState.h"

#include "platform/core/Log.h"
#include "platform/io/FileIO.h"

#include <charconv>

namespace platform
{

namespace render_detail
{

bool WriteScreen(const std::filesystem::path& aPath)
{
    GraphicsState& s = State();
    if (!s.screenTarget)
    {
        LogError(aPath.string(), "screenshot not written: nothing has been drawn");
        return false;
    }
    const std::vector<Color32> pixels = s.screenTarget->ReadPixels();
    if (pixels.empty())
    {
        LogError(aPath.string(), "screenshot not written: the screen could not be read");
        return false;
    }
    // Alpha is left out, so what blending left in the target's alpha channel can't make the image
    // see-through.
    if (!Graphics::WritePng(aPath, s.screenTarget->width(), s.screenTarget->height(), pixels, false))
    {
        return false;
    }
    LogInfo(aPath.string(), "screenshot written");
    return true;
}

// Writes on the first call whose frame has reached the requested one. With a request for 10 and
// calls for 9 and then 12, the file is written at 12.
void TakeDueScreenshot(std::int64_t aFrame)
{
    GraphicsState& s = State();
    // Requests without a frame wait for Shutdown.
    if (!s.screenshot.pending || s.screenshot.frame < 0 || aFrame < s.screenshot.frame)
    {
        return;
    }
    // Cleared before the write, so a failure is recorded once in screenshotFailed and not retried
    // on each later frame.
    s.screenshot.pending = false;
    if (!WriteScreen(s.screenshot.path))
    {
        s.screenshotFailed = true;
    }
}

} // namespace render_detail

using render_detail::State;

bool Graphics::Screenshot(const std::filesystem::path& aPath)
{
    if (!HasDevice())
    {
        LogError(aPath.string(), "screenshot not written: no graphics device");
        return false;
    }
    render_detail::DrawScene(true);
    return render_detail::WriteScreen(aPath);
}

void Graphics::RequestScreenshot(const std::filesystem::path& aPath, std::int64_t aFrame)
{
    // There is one slot, so a new request replaces one that is still pending.
    State().screenshot = {aPath, aFrame, true};
}

bool Graphics::ScreenshotPending()
{
    return State().screenshot.pending;
}

bool Graphics::RequestScreenshotFromArgument(const std::string& aArgument)
{
    // Searching from the end lets the path itself hold an '@': "a@b@5" gives the path "a@b" and
    // frame 5.
    const auto at = aArgument.rfind('@');
    if (at == std::string::npos)
    {
        RequestScreenshot(aArgument, -1);
        return !aArgument.empty();
    }
    const std::string frameText = aArgument.substr(at + 1);
    std::int64_t frame = -1;
    const auto [end, error] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
    // The end check rejects trailing text, as in "out.png@12x", where parsing stops at the x. An
    // '@' in first place would leave no file name.
    if (error != std::errc() || end != frameText.data() + frameText.size() || frame < 0 || at == 0)
    {
        LogError("render", "--screenshot " + aArgument + ": expected FILE or FILE@FRAME with a frame >= 0");
        return false;
    }
    RequestScreenshot(aArgument.substr(0, at), frame);
    return true;
}

std::vector<Color32> Graphics::ReadScreenPixels()
{
    auto& s = State();
    if (!HasDevice() || !s.screenTarget)
    {
        return {};
    }
    return s.screenTarget->ReadPixels();
}

Color32 Graphics::ReadScreenPixel(int aX, int aY)
{
    auto& s = State();
    if (!HasDevice() || !s.screenTarget || aX < 0 || aY < 0 || aX >= s.screenTarget->width() ||
        aY >= s.screenTarget->height())
    {
        return {0, 0, 0, 0};
    }
    // glReadPixels reads the framebuffer bound at the time, so the target has to be bound first.
    s.screenTarget->Bind();
    Color32 c;
    glReadPixels(aX, aY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    return c;
}

bool Graphics::WritePng(const std::filesystem::path& aPath, int aWidth, int aHeight,
                        const std::vector<Color32>& aPixels, bool aAlpha)
{
    // The factors are widened before multiplying so that a large size can't overflow int.
    if (aWidth <= 0 || aHeight <= 0 || aPixels.size() != static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight))
    {
        LogError(aPath.string(), "PNG not written: the pixel count does not match the size");
        return false;
    }
    const int channels = aAlpha ? 4 : 3;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight) *
                                    static_cast<std::size_t>(channels));
    // PNG rows run top to bottom.
    std::size_t o = 0;
    // The source rows start at the bottom, so a height of 3 copies rows 2, 1, 0 while o simply
    // runs forward.
    for (int y = aHeight - 1; y >= 0; --y)
    {
        for (int x = 0; x < aWidth; ++x)
        {
            const Color32& c = aPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(aWidth) + static_cast<std::size_t>(x)];
            bytes[o++] = c.r;
            bytes[o++] = c.g;
            bytes[o++] = c.b;
            if (aAlpha)
            {
                bytes[o++] = c.a;
            }
        }
    }
    std::string error;
    if (!FileIO::WritePng(aPath, aWidth, aHeight, channels, bytes, 0, &error))
    {
        LogError(aPath.string(), "PNG not written: " + error);
        return false;
    }
    return true;
}

} // namespace platform
