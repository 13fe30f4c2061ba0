/*
 * Keeps one process-wide data folder path behind a mutex and creates the folder on demand, whether
 * it is first reached through Set, Path or File.
 */
#include "platform/io/DataFolder.h"

#include "ServiceLog.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace platform
{
namespace
{

std::mutex gMutex;
std::filesystem::path gPath;
bool gCreated = false;

// Callers hold gMutex. After a failure gCreated stays false, so the next Path() tries, and logs,
// again.
void EnsureCreated()
{
    if (gCreated)
    {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(gPath, error);
    if (error)
    {
        Log(LogLevel::Error, "io", "cannot create data folder " + gPath.string() + ": " + error.message());
        return;
    }
    gCreated = true;
}

} // namespace

std::filesystem::path DataFolder::DefaultPath()
{
    constexpr const char* kApp = "EggSmash";
    // An empty variable counts as unset. With no XDG_DATA_HOME and HOME=/home/u this gives
    // /home/u/.local/share/EggSmash; with neither, the relative folder "data".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    {
        return std::filesystem::path(xdg) / kApp;
    }
    if (const char* home = std::getenv("HOME"); home && *home)
    {
        return std::filesystem::path(home) / ".local" / "share" / kApp;
    }
    return std::filesystem::path("data");
}

void DataFolder::Set(const std::filesystem::path& aPath)
{
    std::lock_guard lock(gMutex);
    gPath = aPath.empty() ? DefaultPath() : aPath;
    gCreated = false;
    EnsureCreated();
}

const std::filesystem::path& DataFolder::Path()
{
    std::lock_guard lock(gMutex);
    if (gPath.empty())
    {
        gPath = DefaultPath();
    }
    EnsureCreated();
    return gPath;
}

std::filesystem::path DataFolder::File(std::string_view aName) { return Path() / std::filesystem::path(aName); }

} // namespace platform
