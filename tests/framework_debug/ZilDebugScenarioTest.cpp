// The timing scenario: its name, the timed walks, records under lock, nesting, and the record figures.
// Systems spend time by moving a manual clock the stopwatches read, so every figure is exact.
#include "framework/ZilDebugScenario.h"

#include "framework/ZilDebugScenarioBehaviour.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <platform/core/Engine.h>
#include <platform/core/Transform.h>
#include <string>
#include <vector>

namespace
{

// Takes Cost milliseconds of the test clock in each phase.
class CostSystem : public ISystem, public IInitializeSystem, public IExecuteSystem
{
public:
    CostSystem(platform::ManualClock& aClock, double aCost) : Cost(aCost), _clock(aClock) {}
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Initialize() override
    {
        ++InitializeRuns;
        // Cost is in milliseconds while the clock takes seconds, so a cost of 125 advances it by
        // 0.125.
        _clock.Advance(Cost / 1000.0);
    }
    void Execute() override
    {
        ++ExecuteRuns;
        _clock.Advance(Cost / 1000.0);
    }

    double Cost;
    int InitializeRuns = 0;
    int ExecuteRuns = 0;

private:
    // Held by reference, so it must be the clock the stopwatches read and must outlive the system.
    platform::ManualClock& _clock;
};

// Has an Execute phase that takes no time, so it changes the counts but not the durations.
class ExecuteOnly : public ISystem, public IExecuteSystem
{
public:
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override {}
};

} // namespace

namespace probe
{
// Lives in a named namespace so that its record name shows both cuts: probe::MoverSystem becomes
// Mover.
class MoverSystem : public ExecuteOnly
{
};
// Starts with the suffix's letters but does not end in the suffix, so only the namespace is
// dropped.
class Systemic : public ExecuteOnly
{
};
} // namespace probe

namespace
{

class DebugScenarioTest : public ::testing::Test
{
protected:
    DebugScenarioTest() { ZilStopwatch::SetTimeSource(&clock); }
    ~DebugScenarioTest() override
    {
        // The clock is a member and about to be destroyed, so the stopwatches must let go of it.
        // The reset duration is static and would otherwise carry over into the next test.
        ZilStopwatch::SetTimeSource(nullptr);
        ZilDebugScenario::avgResetDuration = AvgResetDuration::Never;
    }

    // The displayed text is the name of the scenario's container object. Not usable after a nested
    // scenario was removed, because its container is null then.
    static std::string NameOf(const ZilDebugScenario& aScenario) { return aScenario.Container()->name(); }

