/*
 * Turns the files of one content directory into build settings, resource text, templates and
 * presets. The constructor reads build.json; the other loads run on demand and go through a path
 * check, a size-limited read and, for templates and presets, a JSON parse. Templates and presets
 * are cached by path, and the sets of paths being loaded stop one that reaches itself. Failed
 * loads are not cached, so the next call tries again.
 */
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/Preset.h>
#include <platform/data/Template.h>

#include "FieldIO.h"
#include "SceneBuilder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platform
{

namespace
{

ContentLibrary* gCurrent = nullptr;

// Content files are small; anything bigger is a mistake or hostile.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Presets are not in a scene: references to scene objects are refused, templates and assets load.
class PresetEnvironment final : public data::ReadEnvironment
{
public:
    PresetEnvironment(ContentLibrary& aLibrary) : _library(aLibrary) {}

    // Null is the one value accepted here, and it clears the slot; anything else is an error for
    // the caller to report.
    bool ReadReference(const data::Json& aValue, ReferenceSlot& aSlot, std::string& aError) override
    {
        if (aValue.is_null())
        {
            aSlot.SetObject(nullptr);
            return true;
        }
        aError = "a preset cannot refer to scene objects";
        return false;
    }
    bool ReadObject(const data::Json& aValue, Ref<GameObject>& aObject, std::string& aError) override
    {
        if (aValue.is_null())
        {
            aObject.Reset();
            return true;
        }
        aError = "a preset cannot refer to scene objects";
        return false;
    }
    // Loads through the library without naming an engine, so a template that is not cached yet
    // needs a current engine.
    bool ReadTemplate(const data::Json& aValue, TemplateRef& aTemplate, std::string& aError) override
    {
        if (aValue.is_null())
        {
            aTemplate = {};
            return true;
        }
        if (!aValue.is_string())
        {
            aError = "expected a template path or null";
            return false;
        }
        // A template that fails to load leaves the field as it was, as in scenes.
        TemplateRef loaded = _library.LoadTemplate(aValue.get_ref<const std::string&>());
        if (!loaded)
        {
            aError = "template \"" + aValue.get<std::string>() + "\" could not be loaded";
            return false;
        }
        aTemplate = std::move(loaded);
        return true;
    }
    bool ReadAsset(const data::Json& aValue, AssetSlot& aSlot, std::string& aError) override
    {
        return data::ReadLibraryAsset(_library, aValue, aSlot, aError);
    }
    // An unknown name still writes -1 to aLayer, so check the result before using it.
    bool LayerByName(std::string_view aName, int& aLayer) override
    {
        aLayer = _library.LayerByName(aName);
        return aLayer >= 0;
    }

private:
    ContentLibrary& _library;
};

// Catches the parser's exceptions here, so that callers only have to test for an empty result.
std::optional<data::Json> ParseJson(const std::string& aText, const std::string& aLabel)
{
    try
    {
        return data::Json::parse(aText);
    }
    catch (const data::Json::exception& e)
    {
        LogError(aLabel, std::string("not valid JSON: ") + data::ShortError(e.what()));
        return std::nullopt;
    }
}

} // namespace

ContentLibrary::ContentLibrary(std::filesystem::path aDirectory, ComponentRegistry& aRegistry)
    : _directory(std::move(aDirectory)), _registry(aRegistry)
{
    // The default names go in before build.json is read, so that an entry such as "4": "Lava"
    // replaces "Water".
    _layers[0] = "Default";
    _layers[1] = "TransparentFX";
    _layers[2] = "Ignore Raycast";
    _layers[4] = "Water";
    _layers[5] = "UI";
    ReadBuildSettings();
}

ContentLibrary::~ContentLibrary()
{
    if (gCurrent == this)
        gCurrent = nullptr;
}

ContentLibrary* ContentLibrary::Current()
{
    return gCurrent;
}

void ContentLibrary::SetCurrent(ContentLibrary* aLibrary)
{
    gCurrent = aLibrary;
}

// A file that cannot be read, or is not a JSON object, leaves the build without scenes and the
// layers with their default names. Bad single entries are skipped and the rest kept.
void ContentLibrary::ReadBuildSettings()
{
    const std::filesystem::path file = _directory / "build.json";
    std::optional<std::string> text = ReadFile(file);
    if (!text)
        return;
    std::optional<data::Json> doc = ParseJson(*text, "build.json");
    if (!doc)
        return;
    if (!doc->is_object())
    {
        LogError("build.json", "must be an object with \"scenes\"");
        return;
    }
    if (auto scenes = doc->find("scenes"); scenes != doc->end() && scenes->is_array())
    {
        for (const data::Json& name : *scenes)
        {
            // The position in _buildScenes is the build index, and a skipped entry takes none: in
            // ["A", 5, "B"], scene B gets index 1. The string test comes first because get_ref
            // throws on other kinds.
            if (!name.is_string() || !IsSafePath(name.get_ref<const std::string&>()) ||
                name.get_ref<const std::string&>().find('/') != std::string::npos)
            {
                LogError("build.json", "scene entry " + data::DescribeValue(name) + " is not a plain scene name, skipped");
                continue;
            }
            _buildScenes.push_back(name.get<std::string>());
        }
    }
    else
        LogError("build.json", "\"scenes\" must be an array of scene names");
    // Leaving out "layers" is fine and logs nothing, unlike leaving out "scenes".
    if (auto layers = doc->find("layers"); layers != doc->end())
    {
        if (!layers->is_object())
            LogError("build.json", "\"layers\" must map layer numbers to names");
        else
            for (auto it = layers->begin(); it != layers->end(); ++it)
            {
                int index = -1;
                // stoi stops at the first character that is not part of the number, so the whole
                // key must have been used: "12a" gives 12 with 2 of 3 characters used and is
                // refused. A key without a number, or with one too big for int, throws and ends up
                // as -1 as well.
                try
                {
                    std::size_t used = 0;
                    index = std::stoi(it.key(), &used);
                    if (used != it.key().size())
                        index = -1;
                }
                catch (const std::exception&)
                {
                    index = -1;
                }
                if (index < 0 || index > 31 || !it->is_string())
                {
                    LogError("build.json", "layer entry \"" + it.key() + "\" must be 0..31 with a name, skipped");
                    continue;
                }
                _layers[static_cast<std::size_t>(index)] = it->get<std::string>();
            }
    }
}

// If a name is listed twice, the first index wins.
int ContentLibrary::BuildIndexOf(std::string_view aSceneName) const
{
    for (std::size_t i = 0; i < _buildScenes.size(); ++i)
        if (_buildScenes[i] == aSceneName)
            return static_cast<int>(i);
    return -1;
}

std::string ContentLibrary::SceneNameByBuildIndex(int aBuildIndex) const
{
    if (aBuildIndex < 0 || aBuildIndex >= static_cast<int>(_buildScenes.size()))
        return {};
    return _buildScenes[static_cast<std::size_t>(aBuildIndex)];
}

int ContentLibrary::LayerByName(std::string_view aName) const
{
    // Layers without a name hold empty text, so an empty name would otherwise match the first
    // unnamed one.
    if (aName.empty())
        return -1;
    for (std::size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i] == aName)
            return static_cast<int>(i);
    return -1;
}

