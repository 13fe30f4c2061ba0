/*
 * Creates a uniquely named folder and deletes it with its contents when the object goes out of
 * scope. If creation fails, Path() stays empty.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder under the system temp folder, removed with everything in it at scope exit.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
        // mkdtemp writes the real name over the six X in place, so pattern is only usable
        // afterwards.
        if (::mkdtemp(pattern.data()) != nullptr)
        {
            _path = pattern;
        }
    }
    ~TempDir()
    {
        std::error_code error;
        // Owner rights come back first, since a test may have removed them and the folder could
        // then not be emptied.
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& aName) const { return _path / aName; }

private:
    std::filesystem::path _path;
};
