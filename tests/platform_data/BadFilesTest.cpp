// Every kind of bad file: one clear error naming file, object path and field, and the game goes on.
#include "DataFixture.h"

#include <platform/data/SceneLoader.h>

namespace datatest
{
namespace
{

// Each test writes a damaged file, loads it through the manager and inspects the captured errors.
// Damage to the document as a whole fails the load, whereas damage inside one entry costs that
// entry or value and leaves the rest of the scene in place.
class BadFiles : public DataTest
{
protected:
    void SetUp() override
    {
        // A valid template that the table below relies on: its override cases need one that loads,
        // and the preset case needs one that exists but has the wrong type.
        Write("templates/ok.json", R"({"name": "Ok"})");
        // These two names are the scenes that the build knows; a name or index outside them is
        // refused before a file is considered.
        Open({"Bad", "Missing"});
    }
};

// Files that fail as a whole: nothing is created, the load reports failure.
struct WholeFileCase
{
    // Shown in the failure trace, so a failing row of the table can be told from the others.
    const char* label;
    const char* text; // null: no file at all
    const char* expected;
};

TEST_F(BadFiles, BrokenScenesFailTheLoadWithOneError)
{
    // The last row fails as a whole because 1e400 exceeds even a double, whose largest value is
    // about 1.8e308, so the parser rejects the text. A number such as 1e300 still parses and is
    // refused later for its field alone, as the entry cases below show.
    const WholeFileCase cases[] = {
        {"missing file", nullptr, "file not found"},
        {"not JSON", "{\"objects\": [", "not valid JSON"},
        {"trailing garbage", "{\"objects\": []} x", "not valid JSON"},
        {"not an object", "[1, 2]", "must be an object"},
        {"no objects", "{\"name\": \"Bad\"}", "needs an \"objects\" array"},
        {"objects not a list", "{\"objects\": {}}", "needs an \"objects\" array"},
        {"number overflow", "{\"objects\": [{\"name\": \"A\", \"transform\": {\"position\": [1e400, 0, 0]}}]}",
         "not valid JSON"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Clears the file of the previous case, so that a null text really means no file. Removing
        // a file that does not exist is not an error.
        std::filesystem::remove(_root / "scenes/Bad.scene.json");
        if (c.text)
            Write("scenes/Bad.scene.json", c.text);
        // The additive load must leave the number of scenes as it was, which shows that no
        // half-built scene remains.
        const int before = engine.sceneCount();
        // A new capture for each case starts the count at zero, so the exact numbers below belong
        // to this file alone.
        LogCapture log(LogLevel::Error);
        EXPECT_EQ(manager->LoadScene("Bad", LoadSceneMode::Additive), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.expected)) << (log.Lines().empty() ? "" : log.Lines()[0].message);
        EXPECT_TRUE(log.Contains("Bad.scene.json"));
        EXPECT_EQ(engine.sceneCount(), before);

        // The same file is loaded again on the asynchronous path. The capture still holds the
        // first error, so one more makes 2.
        AsyncOperationPtr op = manager->LoadSceneAsync("Bad", LoadSceneMode::Additive);
        // The limit of three frames turns a load that does not finish into a failed check instead
        // of an endless loop.
        for (int i = 0; i < 3 && !op->isDone; ++i)
            engine.RunFrame(0.02f);
        EXPECT_TRUE(op->isDone);
        EXPECT_FALSE(op->succeeded);
        EXPECT_FALSE(op->error.empty());
        // The parse runs on a worker: its error is still logged once, before the load reports failure.
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    }
}

TEST_F(BadFiles, ScenesOutsideTheBuildAndUnsafeNamesAreRefused)
{
    LogCapture log(LogLevel::Error);
    EXPECT_EQ(manager->LoadScene("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("not in the build"));
    // A name that climbs out of the scene folder is refused even though it might lead to an
    // existing file.
    EXPECT_EQ(manager->LoadScene("../build"), nullptr);
    EXPECT_EQ(manager->LoadScene(7), nullptr);
    EXPECT_TRUE(log.Contains("build index 7"));
}

// Entries that are skipped inside an otherwise good file.
struct EntryCase
{
    const char* label;
    const char* object; // one root object entry
    // Part of the expected message, compared as a substring. Most rows include the object path or
    // the field, so a correct complaint about the wrong place fails too.
    const char* expected;
};

TEST_F(BadFiles, BadEntriesAreSkippedWithTheirPlace)
{
    // The misspelled keys "cuont" and "chidlren" belong to their cases and must stay as they are.
    // 1e12 is a whole number but exceeds a 32-bit int, and 1e300 fits a double but not a float.
    // 2^63 is one above the largest signed 64-bit value; that maximum rounds to 2^63 as a double,
    // so a plain "greater than" comparison would let it through. Paths in the messages join names
    // with a slash, as in A/B, and list positions count from 0, so the second element is
    // numbers[1].
    const EntryCase cases[] = {
        {"unknown component", R"({"name": "A", "components": [{"type": "Nope"}]})",
         "object 'A': unknown component type \"Nope\""},
        {"unknown field", R"({"name": "A", "components": [{"type": "Probe", "fields": {"cuont": 1}}]})",
         "object 'A', field 'Probe.cuont': unknown field"},
        {"wrong kind", R"({"name": "A", "components": [{"type": "Probe", "fields": {"count": "x"}}]})",
         "object 'A', field 'Probe.count': expected a whole number"},
        {"fraction for an int", R"({"name": "A", "components": [{"type": "Probe", "fields": {"count": 1.5}}]})",
         "field 'Probe.count'"},
        {"int out of range", R"({"name": "A", "components": [{"type": "Probe", "fields": {"count": 1e12}}]})",
         "field 'Probe.count'"},
        {"short vector", R"({"name": "A", "components": [{"type": "Probe", "fields": {"v3": [1, 2]}}]})",
         "field 'Probe.v3': expected an array of 3"},
        {"unknown enum name", R"({"name": "A", "components": [{"type": "Probe", "fields": {"mode": "fast"}}]})",
         "unknown value \"fast\""},
        {"enum number outside its table", R"({"name": "A", "components": [{"type": "Probe", "fields": {"mode": 6}}]})",
         "no value 6 in the enumeration"},
        {"negative enum number", R"({"name": "A", "components": [{"type": "Probe", "fields": {"mode": -1}}]})",
         "no value -1 in the enumeration"},
        {"whole number of 2^63",
         R"({"name": "A", "components": [{"type": "Probe", "fields": {"big": 9.223372036854775808e18}}]})",
         "field 'Probe.big'"},
        {"number beyond a float", R"({"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1e300}}]})",
         "field 'Probe.speed': number out of range"},
        {"vector beyond a float", R"({"name": "A", "components": [{"type": "Probe", "fields": {"v3": [1, 1e300, 0]}}]})",
         "field 'Probe.v3'"},
        {"position beyond a float", R"({"name": "A", "transform": {"position": [0, 1e300, 0]}})",
         "\"position\" must be"},
        {"unknown layer in a mask",
         R"({"name": "A", "components": [{"type": "Probe", "fields": {"mask": ["Nope"]}}]})", "unknown layer"},
        {"bad list element",
         R"({"name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, "two"]}}]})",
         "field 'Probe.numbers[1]'"},
        {"bad record field",
         R"({"name": "A", "components": [{"type": "Probe", "fields": {"keys": [{"time": true}]}}]})",
         "field 'Probe.keys[0].time'"},
        {"broken reference",
         R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"other": "A/C"}}]}]})",
         "object 'A/B', field 'Probe.other': no object at path \"A/C\""},
        {"reference without the component",
         R"({"name": "A", "components": [{"type": "Probe", "fields": {"partner": "A/M"}}], "children": [{"name": "M"}]})",
         "has no component of the field's type"},
        {"missing template", R"({"name": "A", "template": "templates/none"})", "could not be loaded"},
        {"unsafe template path", R"({"name": "A", "template": "../../etc/passwd"})", "unsafe"},
        {"missing template field",
         R"({"name": "A", "components": [{"type": "Probe", "fields": {"spawn": "templates/none"}}]})",
         "field 'Probe.spawn'"},
        {"preset of another type",
         R"({"name": "A", "components": [{"type": "Probe", "fields": {"settings": "templates/ok"}}]})",
         "field 'Probe.settings'"},
        {"bad callback", R"({"name": "A", "components": [{"type": "Probe", "fields": {"onHit": [{"target": "A"}]}}]})",
         "without a method name"},
        {"bad layer", R"({"name": "A", "layer": 40})", "\"layer\" must be 0..31"},
        {"bad transform", R"({"name": "A", "transform": {"position": [0, "y", 0]}})", "\"position\" must be"},
        {"zero quaternion", R"({"name": "A", "transform": {"rotation": [0, 0, 0, 0]}})", "\"rotation\" must be"},
        {"unknown object key", R"({"name": "A", "chidlren": []})", "unknown key \"chidlren\""},
        {"override without template", R"({"name": "A", "overrides": []})", "needs a \"template\""},
        {"override of a missing object", R"({"name": "A", "template": "templates/ok", "overrides": [{"path": "X"}]})",
         "override target not found"},
        {"enabled on a type without the flag", R"({"name": "A", "components": [{"type": "Marker", "enabled": false}]})",
         "has no enabled flag"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The bad entry comes first and a good one follows it, so finding "Fine" later proves that
        // the loader went on past the error.
        Write("scenes/Bad.scene.json", std::string("{\"objects\": [") + c.object + R"(, {"name": "Fine"}]})");
        LogCapture log(LogLevel::Error);
        Scene* scene = manager->LoadScene("Bad");
        // The scene is dereferenced below, so a null must end the test here; the remaining rows
        // are then not run.
        ASSERT_NE(scene, nullptr);
        // At least one error, not exactly one: what matters is that the expected text is among
        // them.
        EXPECT_GE(log.Count(LogLevel::Error), 1u);
        // The first captured line is printed on failure, and the check for an empty list keeps the
        // index valid when nothing was logged.
        EXPECT_TRUE(log.Contains(c.expected)) << (log.Lines().empty() ? "" : log.Lines()[0].message);
        EXPECT_TRUE(log.Contains("scenes/Bad.scene.json"));
        EXPECT_NE(scene->FindRoot("Fine"), nullptr);
    }
}

