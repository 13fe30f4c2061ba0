/*
 * Turns a running engine, one scene or one object subtree into JSON text, and can save the engine
 * form to disk. DumpEngine and DumpScene go through SceneJson, which calls DumpTree for the roots
 * it keeps, while DumpObject enters at DumpTree directly. DumpTree recurses through child
 * transforms and hands live components to DumpComponent, where the component's own VisitFields
 * supplies the values. Text then serialises the finished tree for all three. The current registry
 * and content library are optional, and each has a fallback when absent.
 */
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/Dump.h>

#include "FieldIO.h"
#include "SceneBuilder.h"

#include <fstream>

namespace platform
{

namespace
{

class PathWriter final : public data::WriteEnvironment
{
public:
    // Dead objects are written as null just like unset references, so the dump holds no path to an
    // object that is no longer alive.
    data::Json PathOf(const GameObject* aObject) override
    {
        if (!aObject || !aObject->IsAlive())
            return nullptr;
        return data::ObjectPath(*aObject);
    }
};

data::Json DumpComponent(Component& aComponent, const ComponentRegistry* aRegistry)
{
    data::Json out = data::Json::object();
    std::string_view name = aRegistry ? aRegistry->NameOf(aComponent) : std::string_view{};
    // The registered name wins; without a registry, or for a type it does not name, the
    // component's own TypeName() is used.
    out["type"] = std::string(name.empty() ? aComponent.TypeName() : name);
    out["enabled"] = aComponent.enabled();
    PathWriter paths;
    data::JsonFieldWriter writer(paths);
    aComponent.VisitFields(writer);
    out["fields"] = writer.Take();
    return out;
}

data::Json DumpTree(const GameObject& aObject, const ComponentRegistry* aRegistry)
{
    data::Json out = data::Json::object();
    out["name"] = aObject.name();
    out["active"] = aObject.activeSelf();
    out["activeInHierarchy"] = aObject.activeInHierarchy();
    out["layer"] = aObject.layer();
    out["tag"] = aObject.tag();
    const Transform& t = aObject.transform();
    out["transform"] = {{"position", data::WriteVector3(t.localPosition())},
                        {"rotation", data::WriteQuaternion(t.localRotation())},
                        {"scale", data::WriteVector3(t.localScale())}};
    out["worldPosition"] = data::WriteVector3(t.position());
    out["worldRotation"] = data::WriteQuaternion(t.rotation());
    data::Json components = data::Json::array();
    // Counting starts at 1, so the component in slot 0 gets no entry in this array. Transform data
    // is written above instead.
    for (std::size_t i = 1; i < aObject.componentCount(); ++i)
    {
        Component* component = aObject.GetComponentAt(i);
        if (component && component->IsAlive())
            components.push_back(DumpComponent(*component, aRegistry));
    }
    out["components"] = std::move(components);
    data::Json children = data::Json::array();
    for (Transform* child : t.children())
        if (child->gameObject().IsAlive())
            children.push_back(DumpTree(child->gameObject(), aRegistry));
    out["children"] = std::move(children);
    return out;
}

data::Json SceneJson(const Scene& aScene, bool aActive)
{
    const ComponentRegistry* registry = ComponentRegistry::Current();
    const ContentLibrary* library = ContentLibrary::Current();
    data::Json out = data::Json::object();
    out["name"] = aScene.isPersistent() ? std::string("DontDestroyOnLoad") : aScene.name();
    out["buildIndex"] = aScene.buildIndex();
    out["active"] = aActive;
    data::Json objects = data::Json::array();
    for (GameObject* root : aScene.roots())
    {
        // Template prototypes are filtered at the roots only; DumpTree does not repeat the test
        // further down.
        if (!root->IsAlive() || (library && library->IsTemplatePrototype(*root)))
            continue;
        objects.push_back(DumpTree(*root, registry));
    }
    out["objects"] = std::move(objects);
    return out;
}

// A negative indent gives one compact line. Zero is different: it still breaks lines but does not
// indent them.
std::string Text(const data::Json& aJson, int aIndent)
{
    // Names set by game code may hold invalid UTF-8; a dump must still come out.
    return aJson.dump(aIndent < 0 ? -1 : aIndent, ' ', false, data::Json::error_handler_t::replace);
}

} // namespace

std::string DumpEngine(const Engine& aEngine, int aIndent)
{
    data::Json out = data::Json::object();
    out["frame"] = aEngine.frameCount();
    data::Json scenes = data::Json::array();
    const Scene& active = aEngine.activeScene();
    for (int i = 0; i < aEngine.sceneCount(); ++i)
        if (Scene* scene = aEngine.GetSceneAt(i))
            scenes.push_back(SceneJson(*scene, scene == &active));
    // The persistent scene is built first and added last, and only if some root survived the
    // filter in SceneJson. It is never marked active here.
    data::Json persistent = SceneJson(aEngine.persistentScene(), false);
    if (!persistent["objects"].empty())
        scenes.push_back(std::move(persistent));
    out["scenes"] = std::move(scenes);
    return Text(out, aIndent);
}

std::string DumpScene(const Scene& aScene, int aIndent)
{
    return Text(SceneJson(aScene, &aScene.engine().activeScene() == &aScene), aIndent);
}

std::string DumpObject(const GameObject& aObject, int aIndent)
{
    return Text(DumpTree(aObject, ComponentRegistry::Current()), aIndent);
}

bool WriteDump(const Engine& aEngine, const std::filesystem::path& aFile)
{
    const std::string text = DumpEngine(aEngine);
    // The text goes to a sibling file first, so dump.json is written as dump.json.tmp. A failed
    // write therefore leaves an earlier dump at aFile untouched.
    std::filesystem::path temporary = aFile;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            LogError(aFile.string(), "cannot write the dump");
            return false;
        }
        out << text << '\n';
        // Flushing pushes buffered text out now, so that the check below also sees errors such as
        // a full disk.
        out.flush();
        if (!out)
        {
            LogError(aFile.string(), "cannot write the dump");
            return false;
        }
    }
    // The block above has closed the stream by now; some platforms refuse to rename an open file.
    // The error_code overload reports failure without throwing.
    std::error_code ec;
    std::filesystem::rename(temporary, aFile, ec);
    if (ec)
    {
        LogError(aFile.string(), "cannot write the dump: " + ec.message());
        return false;
    }
    return true;
}

} // namespace platform
