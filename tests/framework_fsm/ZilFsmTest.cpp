/*
 * Drives the state machine agent in a headless engine, against content written to a temporary
 * folder. The fixture writes two state templates and a preset, registers the component types and
 * loads the content, and MakeAgent then builds an object whose agent uses that preset. The states
 * log their callbacks to one static list, so the tests can compare the exact order of calls, along
 * with the agent's indexes, after state changes, frames and removals.
 */
#include "HeadlessWorld.h"
#include "TempDir.h"
#include <framework/ZilFsm.h>

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
// The states are built from templates, so a test cannot hand them a log of its own. This static
// list outlives each test and has to be cleared between them.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

class RecordingState : public ZilFsmState
{
public:
    void Create(platform::GameObject& aAgent) override { Calls().push_back(gameObject().name() + ".Create:" + aAgent.name()); }
    void Enter() override { Calls().push_back(gameObject().name() + ".Enter"); }
    void Execute() override { Calls().push_back(gameObject().name() + ".Execute"); }
    void Exit() override { Calls().push_back(gameObject().name() + ".Exit"); }
};

// The parent folders are made first because ofstream does not create them. The temporary stream
// closes at the end of its statement, so the file is complete on return.
void Write(const std::filesystem::path& aPath, const std::string& aText)
{
    std::filesystem::create_directories(aPath.parent_path());
    std::ofstream(aPath) << aText;
}
} // namespace

class ZilFsm : public ::testing::Test, protected HeadlessWorld
{
protected:
    ZilFsm()
    {
        Calls().clear();
        Write(root / "build.json", R"({"scenes": []})");
        Write(root / "templates/fsm/A.json", R"({"name": "A", "components": [{"type": "RecordingState"}]})");
        Write(root / "templates/fsm/B.json", R"({"name": "B", "components": [{"type": "RecordingState"}]})");
        // Transitions refer to states by position in the list: 0 is Idle, 1 is Run. The single
        // entry allows 0 to 1, so going back from Run needs a forced change.
        Write(root / "presets/fsm.json", R"({"type": "ZilFsmPreset", "fields": {
            "states": [
                {"name": "Idle", "state": "templates/fsm/A", "isDefault": true},
                {"name": "Run", "state": "templates/fsm/B"}],
            "transitions": [{"fromStateIndex": 0, "toStateIndex": 1}]}})");
        registry.Register<RecordingState>("RecordingState");
        RegisterFsmTypes(registry);
        LoadContent(root);
    }

    ZilFsmAgent* MakeAgent(bool aDebugLog = false)
    {
        // The preset is assigned before EndCreation. By the time MakeAgent returns, the states
        // exist and the default one has been entered.
        engine->BeginCreation();
        platform::GameObject* object = platform::GameObject::Create("Agent");
        auto* agent = object->AddComponent<ZilFsmAgent>();
        agent->finiteStateMachinePreset =
            platform::AssetRef<ZilFsmPreset>(std::dynamic_pointer_cast<ZilFsmPreset>(library->LoadPreset("presets/fsm")));
        agent->debugLog = aDebugLog;
        engine->EndCreation();
        return agent;
    }

    // Must stay declared before root, whose initializer calls temp.Path().
    TempDir temp;
    std::filesystem::path root = temp.Path();
};

TEST_F(ZilFsm, DefaultStateEnteredAndTransitionsFollowed)
{
    ZilFsmAgent* agent = MakeAgent();
    ASSERT_EQ(agent->States().size(), 2u);
    EXPECT_EQ(agent->CurrentStateIndex(), 0);
    EXPECT_EQ(agent->DefaultStateIndex(), 0);
    // Idle is entered before Run is even created, so an Enter of the default state cannot count on
    // the later states existing. The logged names come from the preset's entries, not from the
    // templates "A" and "B".
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Idle.Create:Agent", "Idle.Enter", "Run.Create:Agent"}));
    EXPECT_TRUE(agent->States()[0]->gameObject().activeSelf());
    EXPECT_FALSE(agent->States()[1]->gameObject().activeSelf());

    Calls().clear();
    engine->RunFrame(0.02f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Idle.Execute"});

    Calls().clear();
    EXPECT_TRUE(agent->PerformState(1, false));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Idle.Exit", "Run.Enter"}));
    EXPECT_FALSE(agent->PerformState(0, false)) << "no Run -> Idle transition";
    EXPECT_TRUE(agent->PerformState(0, true));
    EXPECT_EQ(agent->CurrentStateIndex(), 0);
}

TEST_F(ZilFsm, DuplicateTransitionsAreKeptAndRemovedOneAtATime)
{
    ZilFsmAgent* agent = MakeAgent();
    agent->AddTransition(0, 1);
    EXPECT_EQ(agent->Transitions().size(), 2u);
    agent->RemoveTransition(0, 1);
    EXPECT_TRUE(agent->ContainsTransition(0, 1));
    agent->RemoveTransition(0, 1);
    EXPECT_FALSE(agent->ContainsTransition(0, 1));
}

TEST_F(ZilFsm, StaleIndexesAfterRemovalAreRefused)
{
    ZilFsmAgent* agent = MakeAgent();
    ASSERT_TRUE(agent->PerformState(1, false));
    ZilFsmState* run = agent->States()[1].Get();
    // Removing Run also drops the 0 to 1 transition that names it. One state is left while the
    // current index still says 1, and forcing a change skips the transition check but not the
    // range check.
    agent->RemoveState(*run);
    EXPECT_EQ(agent->CurrentStateIndex(), 1) << "the current index is not renumbered";
    EXPECT_TRUE(agent->Transitions().empty());
    EXPECT_FALSE(agent->PerformState(1, true)) << "index 1 lies past the list now";
    EXPECT_FALSE(agent->PerformState(-1, true));
    engine->RunFrames(2, 0.02f); // the removed state's Execute must not run, nor crash
    EXPECT_TRUE(agent->PerformState(0, true));
    agent->Clear();
    EXPECT_EQ(agent->CurrentState(), nullptr);
    EXPECT_EQ(agent->CurrentStateIndex(), -1);
    engine->RunFrame(0.02f);
}

TEST_F(ZilFsm, AgentWithoutPresetHasNoStates)
{
    engine->BeginCreation();
    auto* agent = platform::GameObject::Create("Bare")->AddComponent<ZilFsmAgent>();
    engine->EndCreation();
    EXPECT_TRUE(agent->States().empty());
    EXPECT_EQ(agent->CurrentStateIndex(), -1);
    engine->RunFrame(0.02f);
}
