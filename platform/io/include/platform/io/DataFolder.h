#pragma once

// The app's persistent data folder: the player's preference database, cached downloads, the publisher
// settings file and the SDK call log live here.
//
// The app sets it from --data-dir at boot; without that it is the user's data directory
// ($XDG_DATA_HOME/EggSmash, else $HOME/.local/share/EggSmash, else ./data). The folder is created on first
// use. Tests point it at a temporary folder.
//
// Thread: Set() on the main thread before other threads start using it; Path() from any thread after.

#include <filesystem>
#include <string_view>

namespace platform
{

class DataFolder
{
public:
    // Sets the folder (created if missing). An empty path returns to the default.
    static void Set(const std::filesystem::path& aPath);
    // The folder, created if it does not exist yet (a failure is logged; the path is returned anyway).
    static const std::filesystem::path& Path();
    // Path() / aName. aName is a plain file name or a relative path chosen by the game, never outside
    // input.
    static std::filesystem::path File(std::string_view aName);
    // The user's data directory for this app, as described above.
    static std::filesystem::path DefaultPath();
};

} // namespace platform
