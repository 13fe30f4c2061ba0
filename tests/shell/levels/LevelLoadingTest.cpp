// Scene changes through LevelManager and LevelLoader against the real scene manager: the order of every
// step, the history, one-shot callbacks, failures and their fallback, and loads at time scale 0.
#include "tests/shell/support/ShellFixture.h"

#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/save/SaveBox.h"
#include "shell/sound/SoundController.h"
#include "shell/sound/SoundManager.h"

#include <platform/audio/Audio.h>
#include <platform/audio/AudioClip.h>
#include <platform/audio/AudioSource.h>

#include <framework/ISystem.h>
#include <framework/ZilEntity.h>

namespace shelltest
{
namespace
{

using platform::GameObject;

// Drives real scene changes frame by frame and compares what happened with an expected list of
// steps. SetUp writes small scene files, opens them as content and puts a LevelLoader and a
// LevelManager on one object; a test then asks for a change and runs frames until the loader is
// idle or a callback has run. The probe in the scene, the phase recorder in the engine and the
// event subscriptions append to this one list, so it shows how their steps interleave. The list is
// static and outlives a test, which is why SetUp clears it.
inline std::vector<std::string>& Steps()
{
    static std::vector<std::string> steps;
    return steps;
}

// Marks its object's creation and destruction in the step list.
class StepProbe : public platform::Component
{
public:
    void Awake() override { Steps().push_back("awake " + name()); }
    void OnDestroy() override { Steps().push_back("destroy " + name()); }
};

// Records the engine phases that level loading runs.
class PhaseRecorder : public ISystem, public IInitializeSystem, public ICleanupSystem
{
public:
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Initialize() override
    {
        // The entity count at the moment of the phase shows the order between entities and
        // systems: 0 at cleanup means the old entities had already left, 2 at initialize means the
        // new ones were already in.
        Steps().push_back("initialize " + std::to_string(ZilEngine::Entities().size()) + " entities");
    }
    void Cleanup() override { Steps().push_back("cleanup " + std::to_string(ZilEngine::Entities().size()) + " entities"); }
};

// With 2 this gives a Stage with the children E0 and E1. The comma goes in front of a child,
// except the first, because JSON allows no trailing one.
std::string LevelScene(int aEntities)
{
    std::string children;
    for (int i = 0; i < aEntities; ++i)
    {
        children += std::string(i ? "," : "") + R"({"name": "E)" + std::to_string(i) + R"(", "components": [{"type": "ZilEntity"}]})";
    }
    return R"({"objects": [{"name": "Stage", "components": [{"type": "StepProbe"}], "children": [)" + children + "]}]}";
}

class LevelLoadingTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Steps().clear();
        registry.Register<StepProbe>("StepProbe");
        for (const char* name : {"L_1", "L_2", "L_3", "L_4"})
            Write(std::string("scenes/") + name + ".scene.json", LevelScene(2));
        Write("scenes/Boot.scene.json", R"({"objects": []})");
        // Two ways to fail: Broken has a file whose JSON is cut off, while Gone is listed in the
        // build below but gets no file.
        Write("scenes/Broken.scene.json", R"({"objects": [)");
        OpenContent({"Boot", "L_1", "L_2", "L_3", "L_4", "Broken", "Gone"});
        config().Levels = {"L_1", "L_2", "L_3", "L_4"};
        config().MinLoopLevel = 1;
        root.Add(&phases, 0);
        GameObject* bootObject = GameObject::Create("Game");
        loader = bootObject->AddComponent<LevelLoader>();
        manager = bootObject->AddComponent<LevelManager>();
        // Has to stay after the manager is added: with these handlers subscribed first, "finish
        // loading" would come before the manager's steps and the expected order would not hold.
        for (auto* event : {&loader->EventBeginLoading, &loader->EventFinishLoading, &loader->EventBeginUnloading,
                            &loader->EventFinishUnloading, &loader->EventFailLoading, &loader->EventFailUnloading})
        {
            const std::string label = event == &loader->EventBeginLoading     ? "begin loading "
                                      : event == &loader->EventFinishLoading  ? "finish loading "
                                      : event == &loader->EventBeginUnloading ? "begin unloading "
                                      : event == &loader->EventFinishUnloading ? "finish unloading "
                                      : event == &loader->EventFailLoading    ? "fail loading "
                                                                               : "fail unloading ";
            event->Subscribe([label](const std::string& aName, float) { Steps().push_back(label + aName); });
        }
        manager->EventFinishLoading.Subscribe([] { Steps().push_back("manager finished"); });
    }
    void TearDown() override
    {
        // phases is a member of the fixture, so it has to leave the engine before the fixture
        // destroys it.
        root.Remove(&phases);
        ShellTest::TearDown();
    }

