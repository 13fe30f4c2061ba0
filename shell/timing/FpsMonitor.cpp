/*
 * Samples the frame rate and drives the overlay from one per-frame tick. Execute feeds the frame
 * counter, then serves two game-time timers: one refreshes the current rate, the play time and the
 * overlay, the other fills an array of samples and raises the critical event when a full round
 * averages too low. Samples, watched values and the view sit in a per-engine State, while the
 * public readings are static members shared by the process. The overlay's texts are built here and
 * pushed into the view, which may be destroyed at any time, so they go through View().
 */
#include "shell/timing/FpsMonitor.h"

#include "shell/registry/ObjectFactory.h"
#include "shell/timing/FpsMonitorView.h"

#include <framework/A.h>
#include <platform/core/EngineState.h>
#include <framework/ZilFpsCounter.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/ui/Widgets.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr int kSamples = 50;
constexpr int kNumbers = 500;

struct State
{
    platform::Event<float> criticalEvent;
    float updateAverageInterval = 5.0f;
    // Seconds between samples: the span divided by kSamples, here 5.0 / 50 = 0.1.
    // SetUpdateAverageFpsInterval changes both together.
    float averageStep = 0.1f;
    std::array<float, kSamples> stamps{};
    int stampIndex = 0;
    ZilFpsCounter counter;
    int currentFps = 60;
    float lastUpdate = 0.0f;
    float lastUpdateAverage = 0.0f;
    int hardCalcsCount = 0;
    double timeOffset = 0.0;
    // Parallel to watchList: entry i of one belongs to entry i of the other, so an insert or erase
    // must touch both.
    std::vector<std::string> watchKeys;
    std::vector<std::string> watchList;
    // Scratch text shared by ValuesText and TimeText; each clears it before and after use, so
    // neither may call the other while building.
    std::string sb1;
    platform::Ref<platform::Component> viewRef;
    FpsMonitorView* view = nullptr;
};

// The counts belong to the engine whose frames they measure: a new engine starts them afresh.
State& S()
{
    return platform::EngineState<State>();
}

const std::array<std::string, kNumbers>& Numbers()
{
    static const std::array<std::string, kNumbers> table = [] {
        std::array<std::string, kNumbers> t;
        for (int i = 0; i < kNumbers; ++i)
        {
            t[static_cast<std::size_t>(i)] = std::to_string(i);
        }
        return t;
    }();
    return table;
}

// Values outside the table show its nearest end: 640 gives "499", -3 gives "0".
const std::string& NumberText(int aValue)
{
    return Numbers()[static_cast<std::size_t>(std::clamp(aValue, 0, kNumbers - 1))];
}

// The raw pointer cannot tell that its component was destroyed; the Ref beside it can, so a dead
// view is dropped here before anyone uses it.
FpsMonitorView* View()
{
    State& s = S();
    if (s.view && !s.viewRef.IsAlive())
    {
        s.view = nullptr;
    }
    return s.view;
}

float Now()
{
    return platform::Time::time();
}

void UpdateFps()
{
    State& s = S();
    const float fps = s.counter.Fps();
    const float rounded = std::nearbyint(fps); // the default rounding mode sends halves to even
    // The clamp comes before the cast because converting a float that does not fit an int is
    // undefined.
    s.currentFps = static_cast<int>(std::clamp(rounded, 0.0f, static_cast<float>(kNumbers - 1)));
}

// Splits the real time since the offset into whole units. For 3725 s: Hour = 1, Min = 62 - 60 = 2,
// Sec = 3725 - 60 * 62 = 5. The three readings are updated even without an overlay; only the
// watched text needs one.
void UpdateTime()
{
    State& s = S();
    const double elapsed = std::max(0.0, static_cast<double>(platform::Time::realtimeSinceStartup()) - s.timeOffset);
    FpsMonitor::Hour = static_cast<int>(std::floor(elapsed / 3600.0));
    FpsMonitor::Min = static_cast<int>(std::floor(elapsed / 60.0)) - 60 * FpsMonitor::Hour;
    FpsMonitor::Sec = static_cast<int>(std::floor(elapsed - 60.0 * (60.0 * FpsMonitor::Hour + FpsMonitor::Min)));
    if (View())
    {
        FpsMonitor::Watch("", FpsMonitor::TimeText());
    }
}

void UpdateVisual()
{
    FpsMonitorView* view = View();
    if (!view)
    {
        return;
    }
    view->SetFps(NumberText(S().currentFps));
    view->SetValues(FpsMonitor::ValuesText());
}
} // namespace

float FpsMonitor::UpdateInterval = 0.2f;
float FpsMonitor::CriticalFps = 25.0f;
float FpsMonitor::AverageFps = 0.0f;
int FpsMonitor::Hour = 0;
int FpsMonitor::Min = 0;
int FpsMonitor::Sec = 0;

void FpsMonitor::Execute()
{
    State& s = S();
    s.counter.Update(platform::Time::unscaledDeltaTime());
    const float now = Now();
    if (now - s.lastUpdate >= UpdateInterval)
    {
        UpdateFps();
        // Must precede UpdateVisual, which shows the watched values, among them the play time
        // stored by this step.
        UpdateTime();
        UpdateVisual();
        s.lastUpdate = now;
    }
    // Inside hard calculations lastUpdateAverage stays put, so the first tick after they end
    // samples at once if a step has already passed.
    if (s.hardCalcsCount == 0 && now - s.lastUpdateAverage >= s.averageStep)
    {
        UpdateFps();
        // Set to now rather than advanced by one step, so a long frame gives one sample, not
        // several. At 0.2 s per frame a round of 50 therefore takes about 10 s instead of 5.
        s.lastUpdateAverage = now;
        s.stamps[static_cast<std::size_t>(s.stampIndex)] = s.counter.Fps();
        ++s.stampIndex;
        if (s.stampIndex >= kSamples)
        {
            // Only a full round is averaged; AverageFps keeps its previous value while the next 50
            // samples come in.
            s.stampIndex = 0;
            float sum = 0.0f;
            for (float stamp : s.stamps)
            {
                sum += stamp;
            }
            AverageFps = sum / static_cast<float>(kSamples);
            if (AverageFps <= CriticalFps)
            {
                s.criticalEvent.Raise(AverageFps);
            }
        }
    }
}

