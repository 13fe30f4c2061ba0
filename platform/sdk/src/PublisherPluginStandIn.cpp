/*
 * Imitates a publisher's plugin and a watchdog for unresponsive apps, recording calls and keeping
 * the values passed in.
 */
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
               // The id is stored before _checking is cleared, so code that waits for the check to
               // end finds the final value, which is empty after a failure.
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

void PublisherPluginStandIn::SendEvent(PublisherEvent aEvent) { RecordKept(std::move(aEvent), true); }

const std::vector<PublisherEvent>& PublisherPluginStandIn::Events() const
{
    // SendEvent does not touch _events itself, so the list must go through MakeKept before it is
    // read.
    MakeKept(_events);
    return _events;
}

AnrWatchdogStandIn::AnrWatchdogStandIn() : SdkStandIn("anrWatchdog") {}

bool AnrWatchdogStandIn::Initialize(int aTimeout)
{
    Record("Initialize", {{"timeout", std::to_string(aTimeout)}});
    _timeout = aTimeout;
    return !NextScript("Initialize").success;
}

} // namespace platform
