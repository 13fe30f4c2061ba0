// The scene loader over the platform's scene manager: the order of callbacks, events and log lines, the
// unload-then-load chain, and failed operations. The stopwatch reads the engine's manual clock.
#include "HeadlessWorld.h"
#include "TempDir.h"
#include "framework/SceneLoader.h"

#include "framework/A.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <platform/core/Engine.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Trace = std::vector<std::string>;

// Collects the text of the written lines so that tests can compare them whole. Kind and context
// are dropped, and asserts and pauses are ignored.
class LineConsole final : public ZilLogConsole
{
public:
    void Write(Kind, std::string_view aLine, ZilLogContext) override
    {
        std::lock_guard<std::mutex> guard(_lock);
        // The view is copied into a string of its own, because the text it points to need not
        // outlive the call.
        Lines.emplace_back(aLine);
    }
    void Assert(std::string_view, ZilLogContext) override {}
    void Pause() override {}

    std::vector<std::string> Lines;

private:
    std::mutex _lock;
};

// Builds a small content folder, a world and a loader, and records the loader's events as "<event>
// <scene>". Console, verbosity and time source are global settings, so the destructor puts them
// back.
class SceneLoaderTest : public ::testing::Test, protected HeadlessWorld
{
protected:
    SceneLoaderTest()
    {
        std::filesystem::create_directories(_root / "scenes");
        // Lists the scenes that can be loaded. "Missing" is not among them, which is how a test
        // gets a load that fails.
        Write("build.json", R"({"scenes": ["Boot", "Level", "Other"]})");
        Write("scenes/Boot.scene.json", R"({"objects": [{"name": "Game"}]})");
        Write("scenes/Level.scene.json", R"({"objects": [{"name": "Stage"}]})");
        Write("scenes/Other.scene.json", R"({"objects": [{"name": "Stage"}]})");
        LoadContent(_root).AddScenes();
        manager = scenes;
        // Boot is loaded by the manager directly, so the loader knows nothing of it and starts
        // with no current scene and an empty history.
        manager->LoadScene("Boot");
        loader = platform::GameObject::Create("Loader")->AddComponent<SceneLoader>();
        // Log lines carry measured times. With the engine's manual clock these follow the frames
        // run by the test, not the speed of the machine.
        ZilStopwatch::SetTimeSource(engine->manualClock());
        A::SetConsole(&console);
        A::verbosity = Verbosity::Verbose;
        A::stripHtmlTags = true;

        loader->EventBeginLoading.Subscribe([this](const std::string& aName)
                                            { trace.push_back("BeginLoading " + aName); });
        loader->EventProcessLoading.Subscribe(
            [this](const std::string& aName, float aProgress)
            {
                // Checked at every report, so a test has to set the expected name before the first
                // progress of a load or unload of another scene.
                EXPECT_EQ(aName, expectedProgressScene);
                progress.push_back(aProgress);
            });
        loader->EventFinishLoading.Subscribe([this](const std::string& aName)
                                             { trace.push_back("FinishLoading " + aName); });
        loader->EventBeginUnloading.Subscribe([this](const std::string& aName)
                                              { trace.push_back("BeginUnloading " + aName); });
        loader->EventProcessUnloading.Subscribe(
            [this](const std::string& aName, float aProgress)
            {
                EXPECT_EQ(aName, expectedProgressScene);
                progress.push_back(aProgress);
            });
        loader->EventFinishUnloading.Subscribe([this](const std::string& aName)
                                               { trace.push_back("FinishUnloading " + aName); });
    }
    ~SceneLoaderTest() override
    {
        // Runs before the members are destroyed, so the logger never holds a pointer to a dead
        // console. The clock lives in the base, which outlasts this body.
        A::SetConsole(nullptr);
        A::verbosity = Verbosity::Normal;
        A::stripHtmlTags = false;
        ZilStopwatch::SetTimeSource(nullptr);
    }

    void Write(const std::string& aRelative, const std::string& aText)
    {
        std::ofstream(_root / aRelative, std::ios::binary) << aText;
    }

