// Field kinds from files, the dump round trip, callbacks, and the registry.
#include "DataFixture.h"

#include <platform/data/Dump.h>
#include <platform/data/Instantiate.h>
#include <platform/data/Template.h>

#include <nlohmann/json.hpp>

namespace datatest
{
namespace
{

// Two children are called "B" on purpose. The path "Stage/B" has to pick the first, which carries
// the Probe that "partner" and the "onHit" entry need; the second has just a Marker. Paths here
// start at a root object of the scene.
const char* kAllKinds = R"({
  "objects": [
    {"name": "Stage", "layer": "Egg", "tag": "Level", "children": [
      {"name": "A", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Probe", "enabled": false, "fields": {
          "flag": true, "count": -7, "speed": 2.5, "precise": 0.125, "big": 9000000000, "mask": ["Default", "Line"],
          "label": "hello", "mode": "Fast", "v2": [1, 2], "v3": [3, 4, 5], "turn": [0, 0, 90],
          "tint": "#FF000080", "numbers": [1, 2, 3], "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.5}],
          "other": "Stage/B", "anchor": "Stage/B", "partner": "Stage/B", "targets": ["Stage", "Stage/B", null],
          "spawn": "templates/bit", "settings": "presets/pool",
          "onHit": [{"target": "Stage/B", "component": "Probe", "method": "Hit", "argument": 5}]
       }}]},
      {"name": "B", "components": [{"type": "Probe", "fields": {"mode": 1, "mask": -1}}]},
      {"name": "B", "components": [{"type": "Marker"}]}
    ]}
  ]
})";

class Fields : public DataTest
{
protected:
    void SetUp() override
    {
        // Scene fields name these files by their path without the extension: "templates/bit" and
        // "presets/pool".
        Write("templates/bit.json", R"({"name": "Bit", "components": [{"type": "Marker"}]})");
        Write("presets/pool.json", R"({"type": "SettingsPreset", "fields": {"capacity": 12, "label": "pool"}})");
        Write("scenes/All.scene.json", kAllKinds);
        Open({"All"});
    }
};

TEST_F(Fields, EveryKindLoadsFromAFile)
{
    // Capturing starts before the load, so a field that could not be read or a reference that
    // could not be resolved fails the test if it logs a warning, and the first such message is
    // printed.
    LogCapture log(LogLevel::Warning);
    Scene* scene = manager->LoadScene("All");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].message);

    GameObject* stage = scene->FindRoot("Stage");
    ASSERT_NE(stage, nullptr);
    // The file says "Egg"; the layer table that Open writes into build.json turns that into 9.
    EXPECT_EQ(stage->layer(), 9);
    EXPECT_EQ(stage->tag(), "Level");
    // Children keep the order of the file, so index 0 is A and index 1 is the first B. Taking B by
    // index gives the reference checks below something independent of path lookup.
    GameObject* a = &stage->transform().GetChild(0)->gameObject();
    GameObject* b = &stage->transform().GetChild(1)->gameObject();
    auto* p = a->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->enabled());
    // Stage sets no transform, so A's world position equals the local [1, 2, 3] from the file.
    EXPECT_NEAR(a->transform().position().y, 2.0f, 1e-6f);
    // The file gives degrees and the transform gives them back through a rotation, hence the wider
    // tolerance.
    EXPECT_NEAR(a->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(a->transform().localScale(), Vector3(2.0f));

    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.125);
    EXPECT_EQ(p->big, 9000000000LL);
    // "Default" is bit 0 and "Line" is bit 8, so the mask is 1 + 256 = 257.
    EXPECT_EQ(p->mask, (1u << 0) | (1u << 8));
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->mode, Mode::Fast);
    EXPECT_EQ(p->v2, Vector2(1, 2));
    EXPECT_EQ(p->v3, Vector3(3, 4, 5));
    // Three numbers for a quaternion field are Euler angles in degrees: [0, 0, 90] is a single
    // turn of 90 degrees, about 1.5708 radians.
    EXPECT_NEAR(glm::angle(p->turn), glm::radians(90.0f), 1e-5f);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->keys.size(), 2u);
    EXPECT_FLOAT_EQ(p->keys[1].value, 0.5f);
    // The three fields hold the same path, and the type of the reference decides what it yields:
    // the object, its Transform or its Probe.
    EXPECT_EQ(p->other.Get(), b);
    EXPECT_EQ(p->anchor.Get(), &b->transform());
    EXPECT_EQ(p->partner.Get(), b->GetComponent<Probe>());
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].Get(), stage);
    // A null in the list keeps its slot as an empty reference, so the size stays 3 and later
    // entries would not shift.
    EXPECT_EQ(p->targets[2].Get(), nullptr);
    ASSERT_TRUE(p->spawn);
    EXPECT_EQ(p->spawn.Root()->name(), "Bit");
    ASSERT_TRUE(p->settings);
    EXPECT_EQ(p->settings->capacity, 12);

    auto* pb = b->GetComponent<Probe>();
    EXPECT_EQ(pb->mode, Mode::Slow);
    // -1 in the file sets all 32 bits.
    EXPECT_EQ(pb->mask, 0xffffffffu);
    // The file's entry sends "Hit" with 5 to B's probe. That probe registered its handler in Awake
    // during the load, so working goes from 0 to 5.
    p->onHit.Invoke();
    EXPECT_EQ(pb->working, 5);
}