TEST_F(BadFiles, HierarchiesDeeperThanTheLimitAreCutOff)
{
    // The entry is built from the inside out: each pass wraps the text so far in one more parent,
    // so 200 passes around the leaf give 201 levels.
    std::string entry = R"({"name": "Leaf"})";
    for (int i = 0; i < 200; ++i)
        entry = R"({"name": "N", "children": [)" + entry + "]}";
    Write("scenes/Bad.scene.json", "{\"objects\": [" + entry + "]}");
    LogCapture log(LogLevel::Error);
    Scene* scene = manager->LoadScene("Bad");
    // Going past the depth limit is an error of the entry and not of the file, so the scene is
    // still returned.
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log.Contains("nested deeper"));
}

TEST_F(BadFiles, AValueNestedDeepInsideAFieldIsDescribedWithoutRecursing)
{
    // The parser takes any depth; the error line must not walk it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The closed brackets make this valid JSON, so the parser accepts it and the fault is found
    // only when the layer value is read.
    Write("scenes/Bad.scene.json", R"({"objects": [{"name": "A", "layer": )" + deep + R"(}, {"name": "Fine"}]})");
    LogCapture log(LogLevel::Error);
    Scene* scene = manager->LoadScene("Bad");
    ASSERT_NE(scene, nullptr);
    // The message describes just the outermost array, which has a single element, hence "an array
    // of 1" whatever lies inside.
    EXPECT_TRUE(log.Contains("\"layer\" must be 0..31 or a layer name, got an array of 1"));
    EXPECT_NE(scene->FindRoot("Fine"), nullptr);
}