    platform::Engine engine;
    platform::ManualClock clock;
};

TEST_F(DebugScenarioTest, NameShowsCountsAndTheLastPhaseTotal)
{
    ZilDebugScenario scenario("Systems");
    ASSERT_NE(scenario.Container(), nullptr);
    EXPECT_EQ(NameOf(scenario), "Systems (0 ini, 0 exe, 0 ms)");
    EXPECT_EQ(scenario.Container()->GetComponent<ZilDebugScenarioBehaviour>()->Scenario, &scenario);

    CostSystem a(clock, 0.125);
    CostSystem b(clock, 0.5);
    ExecuteOnly c;
    scenario.Add(&a, 0);
    scenario.Add(&b, 1);
    scenario.Add(&c, 2);
    EXPECT_EQ(scenario.SystemsCount(), 3);
    EXPECT_EQ(scenario.InitializeSystemsCount(), 2);
    EXPECT_EQ(scenario.ExecuteSystemsCount(), 3);
    // A system with both phases has one record, listed in both lists.
    ASSERT_EQ(scenario.InitializeSystemsInfos().size(), 2u);
    ASSERT_EQ(scenario.ExecuteSystemInfos().size(), 3u);
    // The same record, not an equal one: what is changed through one list is seen through the
    // other.
    EXPECT_EQ(scenario.InitializeSystemsInfos()[0], scenario.ExecuteSystemInfos()[0]);

    scenario.Initialize();
    // 0.125 for a plus 0.5 for b. The third system has no Initialize and adds nothing.
    EXPECT_NEAR(scenario.TotalDuration(), 0.625, 1e-9);
    EXPECT_EQ(NameOf(scenario), "Systems (2 ini, 3 exe, 0.625 ms)");

    // Execute rebuilds the name only once 0.25 s of game time have passed since the last rebuild.
    b.Cost = 1.5;
    // Game time and the stopwatch clock are separate: costs move only the latter. Game time is 0.1
    // s here, then 0.3 s, which passes the 0.25 s limit, then 0.4 s, only 0.1 s after the last
    // rebuild.
    engine.RunFrame(0.1f);
    scenario.Execute();
    // The total is updated by each run. Only the name lags behind.
    EXPECT_NEAR(scenario.TotalDuration(), 1.625, 1e-9);
    EXPECT_EQ(NameOf(scenario), "Systems (2 ini, 3 exe, 0.625 ms)");
    engine.RunFrames(2, 0.1f);
    scenario.Execute();
    EXPECT_EQ(NameOf(scenario), "Systems (2 ini, 3 exe, 1.625 ms)");
    b.Cost = 0.0;
    engine.RunFrame(0.1f);
    scenario.Execute();
    EXPECT_EQ(NameOf(scenario), "Systems (2 ini, 3 exe, 1.625 ms)");
}

TEST_F(DebugScenarioTest, MillisecondsShowUpToThreeDecimals)
{
    const struct
    {
        double cost;
        const char* text;
    } cases[] = {{2.0, "2"}, {1.5, "1.5"}, {1.23456, "1.235"}, {0.0004, "0"}, {1234.5, "1234.5"}};
    for (const auto& c : cases)
    {
        ZilDebugScenario scenario("S");
        CostSystem system(clock, c.cost);
        scenario.Add(&system, 0);
        scenario.Initialize();
        EXPECT_EQ(NameOf(scenario), std::string("S (1 ini, 1 exe, ") + c.text + " ms)") << c.cost;
    }
}

// The limit concerns the text alone: 100 is still written out and 101 becomes ">100", while the
// count itself stays exact.
TEST_F(DebugScenarioTest, CountsAboveOneHundredShowAsMore)
{
    const struct
    {
        int count;
        const char* text;
    } cases[] = {{100, "100"}, {101, ">100"}};
    for (const auto& c : cases)
    {
        ZilDebugScenario scenario("Big");
        std::vector<std::unique_ptr<ExecuteOnly>> systems;
        for (int i = 0; i < c.count; ++i)
        {
            systems.push_back(std::make_unique<ExecuteOnly>());
            // Priorities cycle through 0, 1 and 2, so the count covers the whole list and not one
            // priority.
            scenario.Add(systems.back().get(), i % 3);
        }
        // Initialize rebuilds the name without waiting for game time, even though no system here
        // has that phase.
        scenario.Initialize();
        EXPECT_EQ(NameOf(scenario), std::string("Big (0 ini, ") + c.text + " exe, 0 ms)");
        EXPECT_EQ(scenario.ExecuteSystemsCount(), c.count);
    }
}

TEST_F(DebugScenarioTest, RecordNamesDropNamespaceAndSystemSuffix)
{
    ZilDebugScenario scenario("S");
    ZilScenario menu("Menu");
    probe::MoverSystem mover;
    probe::Systemic systemic;
    CostSystem cost(clock, 0.0);
    // A nested scenario is recorded under its own name, not under that of its type.
    scenario.Add(&menu, 0);
    scenario.Add(&mover, 0);
    scenario.Add(&systemic, 0);
    scenario.Add(&cost, 0);
    std::vector<std::string> names;
    for (const auto& info : scenario.ExecuteSystemInfos())
    {
        names.push_back(info->Name);
    }
    // With equal priorities the records stand in the order of adding, although a walk runs the
    // latest one first.
    EXPECT_EQ(names, (std::vector<std::string>{"Menu", "Mover", "Systemic", "Cost"}));
    EXPECT_TRUE(scenario.ExecuteSystemInfos()[3]->IsInitializeSystem);
    EXPECT_FALSE(scenario.ExecuteSystemInfos()[1]->IsInitializeSystem);
}

TEST_F(DebugScenarioTest, InactiveRecordIsNotRunAndItsFiguresStandStill)
{
    ZilDebugScenario scenario("S");
    CostSystem a(clock, 1.0);
    CostSystem b(clock, 2.0);
    scenario.Add(&a, 0);
    scenario.Add(&b, 0);
    engine.RunFrame(0.02f);
    scenario.Execute();
    const std::shared_ptr<ZilSystemInfo> record = scenario.ExecuteSystemInfos()[0];
    // The checks below depend on this record being the one of a, so the test stops here if it is
    // not.
    ASSERT_EQ(record->System, &a);
    EXPECT_DOUBLE_EQ(record->AverageExecutionDuration(), 1.0);

    // The switch is on the record, not on the system. The timed walks read it, so it holds for
    // Initialize as well as Execute.
    record->isActive = false;
    a.Cost = 7.0;
    engine.RunFrame(0.02f);
    scenario.Execute();
    scenario.Initialize();
    EXPECT_EQ(a.ExecuteRuns, 1);
    EXPECT_EQ(a.InitializeRuns, 0);
    // The total covers the last phase only, and there only b ran, for 2 ms. The raised cost of a
    // would show here if it had been run.
    EXPECT_NEAR(scenario.TotalDuration(), 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(record->AverageExecutionDuration(), 1.0);
    EXPECT_DOUBLE_EQ(record->MinExecutionDuration(), 1.0);
    // One sample sets the minimum alone, so the maximum still has its starting value of 0.
    EXPECT_DOUBLE_EQ(record->MaxExecutionDuration(), 0.0);
    EXPECT_EQ(b.ExecuteRuns, 2);
    EXPECT_EQ(b.InitializeRuns, 1);
}

TEST_F(DebugScenarioTest, AveragesRestartPerFrameWithAlwaysAndOnlyOnFrameZeroWithNever)
{
    {
        ZilDebugScenario::avgResetDuration = AvgResetDuration::Always;
        ZilDebugScenario scenario("S");
        CostSystem a(clock, 1.0);
        scenario.Add(&a, 0);
        // Each frame drops the earlier samples first, so the averages are 1, 2 and 3. Without the
        // restart they would be 1, 1.5 and 2.
        for (double cost : {1.0, 2.0, 3.0})
        {
            a.Cost = cost;
            engine.RunFrame(0.02f);
            scenario.Execute();
            EXPECT_NEAR(scenario.ExecuteSystemInfos()[0]->AverageExecutionDuration(), cost, 1e-9);
        }
    }
    {
        platform::Engine fresh; // frame count 0 again
        ZilDebugScenario::avgResetDuration = AvgResetDuration::Never;
        ZilDebugScenario scenario("S");
        CostSystem a(clock, 10.0);
        scenario.Add(&a, 0);
        scenario.Initialize(); // a sample the frame-0 restart wipes
        a.Cost = 4.0;
        // Still frame 0, so the restart happens even with Never. The average is 4, where keeping
        // the 10 from Initialize would give 7.
        scenario.Execute();
        const auto& record = *scenario.ExecuteSystemInfos()[0];
        EXPECT_NEAR(record.AverageExecutionDuration(), 4.0, 1e-9);
        for (double cost : {1.0, 7.0})
        {
            a.Cost = cost;
            fresh.RunFrame(0.02f);
            scenario.Execute();
        }
        // The samples since the restart are 4, 1 and 7, which add up to 12 over three runs. The
        // minimum falls from 4 to 1, and 7 becomes the maximum.
        EXPECT_NEAR(record.AverageExecutionDuration(), 4.0, 1e-9);
        EXPECT_NEAR(record.MinExecutionDuration(), 1.0, 1e-9);
        EXPECT_NEAR(record.MaxExecutionDuration(), 7.0, 1e-9);
    }
}

// Records follow Add and Remove at the moment of the call, while the list of systems follows at
// Unlock. When the queued change is then applied, the record must be neither added nor removed a
// second time.
TEST_F(DebugScenarioTest, RecordsChangeOnceForAddsAndRemovesMadeWhileLocked)
{
    ZilDebugScenario scenario("S");
    CostSystem a(clock, 1.0);
    scenario.Lock();
    scenario.Add(&a, 0);
    EXPECT_EQ(scenario.ExecuteSystemInfos().size(), 1u);
    EXPECT_EQ(scenario.ExecuteSystemsCount(), 0);
    scenario.Unlock();
    EXPECT_EQ(scenario.ExecuteSystemInfos().size(), 1u);
    EXPECT_EQ(scenario.InitializeSystemsInfos().size(), 1u);
    EXPECT_EQ(scenario.ExecuteSystemsCount(), 1);

    scenario.Lock();
    scenario.Remove(&a);
    EXPECT_TRUE(scenario.ExecuteSystemInfos().empty());
    // Remove and Add of the same system wait together. Applied in this order they leave one entry,
    // in the reverse order none.
    scenario.Add(&a, 0);
    scenario.Unlock();
    ASSERT_EQ(scenario.ExecuteSystemInfos().size(), 1u);
    EXPECT_EQ(scenario.ExecuteSystemsCount(), 1);
    scenario.Execute();
    // One run shows that the system is listed once, which the record list alone would not prove.
    EXPECT_EQ(a.ExecuteRuns, 1);
    EXPECT_NEAR(scenario.ExecuteSystemInfos()[0]->AverageExecutionDuration(), 1.0, 1e-9);

    scenario.Lock();
    scenario.Remove(&a);
    scenario.Unlock();
    EXPECT_TRUE(scenario.ExecuteSystemInfos().empty());
    EXPECT_EQ(scenario.SystemsCount(), 0);
}

// Pausing and disabling each stop Execute on their own, so they are tried one at a time.
// Initialize is called on the disabled scenario to show that the switch does not reach it.
TEST_F(DebugScenarioTest, PausedOrDisabledExecuteDoesNothingWhileInitializeStillRuns)
{
    ZilDebugScenario scenario("S");
    CostSystem a(clock, 1.0);
    scenario.Add(&a, 0);
    scenario.isPaused = true;
    scenario.Execute();
    EXPECT_EQ(a.ExecuteRuns, 0);
    scenario.isPaused = false;
    scenario.Disable();
    scenario.Execute();
    scenario.Initialize();
    EXPECT_EQ(a.ExecuteRuns, 0);
    EXPECT_EQ(a.InitializeRuns, 1);
    scenario.Enable();
    scenario.Execute();
    EXPECT_EQ(a.ExecuteRuns, 1);
}

TEST_F(DebugScenarioTest, NestedScenarioParentsItsContainerAndCountsThroughTotals)
{
    ZilDebugScenario outer("Outer");
    ZilDebugScenario inner("Inner");
    CostSystem x(clock, 1.0);
    CostSystem y(clock, 2.0);
    CostSystem z(clock, 0.5);
    inner.Add(&x, 0);
    inner.Add(&y, 0);
    // The two positions tell which one nesting keeps. Inner stays at local x = 5 and so moves with
    // Outer, while keeping its world position would give a local x of -5.
    outer.Container()->transform().SetPosition({10.0f, 0.0f, 0.0f});
    inner.Container()->transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    outer.Add(&inner, 0);
    outer.Add(&z, 1);

    EXPECT_EQ(inner.Container()->transform().parent(), &outer.Container()->transform());
    EXPECT_EQ(inner.Container()->transform().localPosition(), platform::Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(outer.ExecuteSystemsCount(), 2);
    // The plain count of 2 takes the nested scenario as one system next to z. The total looks
    // inside it instead and counts x, y and z, without the scenario itself.
    EXPECT_EQ(outer.TotalExecuteSystemsCount(), 3);
    EXPECT_EQ(outer.TotalInitializeSystemsCount(), 3);

    engine.RunFrame(0.02f);
    outer.Execute();
    // 1 and 2 ms inside the nested scenario plus 0.5 ms for z. Its record in the outer scenario is
    // charged with the whole inner walk, 3 ms.
    EXPECT_NEAR(outer.TotalDuration(), 3.5, 1e-9);
    EXPECT_NEAR(inner.TotalDuration(), 3.0, 1e-9);
    const std::shared_ptr<ZilSystemInfo> innerRecord = outer.ExecuteSystemInfos()[0];
    EXPECT_EQ(innerRecord->Name, "Inner");
    EXPECT_NEAR(innerRecord->AverageExecutionDuration(), 3.0, 1e-9);

    // A reset goes down into the nested scenario's records and keeps every extreme.
    outer.ResetDurations();
    EXPECT_EQ(innerRecord->AverageExecutionDuration(), 0.0);
    EXPECT_EQ(inner.ExecuteSystemInfos()[1]->AverageExecutionDuration(), 0.0);
    // Index 1 is y with its cost of 2: the average went back to 0, the minimum did not.
    EXPECT_NEAR(inner.ExecuteSystemInfos()[1]->MinExecutionDuration(), 2.0, 1e-9);

    outer.Remove(&inner);
    // Removal takes the container away, but the scenario object is the test's own and can still be
    // asked.
    EXPECT_EQ(inner.Container(), nullptr);
    EXPECT_EQ(outer.ExecuteSystemInfos().size(), 1u);
    EXPECT_EQ(outer.TotalExecuteSystemsCount(), 1);
}

// A sample goes to the minimum if that is unset or larger, and only otherwise is it compared with
// the maximum. In 3, 5, 1, 4 the 3 and the 1 set the minimum, the 5 sets the maximum, and the 4
// changes neither.
TEST(ZilSystemInfoTest, ExtremesFollowTheMinimumFirstRule)
{
    ExecuteOnly system;
    const struct
    {
        std::vector<double> samples;
        double min;
        double max;
    } cases[] = {
        {{3.0}, 3.0, 0.0},      // the first sample sets the minimum only
        {{3.0, 5.0}, 3.0, 5.0}, //
        {{3.0, 1.0}, 1.0, 0.0}, // a smaller sample never reaches the maximum
        {{3.0, 5.0, 1.0, 4.0}, 1.0, 5.0},
        {{0.0, 2.0}, 2.0, 0.0}, // a minimum of 0 counts as unset
    };
    for (const auto& c : cases)
    {
        // A new record for each case, since extremes outlive a reset and would leak into the next
        // row.
        ZilSystemInfo info(&system);
        double sum = 0.0;
        for (double sample : c.samples)
        {
            info.AddExecutionDuration(sample);
            sum += sample;
        }
        EXPECT_DOUBLE_EQ(info.MinExecutionDuration(), c.min);
        EXPECT_DOUBLE_EQ(info.MaxExecutionDuration(), c.max);
        EXPECT_DOUBLE_EQ(info.AverageExecutionDuration(), sum / static_cast<double>(c.samples.size()));

        info.ResetDurations();
        // With no samples left the average reads 0 and is not the result of dividing by zero.
        EXPECT_EQ(info.AverageExecutionDuration(), 0.0);
        EXPECT_DOUBLE_EQ(info.MinExecutionDuration(), c.min);
        EXPECT_DOUBLE_EQ(info.MaxExecutionDuration(), c.max);
    }
}

} // namespace
