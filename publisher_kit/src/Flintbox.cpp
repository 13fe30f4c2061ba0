/*
 * Starts the kit and serves as its static entry point. The first component to awake claims the
 * kit, survives scene loads and runs a start-up routine: extension hook, remote configuration,
 * data and analytics services, then ads. Only after that are the services published together in
 * the shared facade, which turns Initialized() true and lets the service getters answer instead of
 * throwing. Later the component starts the ANR watchdog if enabled and watches focus changes to
 * count new sessions.
 */
#include "publisher_kit/Flintbox.h"

#include "KitEvents.h"
#include "publisher_kit/KitState.h"
#include "publisher_kit/AdsService.h"
#include "publisher_kit/AppStoreService.h"
#include "publisher_kit/DataService.h"
#include "publisher_kit/Tolvaren.h"
#include "publisher_kit/analytics/AnalyticsStartup.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Time.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/data/Resources.h>
#include <platform/sdk/Sdk.h>
#include <platform/sdk/SdkStandIn.h>

#include <chrono>
#include <cstdio>
#include <ctime>

std::function<std::string()> Flintbox::SettingsSource;
std::function<void(std::string_view)> Flintbox::CrashReporterLog;
std::function<int64_t()> Flintbox::Clock;
Flintbox::AnalyticsFactory Flintbox::CreateAnalytics;

KitState kit_detail::gKitState;

namespace
{
KitState::Facade& Facade() { return Kit().facade; }

// Throws both before the kit is ready and when a single service is missing. The returned reference
// stays valid after the caller's temporary pointer is gone because the facade holds its own share.
template <class T> T& Require(const std::shared_ptr<T>& aService)
{
    if (!Flintbox::Initialized() || !aService)
    {
        throw FlintboxNotInitialized();
    }
    return *aService;
}

const Flintbox::Services* Ready() { return Facade().instance.get(); }

std::string Seconds1(float aSeconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", aSeconds);
    return text;
}

void ToCrashReporter(std::string_view aMessage)
{
    if (Flintbox::CrashReporterLog)
    {
        Flintbox::CrashReporterLog(aMessage);
    }
    else
    {
        platform::Sdk::CrashReporter().Log(std::string(aMessage));
    }
}
} // namespace

// ---- the static facade ----

bool Flintbox::Initialized() { return Ready() != nullptr; }

IAdsService& Flintbox::Ads() { return Require(Ready() ? Ready()->ads : nullptr); }
IAnalyticsService& Flintbox::Analytics() { return Require(Ready() ? Ready()->analytics : nullptr); }
IDataService& Flintbox::Data() { return Require(Ready() ? Ready()->data : nullptr); }
IAppStoreService& Flintbox::AppStore() { return Require(Ready() ? Ready()->appStore : nullptr); }

// Unlike the getters above, this works before the kit is ready: the service is built on first use.
// Passing null to SetUAService makes the next call build the default again.
IUAService& Flintbox::UA()
{
    std::shared_ptr<IUAService>& ua = Facade().uaService;
    if (!ua)
    {
        // The campaign comes from the attribution SDK's current attribution.
        ua = std::make_shared<UAService>([]() -> std::optional<std::string> {
            const auto attribution = platform::Sdk::Attribution().GetAttribution();
            return attribution ? std::optional<std::string>(attribution->campaign) : std::nullopt;
        });
    }
    return *ua;
}

void Flintbox::SetUAService(std::shared_ptr<IUAService> aService) { Facade().uaService = std::move(aService); }

// Also throws when the kit is ready but its host component no longer exists.
platform::RoutineHandle Flintbox::StartRoutine(platform::Routine aRoutine)
{
    platform::Component* host = Ready() ? Ready()->host.Get() : nullptr;
    if (host == nullptr)
    {
        throw FlintboxNotInitialized();
    }
    return host->StartRoutine(std::move(aRoutine));
}

bool Flintbox::IsDebugDevice() { return Tolvaren::debugDevice; }
bool Flintbox::IsMediationDebuggerEnabled() { return Tolvaren::mediationDebugger; }

const FlintboxSettings& Flintbox::Settings()
{
    std::unique_ptr<FlintboxSettings>& settings = Facade().settings;
    // Loaded once and then kept, so SettingsSource only has an effect if it is set before the
    // first call. The environment is applied on top of the parsed text.
    if (!settings)
    {
        const std::string text =
            SettingsSource ? SettingsSource() : platform::Resources::LoadText("Flintbox/Settings").value_or("");
        settings = std::make_unique<FlintboxSettings>(FlintboxSettings::FromJson(text, "Flintbox/Settings"));
        settings->ApplyEnvironment();
    }
    return *settings;
}

