/*
 * Reads and writes whole files with POSIX calls, turning errno values into status codes and
 * readable texts. Read gathers the content in a loop and reports absence apart from other
 * failures. WriteAtomic goes through a temporary file, a flush and a rename, and WritePng encodes
 * into memory and then hands the bytes to WriteAtomic. AppendLine writes straight to the target
 * instead. The error pointer is optional throughout, because SetError ignores a null one.
 */
#include "platform/io/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform
{
namespace
{

void SetError(std::string* aError, std::string aText)
{
    if (aError)
    {
        *aError = std::move(aText);
    }
}

std::string ErrnoText(std::string_view aWhat, const std::filesystem::path& aPath, int aErrno)
{
    std::string text(aWhat);
    text += " ";
    text += aPath.string();
    text += ": ";
    text += std::strerror(aErrno);
    return text;
}

// write may accept fewer bytes than asked, so this advances and repeats until nothing is left. On
// failure errno is still that of the write, and callers read it.
bool WriteAll(int aFd, const char* aData, std::size_t aSize)
{
    while (aSize > 0)
    {
        const ssize_t written = ::write(aFd, aData, aSize);
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        aData += written;
        aSize -= static_cast<std::size_t>(written);
    }
    return true;
}

// One generator per thread means no locking. Twelve hex digits carry 48 random bits, which makes a
// clash between temporary names unlikely.
std::string RandomSuffix()
{
    thread_local std::mt19937_64 random(std::random_device{}());
    static const char digits[] = "0123456789abcdef";
    std::string text(12, '0');
    for (char& c : text)
    {
        c = digits[random() & 15];
    }
    return text;
}

// A rename lives in the folder's own data, so the folder needs its own flush to survive a power
// loss. A bare name such as "a.txt" has an empty parent, which means the current folder. Failures
// here are not reported.
void SyncFolder(const std::filesystem::path& aFolder)
{
    const int fd = ::open(aFolder.empty() ? "." : aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ReadResult FileIO::Read(const std::filesystem::path& aPath)
{
    ReadResult result;
    const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        // Copied at once, since building the message could change errno. Only ENOENT counts as
        // absent; a permission error, for example, is Unreadable.
        const int code = errno;
        if (code == ENOENT)
        {
            result.status = ReadStatus::Absent;
            return result;
        }
        result.status = ReadStatus::Unreadable;
        result.error = ErrnoText("cannot open", aPath, code);
        return result;
    }
    struct stat info{};
    // Opening a folder read-only succeeds, so it has to be caught here by its type.
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode))
    {
        ::close(fd);
        result.status = ReadStatus::Unreadable;
        result.error = "not a regular file: " + aPath.string();
        return result;
    }
    // The size is only a hint for the reservation. The loop below reads until end of file, so a
    // file that reports a different size still comes back whole.
    if (info.st_size > 0)
    {
        result.data.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            const int code = errno;
            ::close(fd);
            result.status = ReadStatus::Unreadable;
            result.error = ErrnoText("cannot read", aPath, code);
            // Drops what was read before the error, so a partial content never leaves with a
            // failed result.
            result.data.clear();
            return result;
        }
        if (got == 0)
        {
            break;
        }
        result.data.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

bool FileIO::WriteAtomic(const std::filesystem::path& aPath, std::string_view aData, std::string* aError)
{
    const std::filesystem::path folder = aPath.parent_path();
    if (!folder.empty())
    {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
        {
            SetError(aError, "cannot create folder " + folder.string() + ": " + error.message());
            return false;
        }
    }
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    // O_EXCL makes the open fail if the name already exists, so another writer's file is not
    // reused.
    std::filesystem::path temporary = aPath;
    temporary += ".tmp-" + RandomSuffix();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        SetError(aError, ErrnoText("cannot create", temporary, errno));
        return false;
    }
    // The flush must come before the rename; otherwise a crash could leave the new name pointing
    // at data that never reached the disk.
    if (!WriteAll(fd, aData.data(), aData.size()) || ::fsync(fd) != 0)
    {
        // Saved first because close and unlink may overwrite errno.
        const int code = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        SetError(aError, ErrnoText("cannot write", temporary, code));
        return false;
    }
    if (::close(fd) != 0)
    {
        const int code = errno;
        ::unlink(temporary.c_str());
        SetError(aError, ErrnoText("cannot write", temporary, code));
        return false;
    }
    if (::rename(temporary.c_str(), aPath.c_str()) != 0)
    {
        const int code = errno;
        ::unlink(temporary.c_str());
        SetError(aError, ErrnoText("cannot replace", aPath, code));
        return false;
    }
    SyncFolder(folder);
    return true;
}

// Unlike WriteAtomic, this does not create missing parent folders; the open fails instead.
bool FileIO::AppendLine(const std::filesystem::path& aPath, std::string_view aLine, std::string* aError)
{
    const int fd = ::open(aPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        SetError(aError, ErrnoText("cannot open", aPath, errno));
        return false;
    }
    // Text and newline are joined in one buffer so that a single write call can carry both.
    std::string line;
    line.reserve(aLine.size() + 1);
    line.append(aLine);
    line.push_back('\n');
    const bool ok = WriteAll(fd, line.data(), line.size());
    const int code = errno;
    ::close(fd);
    if (!ok)
    {
        SetError(aError, ErrnoText("cannot append to", aPath, code));
    }
    return ok;
}

bool FileIO::WritePng(const std::filesystem::path& aPath, int aWidth, int aHeight, int aChannels,
                      std::span<const std::uint8_t> aPixels, int aStride, std::string* aError)
{
    if (aWidth <= 0 || aHeight <= 0 || (aChannels != 3 && aChannels != 4))
    {
        SetError(aError, "bad image size or channel count for " + aPath.string());
        return false;
    }
    const int stride = aStride > 0 ? aStride : aWidth * aChannels;
    // The last row needs no padding after it. For 10 x 4 RGBA with a stride of 48 this is 48 * 3 +
    // 40 = 184 bytes, not 192.
    const std::size_t needed =
        static_cast<std::size_t>(stride) * static_cast<std::size_t>(aHeight - 1) +
        static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aChannels);
    if (stride < aWidth * aChannels || aPixels.size() < needed)
    {
        SetError(aError, "pixel buffer too small for " + aPath.string());
        return false;
    }
    // The image is encoded completely in memory before any file is touched, so an encoding failure
    // leaves an existing target as it was.
    std::string encoded;
    auto sink = [](void* aContext, void* aData, int aSize)
    { static_cast<std::string*>(aContext)->append(static_cast<const char*>(aData), static_cast<std::size_t>(aSize)); };
    if (!stbi_write_png_to_func(sink, &encoded, aWidth, aHeight, aChannels, aPixels.data(), stride))
    {
        SetError(aError, "cannot encode PNG " + aPath.string());
        return false;
    }
    return WriteAtomic(aPath, encoded, aError);
}

} // namespace platform
