/*
 * Runs the analytics client: it starts up, keeps a small record on disk and sends game events to
 * the publisher plugin. Init creates the client object, loads the record and starts
 * StartupRoutine, which waits for the advertising id and then for the remote config before it sets
 * the state to Initialized. TolvarenPlatformManager::SendEvent drops events until that state is
 * reached. Writes go to the shared client state through C(), while the public static references
 * give read access to the same fields. Pause, focus and exception callbacks end in the same
 * sending path.
 */
#include "publisher_kit/Tolvaren.h"

#include "publisher_kit/Flintbox.h"
#include "publisher_kit/KitState.h"
#include "publisher_kit/TolvarenLocalization.h"
#include "publisher_kit/TolvarenRemoteConfig.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Scene.h>
#include <platform/core/Time.h>
#include <platform/io/DataFolder.h>
#include <platform/io/DeviceInfo.h>
#include <platform/io/FileIO.h>
#include <platform/sdk/Sdk.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <regex>

using Json = nlohmann::ordered_json;

namespace
{
// Uses the UTC clock rather than the engine's frame time, so that stamps taken before and after a
// pause can be subtracted. Fractions of a second are cut off.
int64_t UnixSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(platform::Time::UtcNow().time_since_epoch()).count();
}

// The active scene's name, for exception reports.
std::string ActiveSceneName()
{
    // Without a running engine the name is empty, so an exception report can still be built.
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr)
    {
        return {};
    }
    return engine->activeScene().name();
}
} // namespace

// ---- the read-only views ----

namespace
{
// The writable way to the client's state for this file; other code goes through the const
// references below.
KitState::Client& C() { return Kit().client; }
} // namespace

// These are aliases and not copies: a value written through C() shows at once under the public
// name. Code below relies on this when it writes C().source and then reads source.
const Tolvaren::State& Tolvaren::CurrentState = kit_detail::gKitState.client.currentState;
const platform::Ref<Tolvaren>& Tolvaren::instance = kit_detail::gKitState.client.instance;
const TolvarenSavedSettings& Tolvaren::tolvarenSavedSettings = kit_detail::gKitState.client.tolvarenSavedSettings;
const std::string& Tolvaren::trackingPopupStatus = kit_detail::gKitState.client.trackingPopupStatus;
const RemoteGameConfig& Tolvaren::remoteConfig = kit_detail::gKitState.remote.record;
const bool& Tolvaren::debugDevice = kit_detail::gKitState.remote.debug;
const bool& Tolvaren::mediationDebugger = kit_detail::gKitState.remote.mediationDebugger;
const int& Tolvaren::framesCountFPS = kit_detail::gKitState.client.framesCountFPS;
const int64_t& Tolvaren::timePause = kit_detail::gKitState.client.timePause;
const std::string& Tolvaren::appVersion = kit_detail::gKitState.client.appVersion;
const std::string& Tolvaren::device = kit_detail::gKitState.client.device;
const std::string& Tolvaren::deviceId = kit_detail::gKitState.client.deviceId;
const std::string& Tolvaren::deviceIDFA = kit_detail::gKitState.client.deviceIDFA;
const std::string& Tolvaren::deviceOS = kit_detail::gKitState.client.deviceOS;
const std::string& Tolvaren::tolvarenSavePath = kit_detail::gKitState.client.tolvarenSavePath;
const bool& Tolvaren::_level_started = kit_detail::gKitState.client.levelStarted;
const bool& Tolvaren::_stage_started = kit_detail::gKitState.client.stageStarted;
const std::string& Tolvaren::source = kit_detail::gKitState.client.source;
const std::string& Tolvaren::campaign = kit_detail::gKitState.client.campaign;
const std::string& Tolvaren::creative = kit_detail::gKitState.client.creative;
const std::string& Tolvaren::tracker = kit_detail::gKitState.client.tracker;
const std::string& Tolvaren::externalDeviceId = kit_detail::gKitState.client.externalDeviceId;
const std::string& Tolvaren::sourceAppId = kit_detail::gKitState.client.sourceAppId;

