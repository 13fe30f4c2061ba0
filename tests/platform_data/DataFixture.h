// Shared fixture: a headless engine, a registry with probe components, and a content folder of its own.
#pragma once

#include "TempDir.h"
#include <platform/core/Behaviour.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/AssetRef.h>
#include <platform/data/CallbackList.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Preset.h>
#include <platform/data/SceneManager.h>
#include <platform/data/TemplateRef.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace datatest
{

using namespace platform;

// Lifecycle calls of every Probe, in order, as "Name.Hook".
inline std::vector<std::string>& Calls()
{
    // A function-local static in an inline function is one vector for the whole test program,
    // however many sources include this header. Entries would therefore carry over from one test
    // to the next, which is why the DataTest constructor clears it.
    static std::vector<std::string> calls;
    return calls;
}

enum class Mode
{
    // The values count up from 0, so a file may give a mode as a number too: FieldsTest loads 1
    // and expects Slow. Reordering the enumerators changes what such numbers mean.
    Off,
    Slow,
    Fast,
};
// VisitFields hands this table over together with the value, so files and dumps can carry "Fast"
// where the member holds 2. A new enumerator needs an entry here to have a name.
inline constexpr EnumEntry<Mode> kModeNames[] = {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}};

// Element type of Probe::keys. It has no base class, so a struct can sit in a visited list with
// just a VisitFields member of its own.
struct Key
{
    float time = 0.0f;
    float value = 0.0f;
    void VisitFields(FieldVisitor& aVisitor)
    {
        aVisitor.Field("time", time);
        aVisitor.Field("value", value);
    }
};

// The default capacity of 4 differs from the 12 in FieldsTest's preset file, so a preset that was
// created but not filled shows up in the test.
class SettingsPreset : public Preset
{
public:
    int capacity = 4;
    std::string label;
    void VisitFields(FieldVisitor& aVisitor) override
    {
        aVisitor.Field("capacity", capacity);
        aVisitor.Field("label", label);
    }
};

// Every field kind, plus working state that copies must not take.
class Probe : public Behaviour
{
public:
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    double precise = 0.0;
    // Needs the 64-bit type: the test file stores 9000000000 here, beyond the range of a 32-bit
    // integer.
    std::int64_t big = 0;
    std::uint32_t mask = 0;
    std::string label = "default";
    Mode mode = Mode::Off;
    Vector2 v2{0.0f};
    Vector3 v3{0.0f};
    Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint = Color::white();
    std::vector<int> numbers;
    std::vector<Key> keys;
    Ref<GameObject> other;
    Ref<Transform> anchor;
    Ref<Probe> partner;
    std::vector<Ref<GameObject>> targets;
    TemplateRef spawn;
    AssetRef<SettingsPreset> settings;
    CallbackList onHit;

    // Sum of what the "Hit" handler received. It is left out of VisitFields, so a copy starts
    // again at 0 even when its original holds 99.
    int working = 0; // not an editor field
    // Both counters also stay out of VisitFields, so a copy counts its own hooks and not those of
    // the object it was made from.
    int awakeCount = 0;
    int startCount = 0;

    void VisitFields(FieldVisitor& aVisitor) override
    {
        // The order of these calls is the order in which the registry lists the fields. FieldsTest
        // reads entry 0 as "flag" and entry 5 as the mask, so a new field belongs after those.
        aVisitor.Field("flag", flag);
        aVisitor.Field("count", count);
        aVisitor.Field("speed", speed);
        aVisitor.Field("precise", precise);
        aVisitor.Field("big", big);
        // A mask has a call of its own because it is not read as a plain number alone: files may
        // list layer names, and the registry reports its kind as "mask".
        aVisitor.Mask("mask", mask);
        aVisitor.Field("label", label);
        aVisitor.Field("mode", mode, kModeNames);
        aVisitor.Field("v2", v2);
        aVisitor.Field("v3", v3);
        aVisitor.Field("turn", turn);
        aVisitor.Field("tint", tint);
        aVisitor.Field("numbers", numbers);
        aVisitor.Field("keys", keys);
        aVisitor.Field("other", other);
        aVisitor.Field("anchor", anchor);
        aVisitor.Field("partner", partner);
        aVisitor.Field("targets", targets);
        aVisitor.Field("spawn", spawn);
        aVisitor.Field("settings", settings);
        aVisitor.Field("onHit", onHit);
    }