    // Frames until the loader is idle (and at least one frame).
    bool Settle(int aMax = 400, float aDelta = 0.02f)
    {
        // A change that was just requested may not have reached the loader yet, which would then
        // look idle, so one frame runs before IsBusy is asked. The defaults allow about 400 * 0.02
        // = 8 seconds.
        engine->RunFrame(aDelta);
        return RunUntil([this] { return !loader->IsBusy(); }, aMax, aDelta);
    }

    PhaseRecorder phases;
    LevelLoader* loader = nullptr;
    LevelManager* manager = nullptr;
};

TEST_F(LevelLoadingTest, AFullUnloadAndLoadRunsEveryStepInOrder)
{
    manager->LoadLevel("L_1").OnLoaded([] { Steps().push_back("loaded callback"); });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(loader->CurrentScene(), "L_1");
    EXPECT_EQ(ZilEngine::Entities().size(), 2u);
    Steps().clear();

    // The callbacks are attached after the request, which works because they run in later frames
    // and not inside the call. OnUnloaded fires after the cleanup phase but before the old scene
    // begins to unload, so Stage still exists when it runs.
    manager->UnloadCurrentAndLoad("L_2").OnLoaded([] { Steps().push_back("loaded callback"); });
    manager->OnUnloaded([] { Steps().push_back("unloaded callback"); });
    ASSERT_TRUE(Settle());
    const std::vector<std::string> expected = {
        "cleanup 0 entities", // the old level's entities left the engine first
        "unloaded callback",     "begin unloading L_1", "destroy Stage",   "finish unloading L_1",
        "begin loading L_2",     "awake Stage",
        "initialize 2 entities", // the manager's handler of the loader's finish event runs first (it subscribed first)
        "manager finished",      "loaded callback",     "finish loading L_2",
    };
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(manager->LastScene(), "L_2");
    EXPECT_TRUE(manager->IsLevelLoaded());
    EXPECT_EQ(scenes->GetSceneByName("L_1"), nullptr);
    EXPECT_NE(scenes->GetSceneByName("L_2"), nullptr);
    // A change has to leave this count at 0, after a success here as after a failed load further
    // down.
    EXPECT_EQ(FpsMonitor::HardCalculationsCount(), 0);

    // The loaded callback was one-shot.
    Steps().clear();
    manager->UnloadCurrentAndLoad("L_3");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(std::count(Steps().begin(), Steps().end(), "loaded callback"), 0);
}

TEST_F(LevelLoadingTest, TheLoaderTimesItsStepsAndHoldsActivationUntilNinetyPercent)
{
    std::vector<float> progress;
    loader->EventProcessLoading.Subscribe([&](const std::string&, float aProgress) { progress.push_back(aProgress); });
    int framesAfterDone = -1;
    // -1 marks a callback that has not run; 0 after Settle shows that it ran by the time the
    // loader was idle.
    loader->LoadScene("L_1").OnFinishLoading([&] { framesAfterDone = 0; });
    const double start = engine->unscaledTime();
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    // Strictly greater: the event must not be raised twice with the same value, even if a frame
    // brings no progress.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_GE(engine->unscaledTime() - start, 0.25) << "the pause after the load";
    EXPECT_EQ(framesAfterDone, 0);
    EXPECT_EQ(loader->scenesHistory, std::vector<std::string>{"L_1"});
}

TEST_F(LevelLoadingTest, TheHistoryKeepsTheLastTen)
{
    EXPECT_EQ(manager->LastScene(), "");
    loader->delayAfterSceneLoading = 0.0f;
    manager->LoadLevel("L_1");
    ASSERT_TRUE(Settle());
    // Twelve loads in all: L_1 above, then L_2 for i = 0, L_1 again for i = 3, and L_4 for i = 10,
    // as 11 % 4 = 3. Keeping ten drops the first L_1 and L_2, so L_3 is at the front.
    for (int i = 0; i < 11; ++i)
    {
        manager->UnloadCurrentAndLoad(config().Levels[static_cast<std::size_t>((i + 1) % 4)]);
        ASSERT_TRUE(Settle());
    }
    ASSERT_EQ(manager->ScenesHistory().size(), 10u);
    EXPECT_EQ(manager->ScenesHistory().front(), "L_3");
    EXPECT_EQ(manager->LastScene(), "L_4");
    EXPECT_EQ(engine->sceneCount(), 2) << "the engine's first scene and the newest level";
}