void FpsMonitor::BeginHardCalculations()
{
    ++S().hardCalcsCount;
}

// Brackets may nest, and sampling resumes when the count is back at 0. An extra End is absorbed by
// the floor, so it cannot cancel a later Begin.
void FpsMonitor::EndHardCalculations()
{
    State& s = S();
    s.hardCalcsCount = std::max(0, s.hardCalcsCount - 1);
}

int FpsMonitor::HardCalculationsCount()
{
    return S().hardCalcsCount;
}

int FpsMonitor::SamplesInSpan()
{
    return S().stampIndex;
}

platform::Event<float>& FpsMonitor::EventCriticalFpsReached()
{
    return S().criticalEvent;
}

std::string FpsMonitor::Version()
{
    FpsMonitorView* view = View();
    return view ? view->Version() : std::string();
}

void FpsMonitor::SetVersion(std::string_view aVersion)
{
    if (FpsMonitorView* view = View())
    {
        view->SetVersion(aVersion);
    }
}

bool FpsMonitor::IsVisible()
{
    FpsMonitorView* view = View();
    return view && view->IsVisible();
}

void FpsMonitor::SetVisible(bool aVisible)
{
    if (FpsMonitorView* view = View())
    {
        view->SetVisible(aVisible);
    }
}

float FpsMonitor::UpdateAverageFpsInterval()
{
    return S().updateAverageInterval;
}

// Restarting at slot 0 makes the next average wait for 50 new samples, so rates taken at the old
// step never mix in. A span of 10 s gives a step of 0.2 s.
void FpsMonitor::SetUpdateAverageFpsInterval(float aSeconds)
{
    State& s = S();
    s.updateAverageInterval = aSeconds;
    s.lastUpdateAverage = Now();
    s.stampIndex = 0;
    s.averageStep = aSeconds / static_cast<float>(kSamples);
}

int FpsMonitor::CurrentFps()
{
    return S().currentFps;
}

// Moves only the offset; Hour, Min and Sec keep their old values until the next display refresh.
void FpsMonitor::ResetTime()
{
    S().timeOffset = platform::Time::realtimeSinceStartup();
}

// A known key has its value replaced in place, so rows keep the order in which their keys were
// first added.
void FpsMonitor::Watch(std::string_view aKey, std::string_view aValue)
{
    State& s = S();
    for (std::size_t i = 0; i < s.watchKeys.size(); ++i)
    {
        if (s.watchKeys[i] == aKey)
        {
            s.watchList[i] = aValue;
            return;
        }
    }
    s.watchKeys.emplace_back(aKey);
    s.watchList.emplace_back(aValue);
}

void FpsMonitor::Unwatch(std::string_view aKey)
{
    State& s = S();
    for (std::size_t i = 0; i < s.watchKeys.size(); ++i)
    {
        if (s.watchKeys[i] == aKey)
        {
            s.watchKeys.erase(s.watchKeys.begin() + static_cast<std::ptrdiff_t>(i));
            s.watchList.erase(s.watchList.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

std::string FpsMonitor::ValuesText()
{
    State& s = S();
    s.sb1.clear();
    for (std::size_t i = 0; i < s.watchKeys.size(); ++i)
    {
        if (i > 0)
        {
            s.sb1 += "\n\r";
        }
        // Key and value are joined with nothing between them, so a key must bring its own
        // separator.
        s.sb1 += s.watchKeys[i];
        s.sb1 += s.watchList[i];
    }
    std::string text = s.sb1;
    s.sb1.clear();
    return text;
}

// Leading zero units are left out, but minutes stay once hours are shown: 3605 s gives "1h 0m 5s".
std::string FpsMonitor::TimeText()
{
    State& s = S();
    s.sb1.clear();
    if (Hour >= 1)
    {
        s.sb1 += NumberText(Hour);
        s.sb1 += "h ";
    }
    if (Hour >= 1 || Min >= 1)
    {
        s.sb1 += NumberText(Min);
        s.sb1 += "m ";
    }
    s.sb1 += NumberText(Sec);
    s.sb1 += "s";
    std::string text = s.sb1;
    s.sb1.clear();
    return text;
}

bool FpsMonitor::CreateView(std::string_view aUIRootName)
{
    platform::GameObject* rootObject = platform::GameObject::Find(aUIRootName);
    platform::UIRoot* root = rootObject ? rootObject->GetComponent<platform::UIRoot>() : nullptr;
    // Checked before the view is created, so a missing root leaves no stray overlay behind.
    if (!root)
    {
        A::Error("FpsMonitor: no UI root named `" + std::string(aUIRootName) + "`.", "[FpsMonitor]");
        return false;
    }
    auto* view = ObjectFactory::Create<FpsMonitorView>("UI/FpsMonitor/FpsMonitor");
    if (!view)
    {
        return false;
    }
    view->SetRoot(root);
    SetView(view);
    return true;
}

// Both members must change together, since View() judges the pointer by the Ref's liveness.
void FpsMonitor::SetView(FpsMonitorView* aView)
{
    State& s = S();
    s.view = aView;
    s.viewRef = aView;
}