    void Awake() override
    {
        ++awakeCount;
        // The name is read when the hook runs, so an instance that was renamed before it woke is
        // logged under its new name, such as "Egg 1.Awake".
        Calls().push_back(gameObject().name() + ".Awake");
        // An int argument is added to working; any other argument, an absent one included, counts
        // as 1. A callback with argument 5 followed by one without an argument leaves 6.
        RegisterMessage("Hit", [this](const MessageArg& aArg) {
            if (const int* value = std::get_if<int>(&aArg))
                working += *value;
            else
                working += 1;
        });
    }
    void OnEnable() override { Calls().push_back(gameObject().name() + ".OnEnable"); }
    void Start() override
    {
        ++startCount;
        Calls().push_back(gameObject().name() + ".Start");
    }
    void OnDisable() override { Calls().push_back(gameObject().name() + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(gameObject().name() + ".OnDestroy"); }
};

// A plain marker with no fields.
class Marker : public Component
{
};

// GoogleTest builds a new fixture object for each test, so registry, engine and content folder
// start fresh. A derived fixture writes its files in SetUp and then calls Open, which leaves
// library and manager ready for the test body; before that both are null.
class DataTest : public ::testing::Test
{
protected:
    DataTest()
    {
        Calls().clear();
        // These strings are what the "type" entries in scene, template and preset files refer to.
        registry.Register<Probe>("Probe");
        registry.Register<Marker>("Marker");
        registry.RegisterPreset<SettingsPreset>("SettingsPreset");
        ComponentRegistry::SetCurrent(&registry);
    }
    ~DataTest() override
    {
        // The destructor body runs before the members are destroyed, so both current pointers are
        // reset while the library and the registry still exist.
        ContentLibrary::SetCurrent(nullptr);
        ComponentRegistry::SetCurrent(nullptr);
    }

    void Write(const std::string& aRelative, const std::string& aText)
    {
        const auto file = _root / aRelative;
        // An output stream creates a file but no folders, so the parent folders have to be there
        // first.
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps "\n" as one byte on Windows as well, so text compares equal when read
        // back. Writing to the same path again replaces the old content.
        std::ofstream(file, std::ios::binary) << aText;
    }

    // Writes build.json for these scenes and opens the library and a scene manager on the engine.
    void Open(const std::vector<std::string>& aScenes)
    {
        std::string list;
        // The first name gets no comma because the list is still empty: Boot and Level become
        // "Boot", "Level". Names go in unescaped, so they must not hold quotes or backslashes.
        // Their order sets the build indices, starting at 0.
        for (const auto& s : aScenes)
            list += (list.empty() ? "\"" : ", \"") + s + "\"";
        // The tests count on these layer numbers: "Line" is bit 8 of a mask and "Egg" is layer 9.
        Write("build.json", "{\"scenes\": [" + list + "], \"layers\": {\"8\": \"Line\", \"9\": \"Egg\"}}");
        library = std::make_unique<ContentLibrary>(_root, registry);
        ContentLibrary::SetCurrent(library.get());
        // The engine takes ownership of the scene manager; the member is a plain pointer for the
        // tests to use and must not be deleted.
        manager = engine.AddModule(std::make_unique<SceneManager>(*library));
    }

    static int& Counter()
    {
        static int counter = 0;
        return counter;
    }

    // Members are destroyed in reverse order, so the registry, declared first, outlives the
    // library that was given a reference to it.
    ComponentRegistry registry;
    Engine engine;
    std::unique_ptr<ContentLibrary> library;
    SceneManager* manager = nullptr;
    TempDir _temp;
    // Initialised from _temp, so it must stay declared after it.
    std::filesystem::path _root = _temp.Path();
};

} // namespace datatest
