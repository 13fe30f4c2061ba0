// ContentLibrary: the game's content folder (scenes, templates, presets, resources, the build's settings)
// and the caches of what was loaded from it.
//
// Paths inside content are relative, with '/' separators and without extension: "templates/egg",
// "presets/pool", "resources/UI/GameOverView/GameOverView". A path that is absolute, contains "..", a
// backslash or an empty segment is refused with a logged error: content files and the command line must not
// reach outside the content folder.
//
// content/build.json:
//     {"scenes": ["Boot", "Menu", "Sandbox"], "layers": {"8": "Line", "9": "Egg"}}
// "scenes" is the build's scene list in order (index 0 is the boot scene; each names
// content/scenes/NAME.scene.json); "layers" names layers 0..31 (0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI" unless renamed).
//
// Templates and presets are cached by path for the life of the library (ClearCache drops them); a template
// whose prototype died with its engine is loaded again. Main thread only.
#pragma once

#include <platform/core/Object.h>
#include <platform/data/AssetRef.h>
#include <platform/data/TemplateRef.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

class ComponentRegistry;
class Engine;
class GameObject;
class Preset;

class ContentLibrary
{
public:
    // Reads aDirectory/build.json at once; a missing or broken one is logged and leaves an empty build list.
    ContentLibrary(std::filesystem::path aDirectory, ComponentRegistry& aRegistry);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // The library the running game uses (Resources and SceneManager default to it); may be null.
    static ContentLibrary* Current();
    static void SetCurrent(ContentLibrary* aLibrary);

    const std::filesystem::path& Directory() const { return _directory; }
    ComponentRegistry& Registry() const { return _registry; }

    // ---- the build ----
    const std::vector<std::string>& BuildScenes() const { return _buildScenes; }
    // -1 when the scene is not in the build.
    int BuildIndexOf(std::string_view aSceneName) const;
    // "" for an index out of range.
    std::string SceneNameByBuildIndex(int aBuildIndex) const;
    // Layer names ("" for an unnamed layer) and the reverse lookup (-1 when no layer has that name).
    const std::array<std::string, 32>& LayerNames() const { return _layers; }
    int LayerByName(std::string_view aName) const;

    // ---- files ----
    // The file of a content path with this extension (".json", ".scene.json"); nullopt (after a logged
    // error) for an unsafe path.
    std::optional<std::filesystem::path> FileOf(std::string_view aPath, std::string_view aExtension) const;
    // The whole file; nullopt when it is missing or unreadable (logged unless aQuiet).
    std::optional<std::string> ReadFile(const std::filesystem::path& aFile, bool aQuiet = false) const;
    // The text of content/resources/PATH.* (first file with that stem, any extension); nullopt when absent.
    std::optional<std::string> ReadResourceText(std::string_view aResourcePath) const;

    // ---- loading ----
    // A template by content path ("templates/egg"), built into aEngine (default: the current engine).
    // Empty after a logged error (missing or malformed file, unknown template, a template cycle).
    TemplateRef LoadTemplate(std::string_view aPath, Engine* aEngine = nullptr);
    // A preset by content path ("presets/pool", "resources/Flintbox/Settings"); null after a logged error
    // (a missing file is not logged with aQuietIfMissing).
    std::shared_ptr<Preset> LoadPreset(std::string_view aPath, bool aQuietIfMissing = false);
    void ClearCache();
    // True for the prototype root of a loaded template (kept in the persistent scene, inactive).
    bool IsTemplatePrototype(const GameObject& aObject) const;

    // True when the path is relative, '/'-separated, without "." or ".." segments, backslashes or NULs.
    static bool IsSafePath(std::string_view aPath);

private:
    void ReadBuildSettings();

    std::filesystem::path _directory;
    ComponentRegistry& _registry;
    std::vector<std::string> _buildScenes;
    std::array<std::string, 32> _layers;
    std::map<std::string, TemplateRef, std::less<>> _templates;
    std::map<std::string, std::shared_ptr<Preset>, std::less<>> _presets;
    std::set<std::string, std::less<>> _loadingTemplates; // cycle guard
    std::set<std::string, std::less<>> _loadingPresets;   // cycle guard
    std::set<std::uint64_t> _prototypes;
};

} // namespace platform
