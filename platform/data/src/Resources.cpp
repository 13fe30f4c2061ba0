/*
 * Looks up text, templates and presets by resource path through the current content library. Each
 * loader first fetches that library and returns an empty result, after logging an error, when
 * there is none.
 */
#include <platform/core/Log.h>
#include <platform/data/Resources.h>

#include <filesystem>

namespace platform
{

namespace
{
ContentLibrary* Library(std::string_view aPath)
{
    ContentLibrary* library = ContentLibrary::Current();
    if (!library)
        LogError("resources", "no content library for \"" + std::string(aPath) + "\"");
    return library;
}

bool Exists(const ContentLibrary& aLibrary, const std::string& aPath)
{
    std::optional<std::filesystem::path> file = aLibrary.FileOf(aPath, ".json");
    std::error_code ec;
    // The error_code overload keeps a filesystem failure from throwing; it simply counts as "not
    // there".
    return file && std::filesystem::is_regular_file(*file, ec);
}
} // namespace

std::optional<std::string> Resources::LoadText(std::string_view aPath)
{
    ContentLibrary* library = Library(aPath);
    return library ? library->ReadResourceText(aPath) : std::nullopt;
}

TemplateRef Resources::LoadTemplate(std::string_view aPath)
{
    ContentLibrary* library = Library(aPath);
    if (!library)
        return {};
    const std::string path = "resources/" + std::string(aPath);
    // Checked up front so that a template that does not exist gives an empty result without
    // reaching the library's loader.
    if (!Exists(*library, path))
        return {};
    return library->LoadTemplate(path);
}

std::shared_ptr<Preset> Resources::LoadPreset(std::string_view aPath)
{
    ContentLibrary* library = Library(aPath);
    if (!library)
        return nullptr;
    return library->LoadPreset("resources/" + std::string(aPath), true);
}

} // namespace platform
