/*
 * Turns scene text into objects in two stages: ParseSceneDocument checks the JSON and keeps it in
 * a SceneDocument, then BuildScene hands that to a SceneBuilder that fills a scene. Parsing needs
 * no engine, scene or library, which lets it run apart from the frame. Broken JSON or a missing
 * objects array gives no document at all, while problems met during building only come back as a
 * count.
 */
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneLoader.h>

#include "FieldIO.h"
#include "SceneBuilder.h"

namespace platform
{

struct SceneDocument::Impl
{
    std::string file;
    data::Json doc;
    std::size_t objectCount = 0;
};

SceneDocument::SceneDocument(std::unique_ptr<Impl> aImpl) : _impl(std::move(aImpl)) {}
SceneDocument::~SceneDocument() = default;

const std::string& SceneDocument::FileName() const
{
    return _impl->file;
}

std::size_t SceneDocument::ObjectCount() const
{
    return _impl->objectCount;
}

namespace
{
// Iterative, so a hostile file cannot exhaust the stack before the builder's depth limit refuses it.
std::size_t CountObjects(const data::Json& aObjects)
{
    std::size_t count = 0;
    // Holds pointers into the document, which stays unchanged during the walk. One entry whose
    // children array holds {} and 3 counts as 2, since 3 is not an object.
    std::vector<const data::Json*> stack{&aObjects};
    while (!stack.empty())
    {
        const data::Json* list = stack.back();
        stack.pop_back();
        if (!list->is_array())
            continue;
        for (const data::Json& entry : *list)
        {
            if (!entry.is_object())
                continue;
            ++count;
            if (auto children = entry.find("children"); children != entry.end())
                stack.push_back(&*children);
        }
    }
    return count;
}
} // namespace

std::unique_ptr<SceneDocument> ParseSceneDocument(std::string_view aText, std::string_view aFileName,
                                                  std::string* aError)
{
    auto fail = [&](std::string aMessage) -> std::unique_ptr<SceneDocument> {
        // Logged before the move below, which may empty the message.
        LogError(aFileName, aMessage);
        if (aError)
            *aError = std::move(aMessage);
        return nullptr;
    };
    auto impl = std::make_unique<SceneDocument::Impl>();
    impl->file = std::string(aFileName);
    try
    {
        impl->doc = data::Json::parse(aText.begin(), aText.end());
    }
    catch (const data::Json::exception& e)
    {
        return fail(std::string("not valid JSON: ") + data::ShortError(e.what()));
    }
    if (!impl->doc.is_object())
        return fail("a scene file must be an object with \"objects\"");
    auto objects = impl->doc.find("objects");
    if (objects == impl->doc.end() || !objects->is_array())
        return fail("a scene file needs an \"objects\" array");
    // Unknown keys only warn, so a file with extra keys still loads.
    for (auto it = impl->doc.begin(); it != impl->doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "name" && it.key() != "buildIndex")
            LogWarning(aFileName, "unknown key \"" + it.key() + "\" ignored");
    impl->objectCount = CountObjects(*objects);
    return std::make_unique<SceneDocument>(std::move(impl));
}

int BuildScene(const SceneDocument& aDocument, Scene& aScene, ContentLibrary& aLibrary)
{
    const SceneDocument::Impl& impl = aDocument.impl();
    Engine& engine = aScene.engine();
    // Declared before the builder and alive until return, so the batch spans both passes.
    CreationBatch batch(engine);
    data::SceneBuilder builder(aLibrary, engine, impl.file);
    // ParseSceneDocument has checked that the key exists; a const lookup cannot add a missing one.
    builder.BuildRoots(impl.doc["objects"], aScene);
    builder.ResolveReferences();
    return builder.Errors();
}

// True means the text parsed, even if building met errors. Their number goes to aErrors, which is
// left untouched when parsing fails.
bool LoadSceneText(std::string_view aText, std::string_view aFileName, Scene& aScene, ContentLibrary& aLibrary,
                   int* aErrors)
{
    std::unique_ptr<SceneDocument> document = ParseSceneDocument(aText, aFileName);
    if (!document)
        return false;
    const int errors = BuildScene(*document, aScene, aLibrary);
    if (aErrors)
        *aErrors = errors;
    return true;
}

} // namespace platform