    // Frames until the loader's routines have ended (at most 30).
    void Settle()
    {
        for (int i = 0; i < 30 && loader->RunningRoutineCount() > 0; ++i)
        {
            engine->RunFrame(0.02f);
        }
        // A fatal assertion leaves only this helper, not the test that called it, so the test goes
        // on with its own checks.
        ASSERT_EQ(loader->RunningRoutineCount(), 0);
    }

    SceneLoader::SceneLoaderDelegate Note(const std::string& aWhat)
    {
        // The text is captured by value because the callback runs frames later, when the argument
        // may be gone.
        return [this, aWhat](const std::string& aName) { trace.push_back(aWhat + " " + aName); };
    }

    // The milliseconds of a "Scene `NAME` loaded in MS ms." line; -1 when the line is not of that form.
    static double Milliseconds(const std::string& aLine, const std::string& aScene, const std::string& aVerb)
    {
        // The scene name goes into the pattern unescaped, so it must not contain characters with a
        // meaning in regular expressions. The fraction is optional: both "80" and "80.5" match.
        const std::regex form("SceneLoader ► Scene `" + aScene + "` " + aVerb +
                              " in ([0-9]+(\\.[0-9]+)?) ms\\.");
        std::smatch match;
        // The whole line has to match. Since a real duration is not negative, -1 makes the
        // callers' checks for at least 0 fail on a malformed line.
        return std::regex_match(aLine, match, form) ? std::stod(match[1].str()) : -1.0;
    }

    platform::SceneManager* manager = nullptr;
    SceneLoader* loader = nullptr;
    // A member, so it outlives the test body, during which the logger writes to it.
    LineConsole console;
    Trace trace;
    std::vector<float> progress;
    std::string expectedProgressScene = "Level";

private:
    // Must stay above _root, which is initialised from its path.
    TempDir _temp;
    std::filesystem::path _root = _temp.Path();
};

