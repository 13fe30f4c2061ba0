#pragma once

// Whole-file reads and atomic writes.
//
// Reads tell an absent file (a first run: use defaults) from one that exists but cannot be read
// (permissions, a folder in its place, an I/O error: keep what is there and report it), so callers never
// overwrite data they merely failed to read.
//
// WriteAtomic writes a temporary file beside the target ("<name>.tmp-<random>"), flushes it to disk,
// renames it over the target and flushes the folder: a crash leaves either the old file or the new one,
// never a torn mix. Failures return false with an error text and remove the temporary file.
//
// Thread: any thread; two writers of the same path at once are the caller's problem (the last rename
// wins).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace platform
{

enum class ReadStatus
{
    Ok,
    Absent,     // no file at that path
    Unreadable, // something is there but could not be read; `error` says why
};

struct ReadResult
{
    ReadStatus status = ReadStatus::Absent;
    std::string data;  // the whole content when Ok
    std::string error; // when Unreadable

    bool Ok() const { return status == ReadStatus::Ok; }
    bool Absent() const { return status == ReadStatus::Absent; }
};

class FileIO
{
public:
    static ReadResult Read(const std::filesystem::path& aPath);
    // Replaces the file at aPath with aData atomically (see above). Creates missing parent folders.
    static bool WriteAtomic(const std::filesystem::path& aPath, std::string_view aData, std::string* aError = nullptr);
    // Appends aLine and a newline with one write(2) on a file opened for appending (logs: concurrent
    // appenders never interleave within a line). Not flushed to disk.
    static bool AppendLine(const std::filesystem::path& aPath, std::string_view aLine, std::string* aError = nullptr);
    // Writes 8-bit RGBA (aChannels 4) or RGB (3) pixels, rows top to bottom, aStride bytes apart (0 means
    // aWidth * aChannels), as a PNG, atomically.
    static bool WritePng(const std::filesystem::path& aPath, int aWidth, int aHeight, int aChannels,
                         std::span<const std::uint8_t> aPixels, int aStride = 0, std::string* aError = nullptr);
};

} // namespace platform
