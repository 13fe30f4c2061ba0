// The publisher's event client: device identity, attribution, the saved settings file, the current
// remote configuration, and every event sent to the publisher's native plugin.
//
// Init() creates the client's object "[Tolvaren]" (it survives scene loads) and starts its start-up
// routine: advertising id, remote configuration, plugin start, "app_start", then the ping routine.
// Events sent before the client is Initialized are dropped. Main thread only.
#pragma once

#include "publisher_kit/FlintboxConfig.h"

#include <platform/core/Component.h>
#include <platform/core/Ref.h>
#include <platform/sdk/PublisherPlugin.h>

#include <cstdint>
#include <map>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The client's saved settings, one JSON object in the data folder's "TolvarenSettings.json".
struct TolvarenSavedSettings
{
    std::string deviceId;
    std::string source;
    std::string campaign;
    std::string creative;
    std::string tracker;
    std::string externalDeviceId;
    std::string sourceAppId;
    int32_t level = 0;
    int32_t stage = 0;
    bool trackingPopupShown = false;

    std::string ToJson() const;
    // Nothing when the text is not a JSON object of this record.
    static std::optional<TolvarenSavedSettings> FromJson(const std::string& aText);
};

// What the facade gives the client at Init.
struct TolvarenStartSettings
{
    std::string appToken; // the bearer token of the configuration service; a secret
    std::string gameId;   // the publisher game id
    std::string configServiceUrl;
};

class Tolvaren : public platform::Component
{
public:
    enum class State
    {
        Initial = 0,
        Initializing = 1,
        Initialized = 2,
    };

    // Read-only views of the kit's state (KitState.h): the client's own values, written only here, and
    // the remote configuration's applied document (remoteConfig, debugDevice, mediationDebugger).
    static const State& CurrentState;
    // The client's object; reads null once it is destroyed.
    static const platform::Ref<Tolvaren>& instance;
    static const TolvarenSavedSettings& tolvarenSavedSettings;
    static const std::string& trackingPopupStatus;
    static const RemoteGameConfig& remoteConfig;
    static const bool& debugDevice;
    static const bool& mediationDebugger;
    static const int& framesCountFPS;
    static const int64_t& timePause;
    static const std::string& appVersion;
    static const std::string& device;
    static const std::string& deviceId;
    static const std::string& deviceIDFA;
    static const std::string& deviceOS;
    static const std::string& tolvarenSavePath;
    static const bool& _level_started;
    static const bool& _stage_started;
    static const std::string& source;
    static const std::string& campaign;
    static const std::string& creative;
    static const std::string& tracker;
    static const std::string& externalDeviceId;
    static const std::string& sourceAppId;

    static constexpr int64_t LongPauseSeconds = 120;

    // Creates the client's object and starts its start-up with the settings the facade gives (the bearer
    // token is never logged).
    static void Init(TolvarenStartSettings aSettings);

    static void SendEvent(const std::string& aEventName, const std::string& aContext);
    static void SendEvent(const std::string& aEventName, int aLevel, int aStage, const std::string& aContext);
    static void SendFPSEvent(const std::string& aEventName, int aLevel, int aStage, const std::string& aFps);

    static void LevelStart(int aLevel);
    static void LevelComplete(int aLevel, const std::string& aContext);
    static void LevelFail(int aLevel, const std::string& aContext);
    static void StageStart(int aLevel, int aStage);
    static void StageComplete(int aLevel, int aStage, const std::string& aContext);
    static void StageFail(int aLevel, int aStage, const std::string& aContext);

    static void SoftIncome(int aAmount, int aTotal, const std::string& aPlace);
    static void SoftOutcome(int aAmount, int aTotal, const std::string& aPlace);
    static void HardIncome(int aAmount, int aTotal, const std::string& aPlace);
    static void HardOutcome(int aAmount, int aTotal, const std::string& aPlace);

    static void SendAttribution(std::string aSource, std::string aCampaign, std::string aCreative,
                                std::string aTrackerToken, std::string aExternalDeviceId, std::string aAdgroup);
    static void SendConversionData(std::map<std::string, std::string> aDictionary, std::string aConversionData);
    static void SetUserSource(const std::string& aSource);

    static std::string GetLocalizedText(const std::string& aKey, std::optional<std::string> aVal1 = {},
                                        std::optional<std::string> aVal2 = {},
                                        std::optional<std::string> aVal3 = {},
                                        std::optional<std::string> aVal4 = {},
                                        std::optional<std::string> aVal5 = {});

    void TrackingPopupCallback(const std::string& aStatus);

    // An entry of the engine's log; exception entries become "unity_exception" events.
    enum class LogKind
    {
        Log,
        Warning,
        Error,
        Exception,
    };
    // At most one report per kExceptionSpacing seconds of ExceptionClock (the unscaled game clock unless
    // set): a failure repeated every frame sends one report, not sixty a second.
    static constexpr double kExceptionSpacing = 5.0;
    std::function<double()> ExceptionClock;
    void LogCallback(const std::string& aText, const std::string& aStackTrace, LogKind aKind);

    static void LoadSettingsFile();
    static void SaveSettingsFile();

    void Update() override;
    void OnApplicationPause(bool aPaused) override;
    void OnApplicationFocus(bool aHasFocus) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Routine StartupRoutine();
    platform::Routine PingRoutine();
    platform::Routine AttributionRoutine(std::string aSource, std::string aCampaign, std::string aCreative,
                                         std::string aTracker, std::string aExternalDeviceId, std::string aAdgroup);
    platform::Routine ConversionRoutine(std::map<std::string, std::string> aDictionary, std::string aConversionData);
    static void IncomeEvent(const char* aName, int aAmount, int aTotal, const std::string& aPlace);

    std::optional<double> _lastExceptionReport;
};

// The plugin's static entry points, reached only through the client.
class TolvarenPlatformManager
{
public:
    static void Init(const std::string& aAppToken, const std::string& aGameId);
    static void SendEvent(const std::string& aEventName, int aLevel, int aStage, const std::string& aContext,
                          const std::string& aAppVersion, const std::string& aDevice, const std::string& aDeviceId,
                          const std::string& aDeviceIDFA, const std::string& aDeviceOS, const std::string& aFps);
};