std::string TolvarenSavedSettings::ToJson() const
{
    // Json is the ordered variant here, so keys are written in the order of these lines. With
    // deviceId first, a file that was cut short is likely to still contain it, which
    // LoadSettingsFile makes use of.
    Json j;
    j["deviceId"] = deviceId;
    j["source"] = source;
    j["campaign"] = campaign;
    j["creative"] = creative;
    j["tracker"] = tracker;
    j["externalDeviceId"] = externalDeviceId;
    j["sourceAppId"] = sourceAppId;
    j["level"] = level;
    j["stage"] = stage;
    j["trackingPopupShown"] = trackingPopupShown;
    return j.dump();
}

// Absent or null keys keep their defaults, so a file with fewer fields still loads. A present
// value of the wrong type rejects the whole record instead of mixing good and bad fields;
// {"level":"3"} gives nullopt.
std::optional<TolvarenSavedSettings> TolvarenSavedSettings::FromJson(const std::string& aText)
{
    const Json j = Json::parse(aText, nullptr, false);
    if (!j.is_object())
    {
        return std::nullopt;
    }
    TolvarenSavedSettings s;
    bool ok = true;
    const auto text = [&](const char* key, std::string& out) {
        const auto it = j.find(key);
        if (it == j.end() || it->is_null())
            return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            ok = false;
    };
    const auto integer = [&](const char* key, int32_t& out) {
        const auto it = j.find(key);
        if (it == j.end() || it->is_null())
            return;
        if (it->is_number_integer())
            out = it->get<int32_t>();
        else
            ok = false;
    };
    text("deviceId", s.deviceId);
    text("source", s.source);
    text("campaign", s.campaign);
    text("creative", s.creative);
    text("tracker", s.tracker);
    text("externalDeviceId", s.externalDeviceId);
    text("sourceAppId", s.sourceAppId);
    integer("level", s.level);
    integer("stage", s.stage);
    if (const auto it = j.find("trackingPopupShown"); it != j.end() && !it->is_null())
    {
        if (it->is_boolean())
            s.trackingPopupShown = it->get<bool>();
        else
            ok = false;
    }
    if (!ok)
    {
        return std::nullopt;
    }
    return s;
}

