// The publisher kit's static facade: readiness, service access, the kit's log channel and clock.
//
// The service getters refuse use before the kit's start-up has finished: they throw
// FlintboxNotInitialized ("Flintbox is not initialized"), a programming error. Callers that may run
// early test Flintbox::Initialized() first. Main thread only.
#pragma once

#include "publisher_kit/FlintboxSettings.h"
#include "publisher_kit/KitServices.h"

#include <platform/core/Component.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class FlintboxNotInitialized : public std::logic_error
{
public:
    FlintboxNotInitialized() : std::logic_error("Flintbox is not initialized") {}
};

class Flintbox
{
public:
    static constexpr const char* Version = "0.27";
    static constexpr float InitCheckInterval = 0.1f;
    static constexpr float PostInitDelay = 1.0f;

    static bool Initialized() { return _instance != nullptr; }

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

    // The services of the kit object, filled by the kit's start-up; Initialized() turns true when
    // MarkInitialized() is called at its end.
    struct Services
    {
        std::shared_ptr<IAdsService> ads;
        std::shared_ptr<IDataService> data;
        std::shared_ptr<IAnalyticsService> analytics;
        std::shared_ptr<IAppStoreService> appStore;
        // The kit object's component, which hosts the kit's routines.
        platform::Component* host = nullptr;
    };
    static void MarkInitialized(Services aServices);

    // Where the settings text comes from (the content's resources by default) and where the crash
    // reporter's log goes; tests and the app replace them.
    static std::function<std::string()> SettingsSource;
    static std::function<void(std::string_view)> CrashReporterLog;
    static std::function<int64_t()> Clock;
    static void SetUAService(std::shared_ptr<IUAService> aService);

    // Back to "not started", for tests.
    static void ResetForTests();

private:
    static inline bool _loading = false;
    static std::unique_ptr<Services> _instance;
    static std::unique_ptr<FlintboxSettings> _settings;
    static std::shared_ptr<IUAService> _uaService;

    friend class FlintboxStartup;
};
