/*
 * Checks the engine's system list through recorded traces: probes append the hooks they receive to
 * a shared vector, which is compared with the expected order. The fixture installs a fresh root
 * scenario before each of its tests, so calls on ZilEngine and direct calls on _root reach the
 * same list. Systems are kept ascending by priority and a walk goes from the last index down to 0,
 * which decides both the run order and what a change made during a walk does to it. Under a lock,
 * changes wait in a queue until the last Unlock.
 */
#include "framework/ZilEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using Trace = std::vector<std::string>;

// Records every hook it receives as "<name>.<hook>"; OnExecute lets a test act from inside a walk.
class Probe : public ISystem, public IInitializeSystem, public IExecuteSystem, public IExecuteFixedSystem,
              public ICleanupSystem
{
public:
    Probe(Trace& aTrace, std::string aName) : _trace(aTrace), _name(std::move(aName)) {}
    void AddedToEngine() override { _trace.push_back(_name + ".Added"); }
    void RemovedFromEngine() override { _trace.push_back(_name + ".Removed"); }
    void Initialize() override { _trace.push_back(_name + ".Initialize"); }
    void Execute() override
    {
        // The entry is written before the action runs, so the trace shows the visit even when the
        // action removes this probe or clears OnExecute.
        _trace.push_back(_name + ".Execute");
        if (OnExecute)
        {
            OnExecute();
        }
    }
    void ExecuteFixed() override { _trace.push_back(_name + ".ExecuteFixed"); }
    void Cleanup() override { _trace.push_back(_name + ".Cleanup"); }

    std::function<void()> OnExecute;

private:
    Trace& _trace;
    std::string _name;
};

// Implements only Execute, so it must not reach the other phases.
class ExecuteOnly : public ISystem, public IExecuteSystem
{
public:
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override { ++Count; }
    int Count = 0;
};

// The root keeps raw pointers to probes that are locals of a test body. They are gone by the time
// TearDown runs, so no phase may be called from there.
class ZilScenarioTest : public ::testing::Test
{
protected:
    void SetUp() override { ZilEngine::SetScenario(&_root); }
    void TearDown() override { ZilEngine::SetScenario(nullptr); }

    // Reduces the trace to the names of the systems whose Execute ran, in order, leaving hooks
    // such as Added and Removed out.
    std::vector<std::string> Executes() const
    {
        std::vector<std::string> out;
        for (const auto& entry : trace)
        {
            // The leading dot and the match at the end keep "P.ExecuteFixed" out. The name is cut
            // at the first dot, so a probe's name must not contain one.
            if (entry.ends_with(".Execute"))
            {
                out.push_back(entry.substr(0, entry.find('.')));
            }
        }
        return out;
    }

    ZilScenario _root{"Systems"};
    Trace trace;
};

// The stored order is B, C, 2 (priorities 1, 1, 2). Walking it from the end gives 2, C, B, while a
// lookup from the front meets B first.
TEST_F(ZilScenarioTest, LargerPriorityRunsFirstAndLaterAddedAmongEquals)
{
    Probe two(trace, "2"), b(trace, "B"), c(trace, "C");
    ZilEngine::Add(&two, 2);
    ZilEngine::Add(&b, 1);
    ZilEngine::Add(&c, 1);
    EXPECT_EQ(trace, (Trace{"2.Added", "B.Added", "C.Added"}));
    trace.clear();

    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"2", "C", "B"}));
    // Get walks ascending: the smallest priority, the earliest added among equals.
    EXPECT_EQ(ZilEngine::Get<Probe>(), &b);
    // A lookup by interface follows the same order. Probe has several bases, so the cast selects
    // the subobject the returned pointer refers to.
    EXPECT_EQ(ZilEngine::Get<IExecuteFixedSystem>(), static_cast<IExecuteFixedSystem*>(&b));
}

TEST_F(ZilScenarioTest, PhasesReachOnlyTheirImplementers)
{
    Probe probe(trace, "P");
    ExecuteOnly only;
    ZilEngine::Add(&probe, 0);
    ZilEngine::Add(&only, 5);
    trace.clear();
    ZilEngine::Initialize();
    ZilEngine::ExecuteFixed();
    ZilEngine::Cleanup();
    // Neither system implements a late or a reset hook, so this call and the next must leave no
    // entry.
    ZilEngine::ExecuteLate();
    ZilEngine::Reset();
    EXPECT_EQ(trace, (Trace{"P.Initialize", "P.ExecuteFixed", "P.Cleanup"}));
    EXPECT_EQ(only.Count, 0);
    ZilEngine::Execute();
    EXPECT_EQ(only.Count, 1);
}

