#include "platform/sdk/AttributionSdk.h"

#include <cstdio>

namespace platform
{

AttributionStandIn::AttributionStandIn() : SdkStandIn("attribution") {}

void AttributionStandIn::AddSessionCallbackParameter(const std::string& aKey, const std::string& aValue)
{
    RecordCall("AddSessionCallbackParameter").Arg("key", aKey).Arg("value", aValue);
    _session.emplace_back(aKey, aValue);
}

void AttributionStandIn::Start(AttributionConfig aConfig)
{
    Record("Start", {{"appToken", RedactSecret(aConfig.appToken)},
                     {"environment", aConfig.environment == AttributionEnvironment::Production ? "production" : "sandbox"}});
    _started = true;
    _callback = std::move(aConfig.attributionChanged);
    const SdkScript script = NextScript("Start");
    Answer(script,
           [this, success = script.success]
           {
               _enabled = success;
               if (!success || !_pending)
               {
                   return;
               }
               _current = _pending;
               _current->adid = _adid;
               if (_callback)
               {
                   _callback(*_current);
               }
           });
}

void AttributionStandIn::TrackEvent(const AttributionEvent& aEvent)
{
    {
        CallRecorder call = RecordCall("TrackEvent");
        call.Arg("eventToken", aEvent.eventToken);
        if (aEvent.revenue)
        {
            char text[32];
            std::snprintf(text, sizeof text, "%.6g", *aEvent.revenue);
            call.Arg("revenue", std::string_view(text));
            call.Arg("currency", aEvent.currency);
        }
        for (const auto& [key, value] : aEvent.callbackParameters)
        {
            call.Arg("callback.", key, value);
        }
        for (const auto& [key, value] : aEvent.partnerParameters)
        {
            call.Arg("partner.", key, value);
        }
    }
    if (_enabled)
    {
        _events.push_back(aEvent);
    }
}

void AttributionStandIn::SimulateAttributionChange(const AttributionRecord& aRecord)
{
    Record("SimulateAttributionChange", {{"network", aRecord.network}, {"campaign", aRecord.campaign}});
    _pending = aRecord;
    AnswerNextFrame(
        [this, aRecord]
        {
            if (!_enabled)
            {
                return;
            }
            _current = aRecord;
            if (_current->adid.empty())
            {
                _current->adid = _adid;
            }
            if (_callback)
            {
                _callback(*_current);
            }
        });
}

} // namespace platform