// Accepts relative paths with forward slashes and no empty, "." or ".." segment. A leading slash
// must go because joining an absolute path with the / operator would drop the content directory; a
// colon could do the same through a Windows drive letter. The test looks at the text alone and
// does not touch the disk.
bool ContentLibrary::IsSafePath(std::string_view aPath)
{
    if (aPath.empty() || aPath.front() == '/' || aPath.back() == '/')
        return false;
    if (aPath.find('\\') != std::string_view::npos || aPath.find('\0') != std::string_view::npos ||
        aPath.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= aPath.size())
    {
        // When no slash is left, min turns npos into the path's length, and the next start lies
        // past the end and stops the loop. For "ui/egg" the segments are 0 to 2 and 3 to 6, then
        // start is 7.
        const std::size_t slash = std::min(aPath.find('/', start), aPath.size());
        const std::string_view segment = aPath.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ContentLibrary::FileOf(std::string_view aPath, std::string_view aExtension) const
{
    if (!IsSafePath(aPath))
    {
        LogError("content", "refused unsafe content path \"" + std::string(aPath) + "\"");
        return std::nullopt;
    }
    // The extension is appended, not replaced, so "egg.v2" becomes "egg.v2.json". Whether the file
    // exists is left to the reader.
    return _directory / (std::string(aPath) + std::string(aExtension));
}

// aQuiet silences only the "file not found" error; a file that is too large or cannot be opened is
// still logged.
std::optional<std::string> ContentLibrary::ReadFile(const std::filesystem::path& aFile, bool aQuiet) const
{
    std::error_code ec;
    // The error_code forms report failure without throwing. A directory also counts as not found.
    const auto size = std::filesystem::file_size(aFile, ec);
    if (ec || !std::filesystem::is_regular_file(aFile, ec))
    {
        if (!aQuiet)
            LogError(aFile.string(), "file not found");
        return std::nullopt;
    }
    if (size > kMaxFileBytes)
    {
        LogError(aFile.string(), "file too large (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
    std::ifstream in(aFile, std::ios::binary);
    if (!in)
    {
        LogError(aFile.string(), "file cannot be read");
        return std::nullopt;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cuts the text to the bytes really read, in case the file shrank after its size was taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// A missing folder sets ec, so the loop is never entered and the result is empty without a log
// line, just as when no file matches.
std::optional<std::string> ContentLibrary::ReadResourceText(std::string_view aResourcePath) const
{
    if (!IsSafePath(aResourcePath))
    {
        LogError("resources", "refused unsafe resource path \"" + std::string(aResourcePath) + "\"");
        return std::nullopt;
    }
    const std::filesystem::path relative(std::string{aResourcePath});
    const std::filesystem::path folder = _directory / "resources" / relative.parent_path();
    const std::string stem = relative.filename().string();
    std::error_code ec;
    std::vector<std::filesystem::path> matches;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        // The character after the stem must be a dot: "Egg" matches Egg.json and Egg.txt but not
        // Eggs.json.
        if (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 && name[stem.size()] == '.' &&
            it->is_regular_file(ec))
            matches.push_back(it->path());
    }
    if (matches.empty())
        return std::nullopt;
    // Directory order is unspecified; sorting makes the choice repeatable, with Egg.json ahead of
    // Egg.txt.
    std::sort(matches.begin(), matches.end());
    return ReadFile(matches.front());
}

// Returns the cached template or builds its prototype, and gives an empty reference on failure.
// aEngine counts only when something has to be built; null stands for the current engine.
TemplateRef ContentLibrary::LoadTemplate(std::string_view aPath, Engine* aEngine)
{
    const std::string label = std::string(aPath) + ".json";
    auto cached = _templates.find(aPath);
    if (cached != _templates.end())
    {
        // A cached template loses its root when its engine goes away; such an entry is dropped and
        // the file loaded again.
        if (cached->second->Root())
            return cached->second;
        _templates.erase(cached);
    }
    // A path is in this set only while its own build runs below, so finding it here means that the
    // template has reached itself through nested content.
    if (_loadingTemplates.count(aPath))
    {
        LogError(label, "template includes itself");
        return {};
    }
    Engine* engine = aEngine ? aEngine : Engine::Current();
    if (!engine)
    {
        LogError(label, "no engine to load the template into");
        return {};
    }
    std::optional<std::filesystem::path> file = FileOf(aPath, ".json");
    if (!file)
        return {};
    std::optional<std::string> text = ReadFile(*file);
    if (!text)
        return {};
    std::optional<data::Json> doc = ParseJson(*text, label);
    if (!doc)
        return {};
    if (!doc->is_object())
    {
        LogError(label, "a template must be one object entry");
        return {};
    }

    const std::string key(aPath);
    _loadingTemplates.insert(key);
    GameObject* root = nullptr;
    bool rootActive = true;
    {
        // The root must be made inactive before this scope ends, because closing the batch runs
        // the Awakes of what was created in it.
        CreationBatch batch(*engine);
        data::SceneBuilder builder(*this, *engine, label);
        root = builder.BuildTemplateRoot(*doc, engine->persistentScene());
        if (root)
        {
            // References wait until the whole hierarchy exists, since one may point to an object
            // built later than its holder.
            builder.ResolveReferences();
            // The prototype stays inactive so that it never awakes; copies take the authored flag.
            rootActive = root->activeSelf();
            root->SetActive(false);
        }
    }
    // Removed before the failure check, so that a failed template can be tried again instead of
    // being reported as including itself.
    _loadingTemplates.erase(key);
    if (!root)
        return {};
    TemplateRef ref(std::make_shared<const Template>(key, root, rootActive));
    // The cache holds a reference of its own, so the template stays loaded until ClearCache even
    // when no field uses it.
    _templates.emplace(key, ref);
    _prototypes.insert(root->handle().Packed());
    return ref;
}

// Only prototype roots are recorded, so a child of a prototype gives false, and so does any root
// recorded before the last ClearCache.
bool ContentLibrary::IsTemplatePrototype(const GameObject& aObject) const
{
    return _prototypes.count(aObject.handle().Packed()) != 0;
}

// Creates the preset by its "type" and then lets VisitFields fill it. A bad path, file or type
// gives null, while mistakes inside the fields are logged and the preset is still returned.
std::shared_ptr<Preset> ContentLibrary::LoadPreset(std::string_view aPath, bool aQuietIfMissing)
{
    if (auto cached = _presets.find(aPath); cached != _presets.end())
        return cached->second;
    const std::string label = std::string(aPath) + ".json";
    // A preset that reaches itself (through a template's component, say) gets no half-loaded copy.
    if (_loadingPresets.count(aPath))
    {
        LogError(label, "preset includes itself");
        return nullptr;
    }
    std::optional<std::filesystem::path> file = FileOf(aPath, ".json");
    if (!file)
        return nullptr;
    std::optional<std::string> text = ReadFile(*file, aQuietIfMissing);
    if (!text)
        return nullptr;
    std::optional<data::Json> doc = ParseJson(*text, label);
    if (!doc)
        return nullptr;
    auto type = doc->is_object() ? doc->find("type") : doc->end();
    if (!doc->is_object() || type == doc->end() || !type->is_string())
    {
        LogError(label, "a preset must be an object with a \"type\"");
        return nullptr;
    }
    const PresetType* presetType = _registry.FindPreset(type->get_ref<const std::string&>());
    if (!presetType)
    {
        LogError(label, "unknown preset type \"" + type->get<std::string>() + "\"");
        return nullptr;
    }
    std::shared_ptr<Preset> preset = presetType->create();
    preset->SetPath(std::string(aPath));
    // Unknown keys do not stop the load: with "fields" misspelt, the result is a preset that keeps
    // its default values.
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            LogError(label, "unknown key \"" + it.key() + "\", ignored");
    if (auto fields = doc->find("fields"); fields != doc->end())
    {
        if (!fields->is_object())
            LogError(label, "\"fields\" must be an object");
        else
        {
            const std::string key(aPath);
            _loadingPresets.insert(key);
            // Takes the path out of the loading set on every way out of this block, exceptions
            // included. It refers to key, which is declared earlier and so outlives it.
            struct Done
            {
                std::set<std::string, std::less<>>& loading;
                const std::string& key;
                ~Done() { loading.erase(key); }
            } done{_loadingPresets, key};
            PresetEnvironment env(*this);
            data::FieldSite site{label, presetType->name, {}};
            data::JsonFieldReader values(*fields, data::ReadPass::Values, env, site);
            // VisitFields runs twice over the same JSON, first for the values and then for the
            // references. Unknown keys are reported after the first pass only, so that none is
            // logged twice.
            preset->VisitFields(values);
            values.ReportUnknownKeys();
            data::JsonFieldReader references(*fields, data::ReadPass::References, env, site);
            preset->VisitFields(references);
        }
    }
    // Stored only after both passes, so a lookup cannot find a half-filled preset. One with bad
    // fields is stored too, and later calls return it without reading the file again.
    _presets.insert_or_assign(std::string(aPath), preset);
    return preset;
}

// Drops only the library's own references. Templates and presets held elsewhere live on, and the
// next load of the same path makes a second, separate instance.
void ContentLibrary::ClearCache()
{
    _templates.clear();
    _presets.clear();
    _prototypes.clear();
}

} // namespace platform