TEST_F(ZilScenarioTest, AddTOwnsTheSystemAndRemoveTReturnsIt)
{
    // This overload builds the system itself and hands back the pointer, which is the test's way
    // to reach it afterwards.
    ExecuteOnly* made = ZilEngine::Add<ExecuteOnly>(3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ZilEngine::Get<ExecuteOnly>(), made);
    ZilEngine::Execute();
    EXPECT_EQ(made->Count, 1);
    EXPECT_EQ(ZilEngine::Remove<ExecuteOnly>(), made);
    EXPECT_EQ(ZilEngine::Get<ExecuteOnly>(), nullptr);
    // Nothing of this type is left, so a second removal reports null instead of the earlier
    // pointer.
    EXPECT_EQ(ZilEngine::Remove<ExecuteOnly>(), nullptr);
    // Removing never destroys: the pointer handed out stays usable.
    made->Execute();
    EXPECT_EQ(made->Count, 2);
}

TEST_F(ZilScenarioTest, NestedScenarioRunsInsideParentAndDisabledSkipsFramePhases)
{
    ZilScenario child("Child");
    Probe outer(trace, "Outer"), inner(trace, "Inner");
    ZilEngine::Add(&outer, 1);
    ZilEngine::Add(&child, 2);
    // Priority 0 ranks Inner within the child alone. The child's own priority of 2 puts it before
    // Outer at 1, so Inner runs first.
    child.Add(&inner, 0);
    trace.clear();

    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"Inner", "Outer"}));

    child.Disable();
    EXPECT_FALSE(child.IsEnabled());
    trace.clear();
    ZilEngine::Execute();
    ZilEngine::ExecuteFixed();
    ZilEngine::Cleanup();
    // Initialize is not a frame phase: it still reaches Inner although the child is disabled, and
    // again before Outer.
    ZilEngine::Initialize();
    EXPECT_EQ(trace, (Trace{"Outer.Execute", "Outer.ExecuteFixed", "Outer.Cleanup", "Inner.Initialize",
                            "Outer.Initialize"}));

    child.Enable();
    trace.clear();
    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"Inner", "Outer"}));
}

TEST_F(ZilScenarioTest, RemoveOfAbsentSystemStillCallsHookAndNullIsRefused)
{
    Probe stranger(trace, "S");
    EXPECT_EQ(ZilEngine::Remove(&stranger), &stranger);
    EXPECT_EQ(trace, (Trace{"S.Removed"}));
    // Null comes straight back from both calls, and no hook is called on it.
    EXPECT_EQ(_root.Add(nullptr, 0), nullptr);
    EXPECT_EQ(_root.Remove(nullptr), nullptr);
    // The locked path needs its own check: a null put in the queue would otherwise surface at
    // Unlock or in the walk below.
    _root.Lock();
    _root.Add(nullptr, 0);
    _root.Unlock();
    ZilEngine::Execute();
    EXPECT_EQ(trace, (Trace{"S.Removed"}));
}

// Adding does not look for duplicates, so the list holds two entries for one system. Remove takes
// out each entry that matches the pointer, not just the first.
TEST_F(ZilScenarioTest, AddedTwiceRunsTwiceAndOneRemoveTakesBoth)
{
    Probe twice(trace, "T");
    ZilEngine::Add(&twice, 0);
    ZilEngine::Add(&twice, 0);
    trace.clear();
    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"T", "T"}));
    ZilEngine::Remove(&twice);
    trace.clear();
    ZilEngine::Execute();
    EXPECT_TRUE(trace.empty());
}

