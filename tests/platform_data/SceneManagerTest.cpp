// Scene loading modes, the activation gate, unloading, and queries by name and build index.
#include "DataFixture.h"

#include <algorithm>

namespace datatest
{
namespace
{

// Matches the full "Name.Hook" text against everything logged since the test began. A check that
// something has not happened yet must therefore stand before the step that causes it.
bool Called(const std::string& aCall)
{
    return std::find(Calls().begin(), Calls().end(), aCall) != Calls().end();
}

class Scenes : public DataTest
{
protected:
    void SetUp() override
    {
        Write("scenes/Boot.scene.json", R"({"objects": [{"name": "Game", "components": [{"type": "Probe"}]}]})");
        // Parent and child both carry a Probe, so the tests can see that hooks reach the whole
        // tree and not just the root.
        Write("scenes/Level.scene.json",
              R"({"objects": [{"name": "Stage", "components": [{"type": "Probe"}], "children": [{"name": "Egg",
                  "components": [{"type": "Probe"}]}]}]})");
        // The order makes Boot build index 0 and Level build index 1, which the tests below use as
        // numbers.
        Open({"Boot", "Level"});
    }
};

TEST_F(Scenes, AdditiveLoadHoldsAtNinetyPercentUntilActivationIsAllowed)
{
    Scene* boot = manager->LoadScene("Boot");
    ASSERT_NE(boot, nullptr);
    AsyncOperationPtr op = manager->LoadSceneAsync("Level", LoadSceneMode::Additive);
    // Has to be set before a frame runs. The load makes its progress inside RunFrame, so nothing
    // has been activated yet.
    op->allowSceneActivation = false;
    int completions = 0;
    op->completed.Subscribe([&](AsyncOperation&) { ++completions; });

    std::vector<float> progress;
    // The first frame ends below 0.9 and the second reaches it; the other three show that the
    // operation waits there for as long as the gate is closed.
    for (int i = 0; i < 5; ++i)
    {
        engine.RunFrame(0.02f);
        progress.push_back(op->progress);
        EXPECT_FALSE(op->isDone);
    }
    EXPECT_LT(progress[0], 0.9f);
    EXPECT_FLOAT_EQ(progress[1], 0.9f);
    EXPECT_FLOAT_EQ(progress[4], 0.9f);
    EXPECT_FALSE(Called("Stage.Awake"));
    // While it is held the scene cannot be found by name, so other code does not meet a scene
    // whose objects have not woken.
    EXPECT_EQ(manager->GetSceneByName("Level"), nullptr);

    op->allowSceneActivation = true;
    // One frame after the gate opens the scene is activated and the operation completes: Awake has
    // run by then, but Start waits for the following frame.
    engine.RunFrame(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Called("Stage.Awake"));
    EXPECT_TRUE(Called("Egg.Awake"));
    EXPECT_FALSE(Called("Stage.Start"));
    engine.RunFrame(0.02f);
    EXPECT_TRUE(Called("Stage.Start"));

    EXPECT_EQ(manager->sceneCount(), 2);
    EXPECT_EQ(&manager->GetActiveScene(), boot); // additive loads leave the active scene alone
    ASSERT_NE(manager->GetSceneByBuildIndex(1), nullptr);
    EXPECT_EQ(manager->GetSceneByBuildIndex(1)->name(), "Level");
    EXPECT_TRUE(boot->FindRoot("Game")->activeInHierarchy());
}

