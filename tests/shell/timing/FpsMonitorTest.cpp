// The frame-rate monitor: the 5-second average, the load brackets, the clamped frame rate, play time.
#include "tests/shell/support/ShellFixture.h"

#include "shell/timing/FpsMonitor.h"
#include "shell/timing/FpsMonitorView.h"

namespace shelltest
{
namespace
{

// The monitor is static, so the fixture keeps only what the event delivered. Run supplies frames
// and ticks together, and tests compare the raised averages or the monitor's own counters
// afterwards.
class FpsMonitorTest : public ShellTest
{
protected:
    // Frames at aFps for aSeconds of game time, each followed by the monitor's tick (as the boot does).
    void Run(float aFps, float aSeconds)
    {
        const int frames = static_cast<int>(aSeconds * aFps + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            engine->RunFrame(1.0f / aFps);
            // Nothing in this fixture ticks the monitor, so each frame is followed by a tick made
            // by hand.
            FpsMonitor::Execute();
        }
    }
    std::vector<float> raised;
    void Listen()
    {
        // The handler captures this fixture, so the event must not be raised after the test object
        // is gone.
        FpsMonitor::EventCriticalFpsReached().Subscribe([this](float aAverage) { raised.push_back(aAverage); });
    }
};

TEST_F(FpsMonitorTest, ASteadyLowRateRaisesTheEventEveryFiveSeconds)
{
    Listen();
    // 15.5 s has room for three spans of 5 s; two are accepted as well, so the exact moment a span
    // closes does not matter.
    Run(20.0f, 15.5f);
    ASSERT_GE(raised.size(), 2u);
    EXPECT_LE(raised.size(), 3u);
    EXPECT_NEAR(raised.back(), 20.0f, 1.0f);
    EXPECT_NEAR(FpsMonitor::AverageFps, 20.0f, 1.0f);

    raised.clear();
    // 30 fps must not count as critical, but the span open at the change still mixes in slower
    // samples and may raise one last event.
    Run(30.0f, 16.0f);
    EXPECT_LE(raised.size(), 1u) << "at most the span still holding 20 fps samples";
    raised.clear();
    Run(30.0f, 11.0f);
    EXPECT_TRUE(raised.empty());
}

TEST_F(FpsMonitorTest, NoSampleIsTakenInsideALoadBracket)
{
    Listen();
    // Stops halfway through a 5 s span, so there are samples to preserve.
    Run(20.0f, 2.5f);
    const int taken = FpsMonitor::SamplesInSpan();
    EXPECT_GT(taken, 10);
    FpsMonitor::BeginHardCalculations();
    // Long enough for two spans to close if sampling had gone on.
    Run(20.0f, 10.0f);
    EXPECT_EQ(FpsMonitor::SamplesInSpan(), taken) << "sampling paused";
    EXPECT_TRUE(raised.empty());
    FpsMonitor::EndHardCalculations();
    // One call more than was begun; the count has to stop at 0, or the next bracket would start
    // from -1.
    FpsMonitor::EndHardCalculations(); // never below 0
    EXPECT_EQ(FpsMonitor::HardCalculationsCount(), 0);
    // 2.5 s plus 0.5 s stays inside the same span, so the sample count can only have grown.
    Run(20.0f, 0.5f);
    EXPECT_GT(FpsMonitor::SamplesInSpan(), taken) << "the span resumed where it stopped";
    Run(20.0f, 10.0f);
    EXPECT_FALSE(raised.empty());
}

TEST_F(FpsMonitorTest, TheFrameRateIsClampedAndPlayTimeSplits)
{
    Run(700.0f, 1.0f);
    EXPECT_EQ(FpsMonitor::CurrentFps(), 499);

    // Setting the fields directly tests the text alone: leading units that are zero are left out.
    FpsMonitor::Hour = 1;
    FpsMonitor::Min = 2;
    FpsMonitor::Sec = 5;
    EXPECT_EQ(FpsMonitor::TimeText(), "1h 2m 5s");
    FpsMonitor::Hour = 0;
    FpsMonitor::Min = 1;
    EXPECT_EQ(FpsMonitor::TimeText(), "1m 5s");
    FpsMonitor::Min = 0;
    FpsMonitor::Sec = 45;
    EXPECT_EQ(FpsMonitor::TimeText(), "45s");

    FpsMonitor::ResetTime();
    // 7450 frames of 0.5 s make 3725 s, which is 3600 + 2 * 60 + 5. A step of one half is exact in
    // binary, so the sum does not drift.
    engine->RunFrames(3725 * 2, 0.5f);
    // With no interval to wait for, the single tick below is enough to bring the time up to date.
    FpsMonitor::UpdateInterval = 0.0f;
    FpsMonitor::Execute();
    EXPECT_EQ(FpsMonitor::Hour, 1);
    EXPECT_EQ(FpsMonitor::Min, 2);
    EXPECT_EQ(FpsMonitor::Sec, 5);

    FpsMonitor::Watch("a", "1");
    FpsMonitor::Watch("b", "2");
    // Watching a known name again replaces its value and keeps its place ahead of b.
    FpsMonitor::Watch("a", "3");
    EXPECT_EQ(FpsMonitor::ValuesText(), "a3\n\rb2");
    FpsMonitor::Unwatch("a");
    EXPECT_EQ(FpsMonitor::ValuesText(), "b2");
    EXPECT_EQ(FpsMonitor::Version(), "") << "no overlay";
    EXPECT_FALSE(FpsMonitor::IsVisible());
}

TEST_F(FpsMonitorTest, TheOverlayShowsVersionRateAndWatchedValues)
{
    platform::GameObject* viewObject = platform::GameObject::Create("FpsMonitor");
    auto* view = viewObject->AddComponent<FpsMonitorView>();
    const auto label = [&](const char* aName) {
        platform::GameObject* object = platform::GameObject::Create(aName);
        object->transform().SetParent(&viewObject->transform(), false);
        return object->AddComponent<platform::UILabel>();
    };
    view->lblVersion = label("Version");
    view->lblFps = label("Fps");
    view->lblValues = label("Values");
    FpsMonitor::SetView(view);
    FpsMonitor::SetVersion("v1.2.3 b45");
    EXPECT_EQ(FpsMonitor::Version(), "v1.2.3 b45");
    EXPECT_TRUE(FpsMonitor::IsVisible());
    // Name and value are joined without a separator, hence the space at the end of the name.
    FpsMonitor::Watch("coins ", "200");
    FpsMonitor::ResetTime();
    // Half a second after the reset the play time still reads 0s, and it follows the watched
    // values in the text.
    Run(700.0f, 0.5f);
    EXPECT_EQ(view->Fps(), "499");
    EXPECT_EQ(view->Values(), "coins 200\n\r0s");
    FpsMonitor::SetVisible(false);
    EXPECT_FALSE(FpsMonitor::IsVisible());
    // Destroyed at once and without SetView(nullptr), so the monitor has to notice by itself that
    // its view is gone.
    platform::Object::DestroyImmediate(viewObject);
    EXPECT_EQ(FpsMonitor::Version(), "") << "a destroyed overlay counts as none";
}

} // namespace
} // namespace shelltest