void Flintbox::Log(std::string_view aMessage)
{
    platform::Log(platform::LogLevel::Info, "Flintbox", aMessage);
    ToCrashReporter(aMessage);
}

void Flintbox::LogWarning(std::string_view aMessage)
{
    platform::Log(platform::LogLevel::Warning, "Flintbox", aMessage);
    ToCrashReporter(aMessage);
}

void Flintbox::LogError(std::string_view aMessage, std::exception_ptr aException)
{
    platform::Log(platform::LogLevel::Error, "Flintbox", aMessage);
    // The failure itself also goes to the exception report.
    if (aException)
        if (platform::Engine* engine = platform::Engine::Current())
        {
            std::string text = "unknown exception";
            // Rethrowing is the way to read the message out of an exception_ptr. Exceptions not
            // derived from std::exception keep the default text.
            try
            {
                std::rethrow_exception(aException);
            }
            catch (const std::exception& e)
            {
                text = e.what();
            }
            catch (...)
            {
            }
            engine->ReportException(std::string(aMessage) + ": " + text);
        }
    // Looks at the services directly because Analytics() would throw before the kit is ready.
    // Errors during start-up therefore send no event.
    if (const Services* ready = Ready(); ready && ready->analytics)
    {
        ready->analytics->TrackEvent(
            std::make_shared<const FlintboxExceptionEvent>(std::move(aException), std::string(aMessage)));
    }
}

int64_t Flintbox::SecondsSinceYearOne(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond)
{
    // Days from 0001-01-01 in the proleptic Gregorian calendar.
    const int64_t y = aYear - 1;
    static constexpr int cumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (aYear % 4 == 0 && aYear % 100 != 0) || aYear % 400 == 0;
    // Whole years first, then leap days, then the days of this year. For 2024-03-01, y is 2023:
    // 738395 + 505 - 20 + 5 + 59 + 1 + 0 = 738945 days. 0001-01-01 gives 0. The month must be 1 to
    // 12, as it indexes the table unchecked.
    const int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + cumulative[aMonth - 1] +
                         ((leap && aMonth > 2) ? 1 : 0) + (aDay - 1);
    return days * 86400 + aHour * 3600 + aMinute * 60 + aSecond;
}

// Local wall-clock time, so the value shifts with the time zone and daylight saving. Clock, when
// set, replaces it entirely.
int64_t Flintbox::Now()
{
    if (Clock)
    {
        return Clock();
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, hence the two corrections.
    return SecondsSinceYearOne(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec);
}

// The pause and focus handlers measure gaps with this rather than Now(), so a time zone change
// does not look like time spent away.
int64_t Flintbox::UtcSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(platform::Time::UtcNow().time_since_epoch()).count();
}

void Flintbox::MarkInitialized(Services aServices)
{
    Facade().instance = std::make_unique<Services>(std::move(aServices));
}


// ---- the kit object ----

void Flintbox::VisitFields(platform::FieldVisitor& aVisitor) { aVisitor.Field("extension", extension); }

void Flintbox::Awake()
{
    KitState::Facade& facade = Facade();
    // The loading flag covers the time between the first Awake and MarkInitialized, when no
    // instance exists yet.
    if (facade.instance || facade.loading)
    {
        // The kit exists once per process, even when the boot scene is loaded again. A second component
        // on the kit's own object removes only itself.
        const Flintbox* kit = facade.kit.Get();
        if (kit != nullptr && &kit->gameObject() == &gameObject())
            Destroy(this);
        else
            Destroy(&gameObject());
        return;
    }
    facade.loading = true;
    facade.kit = this;
    platform::DontDestroyOnLoad(gameObject());
    Component::StartRoutine(StartupRoutine());
}

platform::Routine Flintbox::StartupRoutine()
{
    if (auto* hook = dynamic_cast<IExtension*>(extension.Get()))
    {
        co_await hook->OnPreInit();
    }

    // Skipped when initialization has already begun, for example from the extension hook that was
    // just awaited.
    if (Tolvaren::CurrentState == Tolvaren::State::Initial)
    {
        const FlintboxSettings& settings = Settings();
        Tolvaren::Init({settings.appToken, CurrentPlatformSettings().tolvarenGameId, settings.configServiceUrl});
    }
    // The services must wait for this state: DataService copies the configuration version when it
    // is constructed.
    while (Tolvaren::CurrentState != Tolvaren::State::Initialized)
    {
        co_await platform::Wait::RealSeconds(InitCheckInterval);
    }

    InitServices();

    _adsService = std::make_shared<AdsService>(platform::Ref<platform::Component>(this),
                                               platform::Ref<platform::GameObject>(&gameObject()), _dataService,
                                               _analyticsService, extension);
    // The kit is still not ready while this runs, so code awaited here cannot use the service
    // getters; they would throw.
    co_await _adsService->Init();

    MarkReady();
}