TEST_F(Scenes, SingleLoadReplacesEverySceneButThePersistentOne)
{
    Scene* boot = manager->LoadScene("Boot");
    GameObject* keeper = engine.CreateGameObject("Keeper", boot);
    // Without this Keeper would belong to Boot and be destroyed along with it by the single load
    // below.
    engine.DontDestroyOnLoad(*keeper);
    Scene* level = manager->LoadScene("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(&manager->GetActiveScene(), level);
    // The persistent scene is not counted: Keeper still lives in it, yet the count is 1.
    EXPECT_EQ(manager->sceneCount(), 1);
    EXPECT_FALSE(boot->isLoaded());
    engine.RunFrame(0.02f);
    EXPECT_TRUE(Called("Game.OnDestroy"));
    EXPECT_TRUE(keeper->IsAlive());
    // Index 1 is Level, which is loaded already. An additive load by index still returns a scene
    // that knows its build index.
    EXPECT_EQ(manager->LoadScene(1, LoadSceneMode::Additive)->buildIndex(), 1);
}

TEST_F(Scenes, UnloadRunsDestroyHooksBeforeItCompletes)
{
    manager->LoadScene("Boot");
    manager->LoadScene("Level", LoadSceneMode::Additive);
    engine.RunFrame(0.02f);
    std::vector<std::string> unloaded;
    // Subscribers get the name and not a Scene pointer, as the scene has already been taken down.
    manager->sceneUnloaded.Subscribe([&](const std::string& aName) { unloaded.push_back(aName); });

    AsyncOperationPtr op = manager->UnloadSceneAsync("Level");
    // Unloading spans two frames. After the first the scene can no longer be found but the
    // operation is still open; after the second the hooks have run and it reports done.
    engine.RunFrame(0.02f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(manager->GetSceneByName("Level"), nullptr);
    engine.RunFrame(0.02f);
    ASSERT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_EQ(unloaded, std::vector<std::string>{"Level"});
    // Gives the position of the first match in the log, so two positions compare as earlier and
    // later. A call that is not in the log gives the log's size.
    auto at = [](const std::string& aCall) {
        return std::find(Calls().begin(), Calls().end(), aCall) - Calls().begin();
    };
    EXPECT_TRUE(Called("Egg.OnDestroy"));
    EXPECT_LT(at("Stage.OnDisable"), at("Stage.OnDestroy"));
    EXPECT_FALSE(Called("Game.OnDestroy"));

    // Level is gone by now. The operation still completes, with succeeded false, so code waiting
    // for isDone does not hang.
    AsyncOperationPtr again = manager->UnloadSceneAsync("Level");
    engine.RunFrame(0.02f);
    EXPECT_TRUE(again->isDone);
    EXPECT_FALSE(again->succeeded);
}

TEST_F(Scenes, BuildListAnswersByNameAndIndex)
{
    // Counts the entries of build.json; no scene has been loaded in this test.
    EXPECT_EQ(manager->sceneCountInBuildSettings(), 2);
    EXPECT_EQ(manager->GetSceneNameByBuildIndex(0), "Boot");
    // Valid indices are 0 and 1. One past the end and a negative index both answer without a name
    // instead of failing.
    EXPECT_EQ(manager->GetSceneNameByBuildIndex(2), "");
    EXPECT_EQ(manager->GetSceneNameByBuildIndex(-1), "");
    EXPECT_EQ(manager->GetBuildIndexByName("Level"), 1);
    EXPECT_TRUE(manager->IsSceneInBuild("Boot"));
    // Names compare with case, so "boot" is not "Boot".
    EXPECT_FALSE(manager->IsSceneInBuild("boot"));
    EXPECT_EQ(SceneManager::Current(), manager);
}

TEST_F(Scenes, QueuedOperationsRunInOrder)
{
    // Both requests are made before a frame runs. The order shows in the result: run the other way
    // round, the single load of Boot would replace Level and leave one scene.
    AsyncOperationPtr first = manager->LoadSceneAsync("Boot", LoadSceneMode::Single);
    AsyncOperationPtr second = manager->LoadSceneAsync("Level", LoadSceneMode::Additive);
    for (int i = 0; i < 3; ++i)
        engine.RunFrame(0.02f);
    // Three frames finish the first load and leave the second open; three more finish that one.
    // The operations do not share frames to completion.
    EXPECT_TRUE(first->isDone);
    EXPECT_FALSE(second->isDone);
    for (int i = 0; i < 3; ++i)
        engine.RunFrame(0.02f);
    EXPECT_TRUE(second->isDone);
    EXPECT_EQ(manager->sceneCount(), 2);
    EXPECT_EQ(manager->GetActiveScene().name(), "Boot");
}

TEST_F(Scenes, ALoadedSceneStepsInTheSamePhaseWhateverRanBefore)
{
    // At 60 frames a second and 50 steps, which frames step depends on the time left over toward the next
    // step; a level must not play differently for what was played before it.
    std::vector<std::vector<int>> stepsAfterLoad;
    // Counted from nothing left over, with a step of 0.02 s, one frame leaves about 0.0167 s, two
    // leave 0.0133 s and three leave 0.01 s, so each run reaches the load with a different
    // remainder.
    for (int framesBefore : {1, 2, 3})
    {
        for (int i = 0; i < framesBefore; ++i)
            engine.RunFrame(1.0f / 60.0f);
        manager->LoadSceneAsync("Level", LoadSceneMode::Additive);
        // Waits for the scene itself and not for a fixed number of frames, so counting starts
        // right after the frame that activated it.
        while (manager->GetSceneByName("Level") == nullptr)
            engine.RunFrame(1.0f / 60.0f);
        std::vector<int> steps;
        for (int i = 0; i < 6; ++i)
        {
            engine.RunFrame(1.0f / 60.0f);
            steps.push_back(engine.fixedStepsThisFrame());
        }
        stepsAfterLoad.push_back(steps);
        // Two frames complete the unload. Level must be gone before the next round, or its wait
        // loop would end at once on the old scene.
        manager->UnloadSceneAsync("Level");
        engine.RunFrame(1.0f / 60.0f);
        engine.RunFrame(1.0f / 60.0f);
        ASSERT_EQ(manager->GetSceneByName("Level"), nullptr);
    }
    // With no time left over at activation, the first frame has 0.0167 s and takes no step. The
    // second has 0.0333 s, takes one and leaves 0.0133 s; the remainder then shrinks by 0.0033 s a
    // frame until the sixth lands on the step exactly. Six frames make 0.1 s, which is five steps.
    EXPECT_EQ(stepsAfterLoad[0], (std::vector<int>{0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(stepsAfterLoad[1], stepsAfterLoad[0]);
    EXPECT_EQ(stepsAfterLoad[2], stepsAfterLoad[0]);
}

} // namespace
} // namespace datatest