TEST_F(SceneLoaderTest, LoadRunsCallbacksAndEventsInOrderWithTheSceneName)
{
    // Callbacks are set before the call that uses them. At the beginning the callback comes before
    // the event, at the end it comes after it.
    loader->OnBeginLoading(Note("begin")).OnFinishLoading(Note("finish")).LoadScene("Level");
    EXPECT_EQ(console.Lines, (std::vector<std::string>{"SceneLoader ► Start loading `Level` scene."}));
    EXPECT_TRUE(trace.empty()); // a frame passes after the start line
    engine->RunFrame(0.02f);
    EXPECT_EQ(trace, (Trace{"begin Level", "BeginLoading Level"}));
    Settle();

    EXPECT_EQ(trace, (Trace{"begin Level", "BeginLoading Level", "FinishLoading Level", "finish Level"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 0.9f); // no closing event of 1
    // Strictly rising values mean that a frame without progress raises no event.
    for (std::size_t i = 1; i < progress.size(); ++i)
    {
        EXPECT_GT(progress[i], progress[i - 1]);
    }
    EXPECT_TRUE(loader->HasScene());
    EXPECT_EQ(loader->CurrentScene(), "Level");
    EXPECT_NE(manager->GetSceneByName("Level"), nullptr);
    ASSERT_EQ(console.Lines.size(), 2u);
    // From the begin step to the end: four frames of 20 ms on the manual clock.
    EXPECT_NEAR(Milliseconds(console.Lines[1], "Level", "loaded"), 80.0, 0.01) << console.Lines[1];

    // The callbacks were one-shot; the history keeps every load.
    trace.clear();
    expectedProgressScene = "Other";
    loader->LoadScene("Other");
    Settle();
    // Neither "begin" nor "finish" shows up this time: both callbacks were used up by the first
    // load, while the subscribed events go on.
    EXPECT_EQ(trace, (Trace{"BeginLoading Other", "FinishLoading Other"}));
    EXPECT_EQ(loader->scenesHistory, (std::vector<std::string>{"Level", "Other"}));
    EXPECT_EQ(loader->CurrentScene(), "Other");
}

TEST_F(SceneLoaderTest, UnloadCurrentAndLoadUnloadsFirstThenLoads)
{
    loader->LoadScene("Level");
    Settle();
    trace.clear();
    progress.clear();
    console.Lines.clear();
    // This and the next variable start with values the checks below reject, so the test fails if
    // the callback never runs.
    bool hadSceneAtUnload = true;
    std::string currentAtUnload = "?";
    loader
        ->OnFinishUnloading(
            [&](const std::string& aName)
            {
                trace.push_back("unloaded " + aName);
                // By the time of this callback the loader has already given up its current scene,
                // and the second load has not begun.
                hadSceneAtUnload = loader->HasScene();
                currentAtUnload = loader->CurrentScene();
                // The load starts after the unload has finished, so this is the point where
                // progress begins to name the other scene.
                expectedProgressScene = "Other";
            })
        .UnloadCurrentAndLoad("Other");
    Settle();

    EXPECT_EQ(trace, (Trace{"BeginUnloading Level", "FinishUnloading Level", "unloaded Level",
                            "BeginLoading Other", "FinishLoading Other"}));
    EXPECT_FALSE(hadSceneAtUnload);
    EXPECT_EQ(currentAtUnload, "");
    EXPECT_EQ(manager->GetSceneByName("Level"), nullptr);
    EXPECT_NE(manager->GetSceneByName("Other"), nullptr);
    EXPECT_TRUE(loader->HasScene());
    EXPECT_EQ(loader->CurrentScene(), "Other");
    // Unloading takes nothing out of the history. The second load appends to it.
    EXPECT_EQ(loader->scenesHistory, (std::vector<std::string>{"Level", "Other"}));
    // The one handler left is the fixture's. The chain subscribes its own for a single unload, and
    // one left behind would start another load at the next unload.
    EXPECT_EQ(loader->EventFinishUnloading.Count(), 1u); // the chain's own handler is gone
    ASSERT_EQ(console.Lines.size(), 4u);
    EXPECT_EQ(console.Lines[0], "SceneLoader ► Start unloading `Level` scene.");
    EXPECT_GE(Milliseconds(console.Lines[1], "Level", "unloaded"), 0.0) << console.Lines[1];
    EXPECT_EQ(console.Lines[2], "SceneLoader ► Start loading `Other` scene.");
    EXPECT_GE(Milliseconds(console.Lines[3], "Other", "loaded"), 0.0) << console.Lines[3];

    // A later unload does not start another load.
    expectedProgressScene = "Other";
    loader->UnloadScene("Other");
    Settle();
    EXPECT_EQ(trace.back(), "FinishUnloading Other");
    EXPECT_FALSE(loader->HasScene());
}

TEST_F(SceneLoaderTest, UnloadCurrentAndLoadWithoutASceneLoadsAtOnce)
{
    loader->UnloadCurrentAndLoad("Level");
    // With nothing to unload the start line is there before a frame has run, just as after a plain
    // LoadScene, and no unload event follows.
    EXPECT_EQ(console.Lines, (std::vector<std::string>{"SceneLoader ► Start loading `Level` scene."}));
    Settle();
    EXPECT_EQ(trace, (Trace{"BeginLoading Level", "FinishLoading Level"}));
    EXPECT_EQ(loader->CurrentScene(), "Level");
}

TEST_F(SceneLoaderTest, FailedOperationsLeaveTheLoaderAsItWas)
{
    expectedProgressScene = "Missing";
    loader->OnFinishLoading(Note("finish")).LoadScene("Missing");
    Settle();
    // The begin event comes before the failure is known, so it is seen without a matching finish.
    // A failed load sets no current scene and adds nothing to the history.
    EXPECT_EQ(trace, (Trace{"BeginLoading Missing"}));
    EXPECT_FALSE(loader->HasScene());
    EXPECT_TRUE(loader->scenesHistory.empty());

    // The finish callback stays for the next load that finishes.
    expectedProgressScene = "Level";
    loader->LoadScene("Level");
    Settle();
    trace.clear();
    expectedProgressScene = "Other";
    loader->UnloadScene("Other"); // not loaded
    Settle();
    EXPECT_EQ(trace, (Trace{"BeginUnloading Other"}));
    // A failed unload of another scene must not clear the scene that is still loaded.
    EXPECT_TRUE(loader->HasScene());
    EXPECT_EQ(loader->CurrentScene(), "Level");
}

} // namespace