// Has three outcomes. An absent file leaves the defaults, a valid one replaces the record, and an
// unreadable or invalid one is logged and searched for the device id. Init calls this after
// resetting the record and creates an id itself if none is present afterwards.
void Tolvaren::LoadSettingsFile()
{
    const platform::ReadResult file = platform::FileIO::Read(tolvarenSavePath);
    if (file.Absent())
    {
        return;
    }
    if (file.Ok())
    {
        if (std::optional<TolvarenSavedSettings> saved = TolvarenSavedSettings::FromJson(file.data))
        {
            C().tolvarenSavedSettings = std::move(*saved);
            return;
        }
    }
    platform::LogError("Tolvaren", "Tolvaren save file was invalid!");
    // Keep what can still be read: the device id must not change because the file was cut short.
    // The damaged file is kept beside the new one for inspection.
    if (file.Ok())
    {
        // Needs the closing quote, so a file cut off in the middle of the id gives no match rather
        // than a shortened id. The text {"deviceId":"abc","sou is not valid JSON but still yields
        // abc. Ids that contain a backslash are not matched, because the raw text would have to be
        // unescaped first.
        static const std::regex idPattern(R"re("deviceId"\s*:\s*"([^"\\]+)")re");
        std::smatch match;
        if (std::regex_search(file.data, match, idPattern) && tolvarenSavedSettings.deviceId.empty())
        {
            C().tolvarenSavedSettings.deviceId = match[1].str();
            platform::LogWarning("Tolvaren", "kept the device id found in the damaged settings file");
        }
        platform::FileIO::WriteAtomic(tolvarenSavePath + ".corrupt", file.data);
    }
    // Replaces the damaged file right away when an id was rescued. Otherwise the file is left for
    // Init, which saves once it has put in a new id.
    if (!tolvarenSavedSettings.deviceId.empty())
    {
        SaveSettingsFile();
    }
}

void Tolvaren::SaveSettingsFile()
{
    std::string error;
    if (!platform::FileIO::WriteAtomic(tolvarenSavePath, tolvarenSavedSettings.ToJson(), &error))
    {
        platform::LogError("Tolvaren", "Setting save exception: " + error);
    }
}

// The order matters: the path must be set before LoadSettingsFile reads from it, and the instance
// must exist before the routine can start on it. The state stays Initializing when this returns;
// StartupRoutine completes the work over later frames.
void Tolvaren::Init(TolvarenStartSettings aSettings)
{
    C().start = std::move(aSettings);
    C().currentState = State::Initializing;
    C().tolvarenSavePath = (platform::DataFolder::Path() / "TolvarenSettings.json").string();

    platform::GameObject* object = platform::GameObject::Create("[Tolvaren]");
    // Keeps the object through scene changes, as its routines and callbacks have to run for the
    // whole session.
    platform::DontDestroyOnLoad(*object);
    C().instance = object->AddComponent<Tolvaren>();

    C().tolvarenSavedSettings = TolvarenSavedSettings{};
    LoadSettingsFile();

    platform::DeviceInfo& info = platform::DeviceInfo::Current();
    C().appVersion = info.AppVersion();
    C().device = info.Model();
    // The id is asked of the device just once and then kept in the file, so later launches report
    // the same id even if the device would give another.
    if (tolvarenSavedSettings.deviceId.empty())
    {
        C().tolvarenSavedSettings.deviceId = info.DeviceId();
        SaveSettingsFile();
    }
    // Source and campaign go out with each event, so the values saved by an earlier session are
    // put back before the first one is sent.
    C().deviceId = tolvarenSavedSettings.deviceId;
    C().source = tolvarenSavedSettings.source;
    C().campaign = tolvarenSavedSettings.campaign;
    C().deviceOS = info.OperatingSystem();

    instance->StartRoutine(instance->StartupRoutine());
}

// Each step feeds the next. The advertising id must be known before the config request, which
// carries it, and the config must be finished before the version and the state are settled.
platform::Routine Tolvaren::StartupRoutine()
{
    platform::IPublisherPlugin& plugin = platform::Sdk::PublisherPlugin();
    plugin.DetermineAdvertisingInfo();
    // The wait comes before the test, so at least one frame passes after DetermineAdvertisingInfo
    // before the plugin is asked. The loop goes on for as long as CheckIdfa() returns true.
    do
    {
        co_await platform::Wait::NextFrame();
    } while (platform::Sdk::PublisherPlugin().CheckIdfa());
    C().deviceIDFA = platform::Sdk::PublisherPlugin().Idfa();

    const TolvarenStartSettings& start = C().start;
    StartRoutine(TolvarenRemoteConfig::RemoteConfigRoutine(
        {start.configServiceUrl, start.gameId, appVersion, start.appToken, deviceIDFA, deviceId}));
    // The config routine runs beside this one and signals its end through the flag, which is
    // polled every 0.1 seconds.
    while (!TolvarenRemoteConfig::initialized)
    {
        co_await platform::Wait::Seconds(0.1f);
    }
    // A version from the remote config takes the place of the app's own in the events that follow;
    // an empty one leaves it alone.
    if (!TolvarenRemoteConfig::version.empty())
    {
        C().appVersion = TolvarenRemoteConfig::version;
    }
    TolvarenPlatformManager::Init(C().start.appToken, C().start.gameId);
    // Must come before app_start, since SendEvent drops events in any other state. It also
    // releases the attribution and conversion routines that wait for it.
    C().currentState = State::Initialized;
    SendEvent("app_start", "");
    StartRoutine(PingRoutine());
}

// Takes one frame-rate sample about every second and sends them in batches. A batch closes after
// 20 ticks or when a level starts or ends, so its samples belong to one side of that change.
platform::Routine Tolvaren::PingRoutine()
{
    float previousTick = platform::Time::unscaledTime();
    int counter = 0;
    bool previousFlag = _level_started;
    std::vector<int> samples;
    C().framesCountFPS = 0;
    for (;;)
    {
        co_await platform::Wait::RealSeconds(1.0f);
        const float now = platform::Time::unscaledTime();
        ++counter;
        const float elapsed = now - previousTick;
        // Divides by the time that really passed, as a tick may come late: 45 frames in 1.5
        // seconds give 30. The test for zero avoids a division by zero.
        const int fps = elapsed > 0.0f ? static_cast<int>(static_cast<float>(framesCountFPS) / elapsed) : 0;
        previousTick = now;
        C().framesCountFPS = 0;

        const bool flag = _level_started;
        // The batch is sent before the current sample is added. The first batch therefore goes out
        // on tick 20 with 19 samples, and the twentieth opens the next batch, which then reaches
        // 20.
        if (flag != previousFlag || counter >= 20)
        {
            std::string list = "[";
            for (size_t i = 0; i < samples.size(); ++i)
            {
                list += (i ? "," : "") + std::to_string(samples[i]);
            }
            list += "]";
            // Uses the earlier flag because the samples were taken under it. Samples from outside
            // a level are sent with level 0 and stage 0.
            if (previousFlag)
            {
                SendFPSEvent("ping", tolvarenSavedSettings.level, tolvarenSavedSettings.stage, list);
            }
            else
            {
                SendFPSEvent("ping", 0, 0, list);
            }
            samples.clear();
            counter = 0;
        }
        // A second in which the flag changed is part level and part menu, so its sample is left
        // out of both batches.
        if (flag == previousFlag)
        {
            samples.push_back(fps);
        }
        previousFlag = flag;
    }
}

// Fills in the level and stage from the saved record, for events that are not tied to a particular
// level by their caller.
void Tolvaren::SendEvent(const std::string& aEventName, const std::string& aContext)
{
    SendEvent(aEventName, tolvarenSavedSettings.level, tolvarenSavedSettings.stage, aContext);
}

void Tolvaren::SendEvent(const std::string& aEventName, int aLevel, int aStage, const std::string& aContext)
{
    TolvarenPlatformManager::SendEvent(aEventName, aLevel, aStage, aContext, appVersion, device, deviceId,
                                       deviceIDFA, deviceOS, "");
}

// Differs from SendEvent in that the sample list travels in the last argument and the context
// stays empty.
void Tolvaren::SendFPSEvent(const std::string& aEventName, int aLevel, int aStage, const std::string& aFps)
{
    TolvarenPlatformManager::SendEvent(aEventName, aLevel, aStage, "", appVersion, device, deviceId, deviceIDFA,
                                       deviceOS, aFps);
}

void Tolvaren::LevelStart(int aLevel)
{
    // The level is passed explicitly because the record still holds the previous one here. Once
    // saved, the new number is used by events that name no level, also after a restart.
    // PingRoutine notices the raised flag on its next tick.
    SendEvent("level_start", aLevel, 0, "");
    C().tolvarenSavedSettings.level = aLevel;
    SaveSettingsFile();
    C().levelStarted = true;
}

void Tolvaren::LevelComplete(int aLevel, const std::string& aContext)
{
    SendEvent("level_complete", aLevel, 0, aContext);
    C().levelStarted = false;
}

void Tolvaren::LevelFail(int aLevel, const std::string& aContext)
{
    SendEvent("level_fail", aLevel, 0, aContext);
    C().levelStarted = false;
}

void Tolvaren::StageStart(int aLevel, int aStage)
{
    SendEvent("stage_start", aLevel, aStage, "");
    C().tolvarenSavedSettings.stage = aStage;
    SaveSettingsFile();
    C().stageStarted = true;
}

void Tolvaren::StageComplete(int aLevel, int aStage, const std::string& aContext)
{
    SendEvent("stage_complete", aLevel, aStage, aContext);
    C().stageStarted = false;
}

void Tolvaren::StageFail(int aLevel, int aStage, const std::string& aContext)
{
    SendEvent("stage_fail", aLevel, aStage, aContext);
    C().stageStarted = false;
}

// Packs the amounts into the event's context as JSON text: 50, 150 and "shop" give
// {"amount":50,"total":150,"place":"shop"}. Level and stage come from the saved record.
void Tolvaren::IncomeEvent(const char* aName, int aAmount, int aTotal, const std::string& aPlace)
{
    Json context;
    context["amount"] = aAmount;
    context["total"] = aTotal;
    context["place"] = aPlace;
    SendEvent(aName, context.dump());
}

void Tolvaren::SoftIncome(int aAmount, int aTotal, const std::string& aPlace)
{
    IncomeEvent("soft_income", aAmount, aTotal, aPlace);
}
void Tolvaren::SoftOutcome(int aAmount, int aTotal, const std::string& aPlace)
{
    IncomeEvent("soft_outcome", aAmount, aTotal, aPlace);
}
void Tolvaren::HardIncome(int aAmount, int aTotal, const std::string& aPlace)
{
    IncomeEvent("hard_income", aAmount, aTotal, aPlace);
}
void Tolvaren::HardOutcome(int aAmount, int aTotal, const std::string& aPlace)
{
    IncomeEvent("hard_outcome", aAmount, aTotal, aPlace);
}

void Tolvaren::SendAttribution(std::string aSource, std::string aCampaign, std::string aCreative,
                               std::string aTrackerToken, std::string aExternalDeviceId, std::string aAdgroup)
{
    // There is no object to run the routine on before Init or after OnDestroy, so the call is
    // ignored then.
    if (instance == nullptr)
    {
        return;
    }
    instance->StartRoutine(instance->AttributionRoutine(std::move(aSource), std::move(aCampaign),
                                                        std::move(aCreative), std::move(aTrackerToken),
                                                        std::move(aExternalDeviceId), std::move(aAdgroup)));
}

// The parameters are taken by value on purpose. A coroutine keeps its own copies across the wait,
// whereas references to the caller's strings could dangle by the time it resumes.
platform::Routine Tolvaren::AttributionRoutine(std::string aSource, std::string aCampaign, std::string aCreative,
                                               std::string aTracker, std::string aExternalDeviceId,
                                               std::string aAdgroup)
{
    co_await platform::Wait::Until([] { return CurrentState == State::Initialized; });
    C().source = aSource;
    C().campaign = aCampaign;
    C().creative = aCreative;
    C().tracker = aTracker;
    C().externalDeviceId = aExternalDeviceId;
    C().sourceAppId = aAdgroup;
    // The names on the right are aliases of the fields written just above, so the saved record and
    // the live values end up equal.
    C().tolvarenSavedSettings.source = source;
    C().tolvarenSavedSettings.campaign = campaign;
    C().tolvarenSavedSettings.creative = creative;
    C().tolvarenSavedSettings.tracker = tracker;
    C().tolvarenSavedSettings.externalDeviceId = externalDeviceId;
    C().tolvarenSavedSettings.sourceAppId = sourceAppId;
    SaveSettingsFile();
}

void Tolvaren::SendConversionData(std::map<std::string, std::string> aDictionary, std::string aConversionData)
{
    if (instance == nullptr)
    {
        return;
    }
    instance->StartRoutine(instance->ConversionRoutine(std::move(aDictionary), std::move(aConversionData)));
}

platform::Routine Tolvaren::ConversionRoutine(std::map<std::string, std::string> aDictionary,
                                              std::string aConversionData)
{
    co_await platform::Wait::Until([] { return CurrentState == State::Initialized; });
    // Sent before the values below change, so this event still carries the earlier source and
    // campaign; conversion_data_saved carries the new ones.
    SendEvent("conversion_data", aConversionData);
    const auto value = [&](const char* key) -> std::optional<std::string> {
        const auto it = aDictionary.find(key);
        return it == aDictionary.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // A missing af_status counts as "Unknown" and so takes the branch for paid traffic, where each
    // value has its own fallback. With media_source "x" and adset "b" alone, the source is "x",
    // the campaign "Unknown" and the creative "b", as af_adset is preferred but absent.
    if (value("af_status").value_or("Unknown") == "Organic")
    {
        C().source = C().campaign = C().creative = "Organic";
    }
    else
    {
        C().source = value("media_source").value_or("Unknown");
        C().campaign = value("campaign").value_or("Unknown");
        C().creative = value("af_adset").value_or(value("adset").value_or(value("adset_id").value_or("Unknown")));
    }
    C().tolvarenSavedSettings.source = source;
    C().tolvarenSavedSettings.campaign = campaign;
    C().tolvarenSavedSettings.creative = creative;
    SendEvent("conversion_data_saved", tolvarenSavedSettings.ToJson());
}

void Tolvaren::SetUserSource(const std::string& aSource)
{
    C().source = aSource;
    C().tolvarenSavedSettings.source = aSource;
    SaveSettingsFile();
}

std::string Tolvaren::GetLocalizedText(const std::string& aKey, std::optional<std::string> aVal1,
                                       std::optional<std::string> aVal2, std::optional<std::string> aVal3,
                                       std::optional<std::string> aVal4, std::optional<std::string> aVal5)
{
    return TolvarenLocalization::GetLocalizedText(aKey, std::move(aVal1), std::move(aVal2), std::move(aVal3),
                                                  std::move(aVal4), std::move(aVal5));
}

void Tolvaren::OnApplicationPause(bool aPaused)
{
    if (aPaused)
    {
        C().timePause = UnixSeconds();
    }
}

// Coming back after at least LongPauseSeconds counts as a new launch: the plugin is initialised
// again and app_start is sent. The test for a positive timePause skips a focus that arrives before
// any stamp, since a gap measured from 0 would look enormous.
void Tolvaren::OnApplicationFocus(bool aHasFocus)
{
    if (!aHasFocus)
    {
        C().timePause = UnixSeconds();
        return;
    }
    if (timePause > 0 && UnixSeconds() - timePause >= LongPauseSeconds)
    {
        TolvarenPlatformManager::Init(C().start.appToken, C().start.gameId);
        SendEvent("app_start", "");
    }
}

// Reports exceptions at a limited rate, so that one thrown every frame does not flood the event
// stream. ExceptionClock, when set, replaces the engine's time for this limit.
void Tolvaren::LogCallback(const std::string& aText, const std::string& aStackTrace, LogKind aKind)
{
    if (aKind != LogKind::Exception || !isActiveAndEnabled())
    {
        return;
    }
    const double now = ExceptionClock ? ExceptionClock() : static_cast<double>(platform::Time::unscaledTime());
    // The first exception passes because no time is stored yet. Dropped ones do not move the
    // stored time, so a steady stream still yields a report once per kExceptionSpacing.
    if (_lastExceptionReport && now - *_lastExceptionReport < kExceptionSpacing)
    {
        return;
    }
    _lastExceptionReport = now;
    // dump() throws when a string is not valid UTF-8, which can happen with arbitrary exception
    // text; the error must not escape from a log handler.
    try
    {
        Json report;
        report["scene"] = ActiveSceneName();
        report["exception"] = aText;
        report["stackTrace"] = aStackTrace;
        SendEvent("unity_exception", report.dump());
    }
    catch (const std::exception& e)
    {
        platform::LogError("Tolvaren", e.what());
    }
}

// The exception entries of the engine's log reach the report while the client is enabled.
void Tolvaren::OnEnable()
{
    gameObject().engine().EventException().Subscribe(this, [this](const std::string& aText, const std::string& aStackTrace) {
        LogCallback(aText, aStackTrace, LogKind::Exception);
    });
}

void Tolvaren::OnDisable()
{
    // The lambda subscribed in OnEnable holds this pointer, so it has to be removed under the same
    // key before the object goes away.
    gameObject().engine().EventException().Unsubscribe(this);
}

void Tolvaren::OnDestroy()
{
    // The comparison keeps an older object that is destroyed late from clearing a newer instance.
    if (instance == this)
    {
        C().instance = nullptr;
    }
}

void Tolvaren::TrackingPopupCallback(const std::string& aStatus) { C().trackingPopupStatus = aStatus; }

// Counts one per frame; PingRoutine turns the count into a rate and sets it back to 0.
void Tolvaren::Update() { ++C().framesCountFPS; }

void TolvarenPlatformManager::Init(const std::string& aAppToken, const std::string& aGameId)
{
    platform::Sdk::PublisherPlugin().Init(aAppToken, aGameId);
}

void TolvarenPlatformManager::SendEvent(const std::string& aEventName, int aLevel, int aStage,
                                        const std::string& aContext, const std::string& aAppVersion,
                                        const std::string& aDevice, const std::string& aDeviceId,
                                        const std::string& aDeviceIDFA, const std::string& aDeviceOS,
                                        const std::string& aFps)
{
    // The one gate for events: whatever is sent before start-up ends is dropped here and not
    // queued.
    if (Tolvaren::CurrentState != Tolvaren::State::Initialized)
    {
        return;
    }
    platform::Sdk::PublisherPlugin().SendEvent({aEventName, aLevel, aStage, aContext, aAppVersion, aDevice, aDeviceId,
                                 aDeviceIDFA, aDeviceOS, aFps, Tolvaren::source, Tolvaren::campaign});
}

// Looked up on each call, so it follows whichever platform settings are current.
std::string TolvarenConfig::gameId() { return Flintbox::CurrentPlatformSettings().tolvarenGameId; }