TEST_F(Fields, DumpLoadsBackToTheSameDump)
{
    Scene* scene = manager->LoadScene("All");
    ASSERT_NE(scene, nullptr);
    const auto first = nlohmann::json::parse(DumpScene(*scene));
    // Duplicate sibling names come out with an index so references still find the right one.
    EXPECT_EQ(first["objects"][0]["children"][0]["components"][0]["fields"]["other"], "Stage/B");

    // The dump's object list has the shape a scene file needs, so it can be wrapped under
    // "objects" and loaded as it is.
    nlohmann::json again = {{"objects", first["objects"]}};
    Write("scenes/Again.scene.json", again.dump());
    // The rewritten list adds "Again", and a second library is built to read it. The layer table
    // has to stay the same, or "Line" and "Egg" would no longer give the same numbers.
    Write("build.json", R"({"scenes": ["All", "Again"], "layers": {"8": "Line", "9": "Egg"}})");
    ContentLibrary reread(_root, registry);
    SceneManager* second = engine.AddModule(std::make_unique<SceneManager>(reread));
    LogCapture log(LogLevel::Warning);
    // Additive, so this load does not replace the scene the first dump came from.
    Scene* copy = second->LoadScene("Again", LoadSceneMode::Additive);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    const auto secondDump = nlohmann::json::parse(DumpScene(*copy));
    // The diff is a JSON patch, a list of edit steps. An empty list means both dumps agree, and a
    // failure prints just the places that differ.
    EXPECT_EQ(nlohmann::json::diff(first["objects"], secondDump["objects"]), nlohmann::json::array());
}

TEST_F(Fields, EngineDumpListsScenesActiveFlagsAndWorldPositions)
{
    manager->LoadScene("All");
    GameObject* keeper = engine.CreateGameObject("Keeper");
    // Moves Keeper out of the loaded scene into the persistent one, which gives the dump a second
    // scene to list.
    engine.DontDestroyOnLoad(*keeper);
    engine.RunFrame(0.02f);
    const auto dump = nlohmann::json::parse(DumpEngine(engine));
    // One RunFrame has been made, and the immediate LoadScene did not count as a frame.
    EXPECT_EQ(dump["frame"], 1);
    ASSERT_EQ(dump["scenes"].size(), 2u); // the loaded scene, then the persistent one (no template roots)
    EXPECT_EQ(dump["scenes"][0]["name"], "All");
    EXPECT_EQ(dump["scenes"][0]["active"], true);
    EXPECT_EQ(dump["scenes"][1]["name"], "DontDestroyOnLoad");
    ASSERT_EQ(dump["scenes"][1]["objects"].size(), 1u);
    const auto& a = dump["scenes"][0]["objects"][0]["children"][0];
    EXPECT_EQ(a["worldPosition"], nlohmann::json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(a["components"][0]["type"], "Probe");
    EXPECT_EQ(a["components"][0]["enabled"], false);
    EXPECT_EQ(a["components"][0]["fields"]["mode"], "Fast");
}

TEST_F(Fields, CallbacksSkipMissingTargetsAndReceivers)
{
    Scene* scene = manager->LoadScene("All");
    auto* a = scene->FindRoot("Stage")->transform().GetChild(0)->gameObject().GetComponent<Probe>();
    auto* b = scene->FindRoot("Stage")->transform().GetChild(1)->gameObject().GetComponent<Probe>();
    // The list now holds the file's entry, this one with a method that no handler is registered
    // for, and an untyped one. The last still has to be reached, so a failed entry may not end the
    // call.
    a->onHit.callbacks.push_back({Ref<GameObject>(&b->gameObject()), "Probe", "Missing", {}});
    a->onHit.callbacks.push_back({Ref<GameObject>(&b->gameObject()), "", "Hit", {}});
    LogCapture log(LogLevel::Warning);
    a->onHit.Invoke();
    EXPECT_EQ(b->working, 6); // 5 from the file's entry, 1 from the untyped one
    EXPECT_TRUE(log.Contains("Probe.Missing"));
    // The target dies at once and not at the end of a frame, so the next Invoke already meets a
    // dead reference and must warn instead of calling. From here on b must not be used.
    Object::DestroyImmediate(&b->gameObject());
    a->onHit.Invoke();
    EXPECT_TRUE(log.Contains("target is gone"));
}

TEST_F(Fields, RegistryKeepsTheFirstOfTwoNamesAndListsFields)
{
    LogCapture log(LogLevel::Warning);
    // The name is taken, so this logs a warning and changes nothing: the entry still describes
    // Probe, as the type check below shows.
    registry.Register<Marker>("Probe");
    EXPECT_TRUE(log.Contains("registered twice"));
    EXPECT_EQ(registry.Find("Probe")->type, std::type_index(typeid(Probe)));
    const auto fields = registry.Fields("Probe");
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "flag");
    EXPECT_EQ(fields[0].kind, "bool");
    // Index 5 follows from Probe::VisitFields: flag, count, speed, precise, big, mask.
    EXPECT_EQ(fields[5].kind, "mask");
    EXPECT_TRUE(registry.Fields("Nope").empty());
    // Set for a Behaviour such as Probe, null for a plain Component such as Marker, so callers
    // have to test it before use.
    EXPECT_NE(registry.Find("Probe")->setEnabled, nullptr);
    EXPECT_EQ(registry.Find("Marker")->setEnabled, nullptr);
}

} // namespace
} // namespace datatest
