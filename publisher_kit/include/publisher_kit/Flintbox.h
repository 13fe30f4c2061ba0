// The publisher kit's entry point: the kit object's component and the static facade over the kit's
// services: readiness, service access, the kit's log channel and clock.
//
// Start-up (when the kit object is created, Awake): the first kit object of the process marks itself to
// survive scene loads and runs one routine whose steps each wait for the one before:
//   1. the extension's OnPreInit() routine, when `extension` implements Flintbox::IExtension;
//   2. the publisher client (Tolvaren::Init; polled every InitCheckInterval s of real time until
//      Initialized: advertising id, remote configuration, plugin start);
//   3. the app-store, data and analytics services (analytics events queue until the kit is ready; a first
//      start queues FirstGameStartEvent, every start GameStartEvent);
//   4. ads (AdsService::Init: consent flow, then the mediation SDK replaces the stub);
//   5. ready: Initialized() turns true, "Flintbox initialized"; PostInitDelay s later the post-start step
//      starts the plugin's ANR watchdog 5 s after that when the configuration enables it.
// A second kit object (while the first loads or after it is ready) destroys its own object and starts
// nothing. No step has a time-out: the desktop stand-ins answer every request by default.
//
// Session restart: going to the background or pausing stamps the time; regaining focus after at least
// SessionTracking.minimalGapBetweenSessions seconds, once the kit is ready, counts a new session and tracks
// a GameStartEvent. The gap is measured on the UTC wall clock, which daylight-saving changes do not move.
//
// The service getters refuse use before the start-up has finished: they throw FlintboxNotInitialized
// ("Flintbox is not initialized"), a programming error. Callers that may run early test Initialized()
// first. Main thread only.
//
// State: everything the facade, the publisher client and the remote configuration share lives in one
// object of the kit (KitState), written only through the class that owns each part; calls go facade ->
// client -> remote configuration -> records, never back up (the log channel excepted).
#pragma once

#include "publisher_kit/FlintboxSettings.h"
#include "publisher_kit/KitServices.h"

#include <platform/core/Component.h>
#include <platform/core/Ref.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class AdsService;
class DataService;

class FlintboxNotInitialized : public std::logic_error
{
public:
    FlintboxNotInitialized() : std::logic_error("Flintbox is not initialized") {}
};

class Flintbox : public platform::Component
{
public:
    static constexpr const char* Version = "0.27";
    static constexpr float InitCheckInterval = 0.1f;
    static constexpr float PostInitDelay = 1.0f;
    // Between the post-start step and the watchdog's start, in seconds of game time.
    static constexpr float AnrWatchdogDelay = 5.0f;

    // A game's optional hook into the start-up and the consent flow; nothing in the game implements it.
    class IExtension
    {
    public:
        virtual ~IExtension() = default;
        virtual platform::Routine OnPreInit() = 0;
        virtual platform::Routine ShowDefaultConsentDialog() = 0;
    };

    // ---- the static facade ----

    static bool Initialized();

    static IAdsService& Ads();
    static IAnalyticsService& Analytics();
    static IDataService& Data();
    static IAppStoreService& AppStore();
    static IUAService& UA();

    static bool IsDebugDevice();
    static bool IsMediationDebuggerEnabled();

    // Loaded from the "Flintbox/Settings" resource on first use, then kept.
    static const FlintboxSettings& Settings();
    static const FlintboxPlatformSettings& CurrentPlatformSettings() { return Settings().android.googlePlay; }

    // Console (information or warning) and the crash reporter's log.
    static void Log(std::string_view aMessage);
    static void LogWarning(std::string_view aMessage);
    // Console error; once the kit is ready also one FlintboxExceptionEvent through analytics.
    static void LogError(std::string_view aMessage, std::exception_ptr aException);

    // Runs a routine on the kit object; refuses before the kit is ready.
    static platform::RoutineHandle StartRoutine(platform::Routine aRoutine);

    // Local date and time as whole seconds since the start of year 1.
    static int64_t Now();
    static int64_t SecondsSinceYearOne(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond);
    // UTC seconds (the engine's wall clock), for measuring pauses.
    static int64_t UtcSeconds();

    // The services of the kit object as the start-up leaves them; Initialized() turns true when
    // MarkInitialized() is called at its end. Tests may call it with doubles.
    struct Services
    {
        std::shared_ptr<IAdsService> ads;
        std::shared_ptr<IDataService> data;
        std::shared_ptr<IAnalyticsService> analytics;
        std::shared_ptr<IAppStoreService> appStore;
        // The kit object's component, which hosts the kit's routines; reads null once it is destroyed.
        platform::Ref<platform::Component> host = {};
    };
    static void MarkInitialized(Services aServices);

    // Where the settings text comes from (the content's resources by default) and where the crash
    // reporter's log goes; tests and the app replace them.
    static std::function<std::string()> SettingsSource;
    static std::function<void(std::string_view)> CrashReporterLog;
    static std::function<int64_t()> Clock;
    static void SetUAService(std::shared_ptr<IUAService> aService);

    // Step 3's analytics service for tests: when set, it replaces the kit's AnalyticsService (and the
    // analytics SDK's start-up component), and the start-up queues its two events on it.
    using AnalyticsFactory = std::function<std::shared_ptr<IAnalyticsService>(const IDataService&)>;
    static AnalyticsFactory CreateAnalytics;

    // ---- the kit object ----

    // Optional; used only when it implements IExtension.
    platform::Ref<platform::Component> extension;

    void Awake() override;
    void OnApplicationFocus(bool aHasFocus) override;
    void OnApplicationPause(bool aPaused) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    AdsService* AdsServiceObject() const { return _adsService.get(); }
    int64_t PausedOnTime() const { return _pausedOnTime; }

private:
    platform::Routine StartupRoutine();
    void InitServices();
    void InitAnalytics();
    void MarkReady();
    void OnPostInit();
    void StartAnrWatchdog();

    std::shared_ptr<AdsService> _adsService;
    std::shared_ptr<DataService> _dataService;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    std::shared_ptr<IAppStoreService> _appStoreService;
    int64_t _pausedOnTime = 0;
};
