#include "publisher_kit/Flintbox.h"

#include "publisher_kit/DataService.h"
#include "publisher_kit/Tolvaren.h"

#include <platform/core/Log.h>
#include <platform/data/Resources.h>
#include <platform/sdk/Sdk.h>

#include <chrono>
#include <ctime>

std::unique_ptr<Flintbox::Services> Flintbox::_instance;
std::unique_ptr<FlintboxSettings> Flintbox::_settings;
std::shared_ptr<IUAService> Flintbox::_uaService;
std::function<std::string()> Flintbox::SettingsSource;
std::function<void(std::string_view)> Flintbox::CrashReporterLog;
std::function<int64_t()> Flintbox::Clock;

namespace
{
template <class T> T& Require(const std::shared_ptr<T>& aService, bool aInitialized)
{
    if (!aInitialized || !aService)
    {
        throw FlintboxNotInitialized();
    }
    return *aService;
}
} // namespace

IAdsService& Flintbox::Ads() { return Require(_instance ? _instance->ads : nullptr, Initialized()); }
IAnalyticsService& Flintbox::Analytics()
{
    return Require(_instance ? _instance->analytics : nullptr, Initialized());
}
IDataService& Flintbox::Data() { return Require(_instance ? _instance->data : nullptr, Initialized()); }
IAppStoreService& Flintbox::AppStore()
{
    return Require(_instance ? _instance->appStore : nullptr, Initialized());
}

IUAService& Flintbox::UA()
{
    if (!_uaService)
    {
        // Created with the class: the campaign comes from the attribution SDK's current attribution.
        _uaService = std::make_shared<UAService>([]() -> std::optional<std::string> {
            const auto attribution = platform::Sdk::Attribution().GetAttribution();
            return attribution ? std::optional<std::string>(attribution->campaign) : std::nullopt;
        });
    }
    return *_uaService;
}

void Flintbox::SetUAService(std::shared_ptr<IUAService> aService) { _uaService = std::move(aService); }

platform::RoutineHandle Flintbox::StartRoutine(platform::Routine aRoutine)
{
    if (!Initialized() || _instance->host == nullptr)
    {
        throw FlintboxNotInitialized();
    }
    return _instance->host->StartRoutine(std::move(aRoutine));
}

bool Flintbox::IsDebugDevice() { return Tolvaren::debugDevice; }
bool Flintbox::IsMediationDebuggerEnabled() { return Tolvaren::mediationDebugger; }

const FlintboxSettings& Flintbox::Settings()
{
    if (!_settings)
    {
        const std::string text =
            SettingsSource ? SettingsSource() : platform::Resources::LoadText("Flintbox/Settings").value_or("");
        _settings = std::make_unique<FlintboxSettings>(FlintboxSettings::FromJson(text, "Flintbox/Settings"));
        _settings->ApplyEnvironment();
    }
    return *_settings;
}

namespace
{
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
    if (Initialized() && _instance->analytics)
    {
        _instance->analytics->TrackEvent(
            std::make_shared<const FlintboxExceptionEvent>(std::move(aException), std::string(aMessage)));
    }
}

int64_t Flintbox::SecondsSinceYearOne(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond)
{
    // Days from 0001-01-01 in the proleptic Gregorian calendar.
    const int64_t y = aYear - 1;
    static constexpr int cumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (aYear % 4 == 0 && aYear % 100 != 0) || aYear % 400 == 0;
    const int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + cumulative[aMonth - 1] +
                         ((leap && aMonth > 2) ? 1 : 0) + (aDay - 1);
    return days * 86400 + aHour * 3600 + aMinute * 60 + aSecond;
}

int64_t Flintbox::Now()
{
    if (Clock)
    {
        return Clock();
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return SecondsSinceYearOne(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec);
}

void Flintbox::MarkInitialized(Services aServices)
{
    _instance = std::make_unique<Services>(std::move(aServices));
}

void Flintbox::ResetForTests()
{
    _loading = false;
    _instance.reset();
    _settings.reset();
}
