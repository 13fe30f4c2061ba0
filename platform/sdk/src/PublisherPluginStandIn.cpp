#include "platform/sdk/PublisherPlugin.h"

namespace platform
{

PublisherPluginStandIn::PublisherPluginStandIn() : SdkStandIn("publisherPlugin") {}

void PublisherPluginStandIn::DetermineAdvertisingInfo()
{
    Record("DetermineAdvertisingInfo");
    _checking = true;
    const SdkScript script = NextScript("DetermineAdvertisingInfo");
    Answer(script,
           [this, success = script.success]
           {
               _idfa = success ? _advertisingId : std::string();
               _checking = false;
           });
}

void PublisherPluginStandIn::Init(const std::string& aAppToken, const std::string& aGameId)
{
    Record("Init", {{"appToken", RedactSecret(aAppToken)}, {"gameId", aGameId}});
    _appToken = aAppToken;
    _gameId = aGameId;
    ++_initCount;
}

void PublisherPluginStandIn::SendEvent(PublisherEvent aEvent)
{
    RecordCall("SendEvent")
        .Arg("eventName", aEvent.eventName)
        .Arg("level", std::int64_t{aEvent.level})
        .Arg("stage", std::int64_t{aEvent.stage})
        .Arg("context", aEvent.context)
        .Arg("appVersion", aEvent.appVersion)
        .Arg("device", aEvent.device)
        .Arg("deviceId", aEvent.deviceId)
        .Arg("deviceIDFA", aEvent.deviceIdfa)
        .Arg("deviceOS", aEvent.deviceOs)
        .Arg("fps", aEvent.fps)
        .Arg("source", aEvent.source)
        .Arg("campaign", aEvent.campaign);
    _events.push_back(std::move(aEvent));
}

AnrWatchdogStandIn::AnrWatchdogStandIn() : SdkStandIn("anrWatchdog") {}

bool AnrWatchdogStandIn::Initialize(int aTimeout)
{
    Record("Initialize", {{"timeout", std::to_string(aTimeout)}});
    _timeout = aTimeout;
    return !NextScript("Initialize").success;
}

} // namespace platform
