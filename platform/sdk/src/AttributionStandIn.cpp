/*
 * Plays an attribution SDK whose answers come on later frames. Start's scripted answer sets
 * _enabled, which decides whether events count as tracked and whether a simulated change reaches
 * the callback. A change simulated before that answer waits in _pending, and a successful answer
 * delivers it.
 */
#include "platform/sdk/AttributionSdk.h"

namespace platform
{

AttributionStandIn::AttributionStandIn() : SdkStandIn("attribution") {}

void AttributionStandIn::AddSessionCallbackParameter(const std::string& aKey, const std::string& aValue)
{
    Record("AddSessionCallbackParameter", {{"key", aKey}, {"value", aValue}});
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
               // Here _pending is this class's stored record, not the base's private count of
               // waiting answers.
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

// The enabled state is read at the call, so an event sent before the first Start is answered is
// logged but never joins TrackedEvents().
void AttributionStandIn::TrackEvent(AttributionEvent aEvent)
{
    // Every call is recorded; only an enabled SDK tracks the event.
    RecordKept(std::move(aEvent), _enabled);
}

const std::vector<AttributionEvent>& AttributionStandIn::TrackedEvents() const
{
    MakeKept(_events);
    return _events;
}

void AttributionStandIn::SimulateAttributionChange(const AttributionRecord& aRecord)
{
    Record("SimulateAttributionChange", {{"network", aRecord.network}, {"campaign", aRecord.campaign}});
    // Stored at once, so a later Start answer can still deliver it when the next-frame answer
    // below finds the SDK not enabled.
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
