// FpsMonitor: the static frame-rate and play-time monitor.
//
// The boot calls Execute once per rendered frame, right after ZilEngine::Execute. It keeps a 5-second
// average of the frame rate sampled every 0.1 s of game time (50 samples); when a completed average is at or
// below CriticalFps (25) it raises EventCriticalFpsReached with it. Sampling pauses while a scene load or
// unload is running: LevelLoader brackets each one with BeginHardCalculations / EndHardCalculations (the
// count never goes below 0), and sampling resumes where it stopped. Game time stands still at time scale 0,
// so neither the display nor the sampling advances then.
//
// The optional overlay (CreateView, resource "UI/FpsMonitor/FpsMonitor") shows the version, the current
// frame rate and the watched values with the play time; without it the display steps do nothing. The
// number texts come from a table of 500 prebuilt texts, so frame rates, hours, minutes and seconds are
// shown clamped to 0..499. Main thread only; the samples, averages, watched values and view belong to the
// current engine (a new engine starts them afresh); the public settings and readings are process-wide.
#pragma once

#include <platform/core/Event.h>

#include <string>
#include <string_view>

class FpsMonitorView;

class FpsMonitor
{
public:
    FpsMonitor() = delete;

    // Per-frame tick.
    static void Execute();

    static void BeginHardCalculations();
    static void EndHardCalculations();
    static int HardCalculationsCount();
    // Samples taken in the running 5-second span (0..49).
    static int SamplesInSpan();

    // Raised with the 5-second average when it is at or below CriticalFps.
    static platform::Event<float>& EventCriticalFpsReached();

    // The overlay's version label ("" and no effect without an overlay).
    static std::string Version();
    static void SetVersion(std::string_view aVersion);
    static bool IsVisible();
    static void SetVisible(bool aVisible);

    static float UpdateInterval;
    static float CriticalFps;
    static float AverageFps;
    static int Hour;
    static int Min;
    static int Sec;

    static float UpdateAverageFpsInterval();
    // Stores the span, restarts the sampling now from slot 0, sample step = span / 50.
    static void SetUpdateAverageFpsInterval(float aSeconds);
    // The last frame rate as the nearest integer (halves to even), clamped to 0..499.
    static int CurrentFps();

    // Play time counts from now (real time).
    static void ResetTime();
    static void Watch(std::string_view aKey, std::string_view aValue);
    static void Unwatch(std::string_view aKey);
    // "key value" entries joined by "\n\r" (the overlay's values text).
    static std::string ValuesText();
    // The play-time text ("1h 2m 5s", "1m 5s", "45s").
    static std::string TimeText();

    // Instantiates "UI/FpsMonitor/FpsMonitor" under the UI root of the object named aUIRootName. False
    // (logged) when the resource or the root is missing.
    static bool CreateView(std::string_view aUIRootName);
    // Uses an existing view (tests, or a view placed in a scene); null removes it.
    static void SetView(FpsMonitorView* aView);
};