TEST_F(ZilScenarioTest, LockDefersChangesUntilLastUnlockInOrder)
{
    Probe first(trace, "F"), second(trace, "S");
    ZilEngine::Add(&first, 0);
    trace.clear();

    _root.Lock();
    // Locks are counted: the count is now 2, so the first Unlock brings it to 1 and applies
    // nothing.
    _root.Lock();
    EXPECT_TRUE(_root.IsLocked());
    // Add and Remove return their argument at once even when the change is only queued. Until it
    // is applied, lookups and walks see the old list, here F alone.
    EXPECT_EQ(_root.Add(&second, 1), &second);
    EXPECT_EQ(_root.Remove(&first), &first);
    EXPECT_EQ(_root.Get<Probe>(), &first);
    ZilEngine::Execute();
    EXPECT_EQ(trace, (Trace{"F.Execute"}));

    trace.clear();
    _root.Unlock();
    EXPECT_TRUE(trace.empty());
    _root.Unlock();
    EXPECT_FALSE(_root.IsLocked());
    // The queue is replayed in the order of the calls, and the hooks fire now rather than when the
    // change was asked for.
    EXPECT_EQ(trace, (Trace{"S.Added", "F.Removed"}));
    EXPECT_EQ(_root.Get<Probe>(), &second);

    // An extra Unlock stays at zero: the next change takes effect at once.
    _root.Unlock();
    _root.Add(&first, 0);
    EXPECT_EQ(_root.Get<Probe>(), &first);
}

// Stored as Low, Self, Top, the walk stands at index 1 when Self leaves. Top slides down from 2 to
// 1, but the next index is 0, still Low, so nobody is skipped or repeated.
TEST_F(ZilScenarioTest, SystemRemovingItselfLeavesTheRestOfTheWalk)
{
    Probe top(trace, "Top"), self(trace, "Self"), low(trace, "Low");
    ZilEngine::Add(&top, 3);
    ZilEngine::Add(&self, 2);
    ZilEngine::Add(&low, 1);
    self.OnExecute = [&] { ZilEngine::Remove(&self); };
    trace.clear();
    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"Top", "Self", "Low"}));
    trace.clear();
    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"Top", "Low"}));
}

TEST_F(ZilScenarioTest, RemovingSystemsBelowMakesTheWalkRevisitOrStepPastTheEnd)
{
    Probe top(trace, "Top"), a(trace, "A"), b(trace, "B");
    ZilEngine::Add(&b, 1);
    ZilEngine::Add(&a, 2);
    ZilEngine::Add(&top, 3);
    // Top stands at index 2; removing A and B leaves it at index 0 while the walk goes on to 1 and 0.
    top.OnExecute = [&] {
        ZilEngine::Remove(&a);
        ZilEngine::Remove(&b);
        // Top is visited a second time in the same walk, and clearing the action keeps it from
        // removing A and B again. Index 1 lies past the end of the one-element list by then and
        // has to be skipped.
        top.OnExecute = nullptr;
    };
    trace.clear();
    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"Top", "Top"}));
}

// Low, Mid, Top stand at 0, 1, 2. Removing Low moves Mid to 0 and Top to 1, and 1 is the next
// index, so Top runs twice before Mid.
TEST_F(ZilScenarioTest, RemovingOneBelowReachesTheCurrentSystemAgain)
{
    Probe top(trace, "Top"), mid(trace, "Mid"), low(trace, "Low");
    ZilEngine::Add(&low, 1);
    ZilEngine::Add(&mid, 2);
    ZilEngine::Add(&top, 3);
    top.OnExecute = [&] {
        top.OnExecute = nullptr;
        ZilEngine::Remove(&low);
    };
    trace.clear();
    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"Top", "Top", "Mid"}));
}

TEST_F(ZilScenarioTest, SystemAddedDuringWalkSortsIntoTheLiveList)
{
    Probe top(trace, "Top"), low(trace, "Low"), added(trace, "New");
    ZilEngine::Add(&low, 0);
    ZilEngine::Add(&top, 5);
    // New sorts above Top (index 2): the walk's next index is 0, so New waits for the next frame.
    top.OnExecute = [&] {
        top.OnExecute = nullptr;
        ZilEngine::Add(&added, 9);
    };
    trace.clear();
    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"Top", "Low"}));
    trace.clear();
    ZilEngine::Execute();
    EXPECT_EQ(Executes(), (std::vector<std::string>{"New", "Top", "Low"}));
}

// Runs without the fixture, so it reads the scenario in force when no test has installed one. In a
// shared process this relies on TearDown having detached the destroyed _root.
TEST(ZilEngineRoot, BuiltInRootIsNamedSystems)
{
    EXPECT_EQ(ZilEngine::Scenario().Name, "Systems");
}

} // namespace