TEST_F(BadFiles, EveryFileOfTheJsonSuiteGivesADocumentOrACleanError)
{
    const std::filesystem::path suite = std::filesystem::path(GAME_TESTDATA_DIR) / "json-suite";
    // Stops here if the folder is absent, because the directory iterator below would throw.
    ASSERT_TRUE(std::filesystem::is_directory(suite));
    // Errors that come up while a parsed document is built are captured but not checked; here it
    // is enough that the build and the unload complete.
    LogCapture log(LogLevel::Error);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite))
    {
        if (entry.path().extension() != ".json")
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        // Binary mode hands over the bytes unchanged, which matters for files with unusual line
        // ends or encodings.
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first argument keep the line from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        // Exactly one outcome is accepted for each file: a document, or no document together with
        // a reason in the error text.
        auto document = ParseSceneDocument(text, name, &error);
        if (document)
        {
            Scene& scene = engine.CreateScene(name);
            BuildScene(*document, scene, *library);
            // Unloads the scene before the next file, so that scenes from several hundred or so
            // inputs do not pile up in the engine.
            engine.UnloadScene(scene);
        }
        else
        {
            EXPECT_FALSE(error.empty()) << name;
            // Valid JSON that is not a scene is refused as such, not as broken JSON.
            if (name.rfind("y_", 0) == 0)
            {
                // In this suite the prefix "y_" marks texts that a JSON parser has to accept, so
                // such a file may fail only for not having the shape of a scene. The search from
                // position 0 matches the prefix at the start of the name alone.
                EXPECT_EQ(error.find("not valid JSON"), std::string::npos) << name << ": " << error;
            }
        }
    }
    // Runs one frame after the last unload, so that work left over for the next frame happens
    // while this test is still watching.
    engine.RunFrame(0.02f);
    // Without this count an empty or nearly empty folder would pass, since the loop would have
    // nothing to check.
    EXPECT_GT(files, 100);
}

} // namespace
} // namespace datatest