TEST_F(LevelLoadingTest, ALoadStartedAtTimeScaleZeroCompletes)
{
    manager->LoadLevel("L_1");
    ASSERT_TRUE(Settle());
    // Scaled time stands still from here on, so the loader's pause has to count unscaled time;
    // otherwise loaded would stay false for all 200 frames.
    engine->SetTimeScale(0.0f);
    bool loaded = false;
    manager->UnloadCurrentAndLoad("L_2").OnLoaded([&] { loaded = true; });
    EXPECT_TRUE(RunUntil([&] { return loaded; }, 200));
    EXPECT_EQ(loader->CurrentScene(), "L_2");
}

TEST_F(LevelLoadingTest, AFailedLoadFallsBackToTheSavedLevelAndTheCoverLifts)
{
    manager->LoadLevel("L_1");
    ASSERT_TRUE(Settle());
    // Index 2 is L_3, which is neither the current L_1 nor the failing Broken, so the final scene
    // shows that the fallback was taken.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; });
    std::vector<std::string> failed;
    manager->EventFailLoading.Subscribe([&](const std::string& aName) { failed.push_back(aName); });

    bool loaded = false;
    platform::LogCapture log(platform::LogLevel::Error);
    manager->UnloadCurrentAndLoad("Broken").OnLoaded([&] { loaded = true; });
    // Waiting for the callback covers the failed load and the fallback load together: the callback
    // given for Broken runs once L_3 is in place.
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
    EXPECT_EQ(failed, std::vector<std::string>{"Broken"});
    EXPECT_EQ(loader->CurrentScene(), "L_3") << "the saved main level";
    EXPECT_TRUE(log.Contains("Broken"));
    EXPECT_EQ(FpsMonitor::HardCalculationsCount(), 0);

    // Nothing to fall back to (the saved level is the one that fails): the callback still runs.
    config().Levels = {"Gone"};
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 0; });
    loaded = false;
    manager->LoadLevel("Gone").OnLoaded([&] { loaded = true; });
    EXPECT_FALSE(loaded) << "never inside the call that started it";
    EXPECT_TRUE(RunUntil([&] { return loaded; }));
}

TEST_F(LevelLoadingTest, UnloadingWithNothingLoadedGoesOnToTheLoad)
{
    bool loaded = false;
    manager->UnloadCurrentAndLoad("L_1").OnLoaded([&] { loaded = true; });
    EXPECT_TRUE(RunUntil([&] { return loaded; }));
    // The trailing space belongs to the step: the label is followed by an empty scene name, since
    // nothing was loaded. The failed unload is reported but does not end the request.
    EXPECT_NE(std::find(Steps().begin(), Steps().end(), "fail unloading "), Steps().end());
    EXPECT_EQ(loader->CurrentScene(), "L_1");
}

TEST_F(LevelLoadingTest, EffectSoundsStopWhenASceneChangeStarts)
{
    platform::Audio::Initialize(platform::AudioBackend::Silent);
    GameObject* soundObject = GameObject::Create("Sounds");
    soundObject->AddComponent<SoundController>();
    GameObject* clickObject = GameObject::Create("Click");
    clickObject->transform().SetParent(&soundObject->transform(), false);
    auto* click = clickObject->AddComponent<platform::AudioSource>();
    click->playOnAwake = false;
    // A looping clip does not end by itself, so if the source is silent later, the scene change
    // stopped it.
    click->loop = true;
    click->SetClip(platform::AudioClip::FromSamples("tone", std::vector<std::int16_t>(44100 * 2, 100)));
    auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    sounds->ISoundControllerObject = soundObject;
    sounds->Initialize();

    manager->LoadLevel("L_1");
    ASSERT_TRUE(Settle());
    click->Play();
    ASSERT_TRUE(click->isPlaying());
    manager->UnloadCurrentAndLoad("L_2");
    // No frame runs between the call and this check, so the stop has to happen inside
    // UnloadCurrentAndLoad itself.
    EXPECT_FALSE(click->isPlaying()) << "stopped before the change begins";
    ASSERT_TRUE(Settle());
    platform::Audio::Shutdown();
}

TEST_F(LevelLoadingTest, LoadingByIndexUsesTheLevelList)
{
    LevelDataLoader::LoadLevelByIndex(5).SceneName = "L_2";
    manager->LoadLevel("L_1");
    ASSERT_TRUE(Settle());
    // MinLoopLevel is 1, so the whole list of four is the loop and the position is (6 - 4) % 4 =
    // 2.
    manager->UnloadCurrentAndLoad(6); // loops: 6 -> position 2
    ASSERT_TRUE(Settle());
    EXPECT_EQ(loader->CurrentScene(), "L_3");
    // This variant goes by the scene name kept in the record of index 5, which was set at the
    // start of the test.
    manager->UnloadCurrentAndLoadWithProgress(5);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(loader->CurrentScene(), "L_2") << "the scene the level was first played with";
}

} // namespace
} // namespace shelltest
