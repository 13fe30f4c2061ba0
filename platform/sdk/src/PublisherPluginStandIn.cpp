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

void PublisherPluginStandIn::SendEvent(const PublisherEvent& aEvent)
{
    Record("SendEvent", {{"eventName", aEvent.eventName},
                         {"level", std::to_string(aEvent.level)},
                         {"stage", std::to_string(aEvent.stage)},
                         {"context", aEvent.context},
                         {"appVersion", aEvent.appVersion},
                         {"device", aEvent.device},
                         {"deviceId", aEvent.deviceId},
                         {"deviceIDFA", aEvent.deviceIdfa},
                         {"deviceOS", aEvent.deviceOs},
                         {"fps", aEvent.fps},
                         {"source", aEvent.source},
                         {"campaign", aEvent.campaign}});
    _events.push_back(aEvent);
}

AnrWatchdogStandIn::AnrWatchdogStandIn() : SdkStandIn("anrWatchdog") {}

bool AnrWatchdogStandIn::Initialize(int aTimeout)
{
    Record("Initialize", {{"timeout", std::to_string(aTimeout)}});
    _timeout = aTimeout;
    return !NextScript("Initialize").success;
}

} // namespace platform