void Flintbox::InitServices()
{
    _appStoreService = std::make_shared<AppStoreService>();
    // Must come before InitAnalytics, which dereferences the data service.
    _dataService = std::make_shared<DataService>();
    InitAnalytics();
}

void Flintbox::InitAnalytics()
{
    if (!CreateAnalytics)
    {
        // Adds the analytics SDK's start-up to the kit object, creates the bus and queues the first-start
        // and game-start events.
        _analyticsService = ::InitAnalytics(gameObject(), *_dataService);
        return;
    }
    // With a custom factory the start events are sent from here, the first-start event ahead of
    // the game-start event.
    _analyticsService = CreateAnalytics(*_dataService);
    if (_dataService->IsFirstGameStart())
    {
        _analyticsService->TrackEvent(std::make_shared<const FirstGameStartEvent>());
    }
    _analyticsService->TrackEvent(std::make_shared<const GameStartEvent>(_dataService->SessionSerialNumber()));
}

void Flintbox::MarkReady()
{
    MarkInitialized(Services{_adsService, _dataService, _analyticsService, _appStoreService,
                             platform::Ref<platform::Component>(this)});
    Log("Flintbox initialized");
    platform::Sdk::CrashReporter().SetCustomKey(std::string("Flintbox ") + Version,
                                                Seconds1(platform::Time::realtimeSinceStartup()));
    // Registered before Invoke so that the names exist when the delayed calls fire.
    RegisterMessage("OnPostInit", [this] { OnPostInit(); });
    RegisterMessage("AnrWatchdog", [this] { StartAnrWatchdog(); });
    Invoke("OnPostInit", PostInitDelay);
}

// The watchdog waits for two delays in a row: PostInitDelay to get here, then AnrWatchdogDelay.
// The configuration is read after the first one.
void Flintbox::OnPostInit()
{
    if (_dataService && _dataService->AnrWatchdogConfig().enabled)
    {
        Invoke("AnrWatchdog", AnrWatchdogDelay);
    }
    else
    {
        Log("ANR Watchdog disabled");
    }
}

void Flintbox::StartAnrWatchdog()
{
    try
    {
        const int timeout = _dataService ? _dataService->AnrWatchdogConfig().timeout : 0;
        const bool anr = platform::Sdk::AnrWatchdog().Initialize(timeout);
        Log("ANR Watchdog initialized with timeout [" + std::to_string(timeout) + "]");
        platform::Sdk::CrashReporter().SetCustomKey("ANR Watchdog", Seconds1(platform::Time::realtimeSinceStartup()));
        // A true result is reported as a detected ANR. The runtime_error is never thrown; it only
        // gives LogError an exception to report.
        if (anr)
        {
            LogError("ANR Detected", std::make_exception_ptr(std::runtime_error("ANR")));
        }
    }
    catch (...)
    {
        LogError("ANR Watchdog initialization failure", std::current_exception());
    }
}

// Resuming does nothing here; the gap is judged in OnApplicationFocus. Both handlers write the
// same time stamp, so the later of pause and focus loss counts as the start of the absence.
void Flintbox::OnApplicationPause(bool aPaused)
{
    if (aPaused)
    {
        _pausedOnTime = UtcSeconds();
        // A paused app may be killed without another word: the buffered SDK call log goes out now.
        platform::SdkCallLog::Flush();
    }
}

void Flintbox::OnApplicationFocus(bool aHasFocus)
{
    if (!aHasFocus)
    {
        _pausedOnTime = UtcSeconds();
        return;
    }
    // Taking the stamp and leaving 0 means each absence is judged once, and a focus gain with no
    // earlier loss is ignored.
    const int64_t pausedOn = std::exchange(_pausedOnTime, 0);
    if (!Initialized() || pausedOn <= 0 || !_dataService || !_analyticsService)
    {
        return;
    }
    // The limit itself counts: with a gap of 300, leaving at 1000 and returning at 1300 starts a
    // new session, while returning at 1299 continues the old one.
    if (UtcSeconds() - pausedOn >= _dataService->SessionTracking().minimalGapBetweenSessions)
    {
        const int32_t session = _dataService->GenerateNextSessionSerialNumber();
        _analyticsService->TrackEvent(std::make_shared<const GameStartEvent>(session));
    }
}
