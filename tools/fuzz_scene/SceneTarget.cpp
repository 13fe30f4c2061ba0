/*
 * Runs one text through the engine's whole scene path and reports the result as an Outcome.
 * LoadOne parses the text, builds the scene, counts its objects, dumps it, copies its first root,
 * unloads and runs a frame; a failed parse ends the run before any scene exists. The engine,
 * component registry and content library live in one static World shared by all calls, so each run
 * has to clear out what it created. Everything and Plain are the component types registered for
 * scenes to name.
 */
#include "SceneTarget.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/AssetRef.h>
#include <platform/data/CallbackList.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/Dump.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/data/SceneLoader.h>
#include <platform/data/TemplateRef.h>

#include <filesystem>
#include <memory>

namespace scenefuzz
{

namespace
{

using namespace platform;

enum class Kind
{
    A,
    B,
};
// Ties the text names to the enum values; it is handed over with the kind field in Everything.
constexpr EnumEntry<Kind> kKinds[] = {{"A", Kind::A}, {"B", Kind::B}};

// Element of Everything's points list. Its own tags list puts a list inside a struct inside a
// list.
struct Point
{
    float t = 0;
    Vector3 at{0.0f};
    std::vector<int> tags;
    void VisitFields(FieldVisitor& aVisitor)
    {
        aVisitor.Field("t", t);
        aVisitor.Field("at", at);
        aVisitor.Field("tags", tags);
    }
};

// One field of every kind, so hostile values reach every reader.
class Everything : public Behaviour
{
public:
    bool b = false;
    int i = 0;
    std::uint32_t u = 0;
    std::int64_t l = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Kind kind = Kind::A;
    std::uint32_t mask = 0;
    Vector2 v2{0.0f};
    Vector3 v3{0.0f};
    Vector4 v4{0.0f};
    Vector2Int i2{0};
    Vector3Int i3{0};
    Quaternion q{1, 0, 0, 0};
    Color c;
    Color32 c32;
    std::vector<bool> bools;
    std::vector<std::string> strings;
    std::vector<Point> points;
    std::vector<std::vector<float>> nested;
    Ref<GameObject> object;
    Ref<Everything> other;
    Ref<Transform> transformRef;
    std::vector<Ref<GameObject>> objects;
    TemplateRef spawn;
    AssetRef<Preset> asset;
    CallbackList calls;

    void VisitFields(FieldVisitor& aVisitor) override
    {
        aVisitor.Field("b", b);
        aVisitor.Field("i", i);
        aVisitor.Field("u", u);
        aVisitor.Field("l", l);
        aVisitor.Field("f", f);
        aVisitor.Field("d", d);
        aVisitor.Field("s", s);
        aVisitor.Field("kind", kind, kKinds);
        // Same C++ type as u, so the separate Mask call is what marks this one as a bit mask.
        aVisitor.Mask("mask", mask);
        aVisitor.Field("v2", v2);
        aVisitor.Field("v3", v3);
        aVisitor.Field("v4", v4);
        aVisitor.Field("i2", i2);
        aVisitor.Field("i3", i3);
        aVisitor.Field("q", q);
        aVisitor.Field("c", c);
        aVisitor.Field("c32", c32);
        aVisitor.Field("bools", bools);
        aVisitor.Field("strings", strings);
        aVisitor.Field("points", points);
        aVisitor.Field("nested", nested);
        aVisitor.Field("object", object);
        aVisitor.Field("other", other);
        // The key differs from the member name: files say "transform", not "transformRef".
        aVisitor.Field("transform", transformRef);
        aVisitor.Field("objects", objects);
        aVisitor.Field("spawn", spawn);
        aVisitor.Field("asset", asset);
        aVisitor.Field("calls", calls);
    }
};

// Declares no fields and derives from Component directly, not from Behaviour.
class Plain : public Component
{
};

struct World
{
    World(bool aVerbose)
    {
        if (!aVerbose)
            SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        registry.Register<Everything>("Everything");
        registry.Register<Plain>("Plain");
        // The current registry and library are set as pointers to what this World owns, so it must
        // stay alive and in place while they are in use.
        ComponentRegistry::SetCurrent(&registry);
        // No content folder: every template or preset path is a clean "not found".
        library = std::make_unique<ContentLibrary>(std::filesystem::temp_directory_path() / "scene-fuzz-none",
                                                   registry);
        ContentLibrary::SetCurrent(library.get());
    }
    Engine engine;
    // Declared before library, which is built on a reference to it: members are destroyed in
    // reverse, so the library goes first.
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> library;
};

World& TheWorld(bool aVerbose)
{
    // Built on the first call only, so the first aVerbose decides the logging and later values
    // have no effect.
    static World world(aVerbose);
    return world;
}

} // namespace

Outcome LoadOne(const std::string& aText, bool aVerbose)
{
    World& world = TheWorld(aVerbose);
    Outcome outcome;
    std::unique_ptr<SceneDocument> document = ParseSceneDocument(aText, "input.scene.json", &outcome.error);
    if (!document)
        return outcome;
    outcome.document = true;
    Scene& scene = world.engine.CreateScene("Input");
    // Skipped entries don't fail the run: with two of them, document stays true and errors is 2.
    outcome.errors = BuildScene(*document, scene, *world.library);
    // The engine is shared, so objects of other scenes are filtered out. Counting comes before
    // Instantiate: three built objects give 3, whatever the copy adds.
    world.engine.ForEachGameObject([&](GameObject& aObject) {
        if (&aObject.scene() == &scene)
            ++outcome.objects;
    }, true);
    (void)DumpScene(scene, -1);
    // Copies exercise the field tape on whatever the file produced.
    if (!scene.roots().empty())
        Instantiate(*scene.roots().front());
    // Only after the count, dump and copy, which all still use the scene.
    world.engine.UnloadScene(scene);
    for (int i = 0; i < world.engine.sceneCount(); ++i)
        if (Scene* s = world.engine.GetSceneAt(i); s && s->rootCount() > 0)
            world.engine.UnloadScene(*s);
    world.engine.RunFrame(0.02f);
    return outcome;
}

} // namespace scenefuzz
