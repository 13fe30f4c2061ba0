/*
 * Stands in for a header bidding SDK: settings are only recorded, and bid requests get scripted
 * answers. Each request method records its arguments, then hands its callbacks to the
 * private-style helper Answer, which picks the script by operation name. A success builds a bid
 * from the slot and _pricePoint; a failure gives a fixed no-bid error.
 */
#include "platform/sdk/HeaderBiddingSdk.h"

namespace platform
{

HeaderBiddingStandIn::HeaderBiddingStandIn() : SdkStandIn("headerBidding") {}

void HeaderBiddingStandIn::Initialize(const std::string& aAppKey)
{
    Record("Initialize", {{"appKey", RedactSecret(aAppKey)}});
    // An empty key leaves this false, and also clears it after an earlier successful call.
    _initialized = !aAppKey.empty();
}

void HeaderBiddingStandIn::EnableLogging(bool aEnabled) { Record("EnableLogging", {{"enabled", aEnabled ? "true" : "false"}}); }

void HeaderBiddingStandIn::EnableTesting(bool aEnabled) { Record("EnableTesting", {{"enabled", aEnabled ? "true" : "false"}}); }

void HeaderBiddingStandIn::SetMediationNetwork(const std::string& aNetwork)
{
    Record("SetMediationNetwork", {{"network", aNetwork}});
}

void HeaderBiddingStandIn::SetMraidSupportedVersions(const std::vector<std::string>& aVersions)
{
    std::string joined;
    for (const auto& version : aVersions)
    {
        // The comma goes in only once there is text before it: "2.0" and "3.0" become "2.0,3.0".
        joined += (joined.empty() ? "" : ",") + version;
    }
    Record("SetMraidSupportedVersions", {{"versions", joined}});
}

void HeaderBiddingStandIn::SetMraidPolicyCustom() { Record("SetMraidPolicyCustom"); }

void HeaderBiddingStandIn::Answer(std::string_view aOperation, const std::string& aSlotId, OnSuccess aOnSuccess,
                                  OnFailure aOnFailure)
{
    const SdkScript script = NextScript(aOperation);
    // Qualified because this class's own Answer hides the base one of the same name.
    SdkStandIn::Answer(script,
                       [this, aSlotId, success = script.success, onSuccess = std::move(aOnSuccess),
                        onFailure = std::move(aOnFailure)]
                       {
                           if (success)
                           {
                               // Slot "s1" at price point "1.50" gives "bid:s1:1.50". The price
                               // point is read when the answer runs, so a change made before then
                               // counts.
                               if (onSuccess)
                                   onSuccess(BidResponse{_pricePoint, "bid:" + aSlotId + ":" + _pricePoint});
                           }
                           else if (onFailure)
                           {
                               onFailure(BidError{204, "no bid", "error:" + aSlotId + ":204"});
                           }
                       });
}

void HeaderBiddingStandIn::RequestBanner(const std::string& aSlotId, int aWidth, int aHeight, OnSuccess aOnSuccess,
                                         OnFailure aOnFailure)
{
    Record("RequestBanner",
           {{"slotId", aSlotId}, {"width", std::to_string(aWidth)}, {"height", std::to_string(aHeight)}});
    // The name given here selects the script, so it must match the one a script is queued under.
    Answer("RequestBanner", aSlotId, std::move(aOnSuccess), std::move(aOnFailure));
}

void HeaderBiddingStandIn::RequestStaticInterstitial(const std::string& aSlotId, OnSuccess aOnSuccess,
                                                     OnFailure aOnFailure)
{
    Record("RequestStaticInterstitial", {{"slotId", aSlotId}});
    Answer("RequestStaticInterstitial", aSlotId, std::move(aOnSuccess), std::move(aOnFailure));
}

void HeaderBiddingStandIn::RequestVideo(const std::string& aSlotId, int aWidth, int aHeight, OnSuccess aOnSuccess,
                                        OnFailure aOnFailure)
{
    Record("RequestVideo", {{"slotId", aSlotId}, {"width", std::to_string(aWidth)}, {"height", std::to_string(aHeight)}});
    Answer("RequestVideo", aSlotId, std::move(aOnSuccess), std::move(aOnFailure));
}

} // namespace platform
