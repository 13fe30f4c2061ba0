/*
 * Stands in for a consent SDK: calls are recorded, then answered from a script instead of a real
 * service. An update moves _status to the preset _afterUpdate, and the form step can then turn
 * Required into Obtained. Failed answers leave _status as it was.
 */
#include "platform/sdk/ConsentSdk.h"

namespace platform
{

const char* ConsentStatusName(ConsentStatus aStatus)
{
    switch (aStatus)
    {
    case ConsentStatus::NotRequired:
        return "NotRequired";
    case ConsentStatus::Required:
        return "Required";
    case ConsentStatus::Obtained:
        return "Obtained";
    case ConsentStatus::Unknown:
        // Leaves the switch, so Unknown and a value outside the enum both end at the final return.
        break;
    }
    return "Unknown";
}

ConsentStandIn::ConsentStandIn() : SdkStandIn("consent") {}

void ConsentStandIn::SetInvokeCallbacksOnMainThread(bool aMainThread)
{
    Record("SetInvokeCallbacksOnMainThread", {{"mainThread", aMainThread ? "true" : "false"}});
}

void ConsentStandIn::RequestConsentInfoUpdate(const ConsentRequestParameters& aParameters, Callback aCallback)
{
    Record("RequestConsentInfoUpdate",
           {{"tagForUnderAgeOfConsent", aParameters.tagForUnderAgeOfConsent ? "true" : "false"}});
    const SdkScript script = NextScript("RequestConsentInfoUpdate");
    Answer(script,
           [this, success = script.success, callback = std::move(aCallback)]
           {
               if (success)
               {
                   // Set before the callback runs, so a callback that reads the status already
                   // sees the new one.
                   _status = _afterUpdate;
                   if (callback)
                       callback(std::nullopt);
               }
               else if (callback)
               {
                   callback(ConsentError{1, "network error"});
               }
           });
}

void ConsentStandIn::LoadAndShowConsentFormIfRequired(Callback aCallback)
{
    Record("LoadAndShowConsentFormIfRequired", {{"status", ConsentStatusName(_status)}});
    const SdkScript script = NextScript("LoadAndShowConsentForm");
    Answer(script,
           [this, success = script.success, callback = std::move(aCallback)]
           {
               if (success)
               {
                   // Tested when the answer runs, not when the call is made. Only Required
                   // changes: NotRequired stays NotRequired, yet the callback still reports
                   // success.
                   if (_status == ConsentStatus::Required)
                       _status = ConsentStatus::Obtained;
                   if (callback)
                       callback(std::nullopt);
               }
               else if (callback)
               {
                   callback(ConsentError{3, "form unavailable"});
               }
           });
}

} // namespace platform
