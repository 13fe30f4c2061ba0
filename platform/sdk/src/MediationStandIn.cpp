/*
 * Imitates an ad mediation service with banners, interstitials, rewarded ads and MREC revenue. A
 * request is recorded, takes a scripted result, and raises its events from a callback given to
 * Answer or AnswerNextFrame. Fullscreen ads follow a load, show, load cycle: a successful load
 * marks the ad unit ready and a show uses that up. Interstitial and rewarded units share one
 * readiness map, and all three ad kinds share one map of extra parameters, both keyed by ad unit
 * id.
 */
#include "platform/sdk/MediationSdk.h"

#include <cstdio>

namespace platform
{
namespace
{

std::string Text(double aValue)
{
    char text[32];
    // Six significant digits are kept, so 0.0123456789 becomes "0.0123457".
    std::snprintf(text, sizeof text, "%.6g", aValue);
    return text;
}

std::string Text(const Color& aColor)
{
    char text[64];
    // Gives red, green, blue and alpha separated by spaces, with three significant digits each; a
    // half-transparent red is "1 0 0 0.5".
    std::snprintf(text, sizeof text, "%.3g %.3g %.3g %.3g", aColor.r, aColor.g, aColor.b, aColor.a);
    return text;
}

// What a failed interstitial or rewarded load reports.
MediationErrorInfo FullscreenNoFill()
{
    MediationErrorInfo error;
    error.code = 204;
    error.message = "no fill";
    error.waterfallInfo = {"default", "control", 300, 3};
    return error;
}

// What a failed interstitial or rewarded show reports: nothing was loaded, or the ad did not display.
MediationErrorInfo FullscreenDisplayFailure(bool aWasReady)
{
    MediationErrorInfo error;
    // The code tells the two causes apart: -4205 when a loaded ad failed to display, -23 when the
    // show was asked for without a loaded ad.
    error.code = aWasReady ? -4205 : -23;
    error.message = aWasReady ? "ad display failed" : "ad not ready";
    return error;
}

} // namespace

MediationStandIn::MediationStandIn() : SdkStandIn("mediation") {}

MediationStandIn::~MediationStandIn() = default;

// Builds the description that accompanies ad events. The network placement is derived from the
// unit, so "abc" gives "abc-placement", while the caller's own placement is passed through and is
// empty for loads. Revenue is read from _revenue when this runs, which is inside the answer
// callback, so a change made before the answer still takes effect.
MediationAdInfo MediationStandIn::MakeInfo(const std::string& aAdUnitId, const std::string& aFormat,
                                           const std::string& aPlacement) const
{
    MediationAdInfo info;
    info.adUnitIdentifier = aAdUnitId;
    info.adFormat = aFormat;
    info.networkName = "Desktop Stand-in";
    info.networkPlacement = aAdUnitId + "-placement";
    info.placement = aPlacement;
    info.creativeIdentifier = "creative-1";
    info.revenue = _revenue;
    info.revenuePrecision = "exact";
    info.waterfallInfo = {"default", "control", 120, 1};
    return info;
}

void MediationStandIn::SetSdkKey(const std::string& aKey)
{
    _sdkKey = aKey;
    // The member holds the full key; only the redacted form goes into the record.
    Record("SetSdkKey", {{"key", RedactSecret(aKey)}});
}

void MediationStandIn::SetHasUserConsent(bool aConsent)
{
    _consent = aConsent;
    Record("SetHasUserConsent", {{"consent", aConsent ? "true" : "false"}});
}

void MediationStandIn::InitializeSdk()
{
    Record("InitializeSdk");
    const SdkScript script = NextScript("InitializeSdk");
    Answer(script,
           [this, success = script.success]
           {
               // Set before the event so that handlers see the final state. The event is raised
               // for failure too, with an empty country code, so listeners must check
               // isSuccessfullyInitialized.
               _initialized = success;
               MediationSdkConfiguration configuration;
               configuration.isSuccessfullyInitialized = success;
               configuration.countryCode = success ? _countryCode : std::string();
               OnSdkInitialized.Raise(configuration);
           });
}

void MediationStandIn::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

void MediationStandIn::CreateBanner(const std::string& aAdUnitId, BannerPosition aPosition)
{
    Record("CreateBanner",
           {{"adUnitId", aAdUnitId}, {"position", aPosition == BannerPosition::TopCenter ? "TopCenter" : "BottomCenter"}});
    // emplace leaves an existing entry alone, so creating a banner again does not hide one that is
    // already showing.
    _bannerVisible.emplace(aAdUnitId, false);
    // Creating a banner also loads it, so the scripted result is looked up under "LoadBanner"
    // although the call is recorded as "CreateBanner".
    const SdkScript script = NextScript("LoadBanner");
    Answer(script,
           [this, aAdUnitId, success = script.success]
           {
               if (success)
               {
                   OnBannerLoaded.Raise(aAdUnitId, MakeInfo(aAdUnitId, "BANNER", ""));
               }
               else
               {
                   MediationErrorInfo error;
                   error.code = -5001;
                   error.message = "no fill";
                   OnBannerLoadFailed.Raise(aAdUnitId, error);
               }
           });
}

void MediationStandIn::SetBannerBackgroundColor(const std::string& aAdUnitId, const Color& aColor)
{
    Record("SetBannerBackgroundColor", {{"adUnitId", aAdUnitId}, {"color", Text(aColor)}});
}

void MediationStandIn::ShowBanner(const std::string& aAdUnitId)
{
    Record("ShowBanner", {{"adUnitId", aAdUnitId}});
    // Visibility is separate from loading: this works before the load has answered, and a failed
    // load does not change it.
    _bannerVisible[aAdUnitId] = true;
}

void MediationStandIn::HideBanner(const std::string& aAdUnitId)
{
    Record("HideBanner", {{"adUnitId", aAdUnitId}});
    _bannerVisible[aAdUnitId] = false;
}

void MediationStandIn::SetBannerLocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey,
                                                    const std::string& aValue)
{
    Record("SetBannerLocalExtraParameter", {{"adUnitId", aAdUnitId}, {"key", aKey}, {"value", aValue}});
    _extras[aAdUnitId][aKey] = aValue;
}

void MediationStandIn::LoadInterstitial(const std::string& aAdUnitId)
{
    Record("LoadInterstitial", {{"adUnitId", aAdUnitId}});
    const SdkScript script = NextScript("LoadInterstitial");
    Answer(script,
           [this, aAdUnitId, success = script.success]
           {
               if (success)
               {
                   // Marked ready before the event, so a handler may show the ad straight away. A
                   // failed load does not clear the flag, so an ad loaded earlier for this unit
                   // stays available.
                   _ready[aAdUnitId] = true;
                   OnInterstitialLoaded.Raise(aAdUnitId, MakeInfo(aAdUnitId, "INTER", ""));
               }
               else
               {
                   OnInterstitialLoadFailed.Raise(aAdUnitId, FullscreenNoFill());
               }
           });
}

bool MediationStandIn::IsInterstitialReady(const std::string& aAdUnitId) const
{
    auto it = _ready.find(aAdUnitId);
    return it != _ready.end() && it->second;
}

void MediationStandIn::ShowInterstitial(const std::string& aAdUnitId, const std::string& aPlacement)
{
    Record("ShowInterstitial", {{"adUnitId", aAdUnitId}, {"placement", aPlacement}});
    // Read before the flag is cleared below, because the callback needs it to choose the error
    // code.
    const bool ready = IsInterstitialReady(aAdUnitId);
    // A show without a loaded ad fails without taking a scripted result, which leaves the next
    // "ShowInterstitial" entry for a show that can use it.
    const SdkScript script = ready ? NextScript("ShowInterstitial") : SdkScript::Now(false);
    // Cleared during the call, not in the callback, so a second show made before the first is
    // answered is reported as not ready.
    _ready[aAdUnitId] = false; // shown or failed, the loaded ad is used up
    Answer(script,
           [this, aAdUnitId, aPlacement, ready, success = script.success]
           {
               const MediationAdInfo info = MakeInfo(aAdUnitId, "INTER", aPlacement);
               if (!success)
               {
                   OnInterstitialDisplayFailed.Raise(aAdUnitId, FullscreenDisplayFailure(ready), info);
                   return;
               }
               // Listeners get a fixed order: displayed, revenue paid, hidden. A failed show
               // raises only the display failure, with no hidden event to follow.
               OnInterstitialDisplayed.Raise(aAdUnitId, info);
               OnInterstitialRevenuePaid.Raise(aAdUnitId, info);
               OnInterstitialHidden.Raise(aAdUnitId, info);
           });
}

void MediationStandIn::SetInterstitialLocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey,
                                                          const std::string& aValue)
{
    Record("SetInterstitialLocalExtraParameter", {{"adUnitId", aAdUnitId}, {"key", aKey}, {"value", aValue}});
    _extras[aAdUnitId][aKey] = aValue;
}

void MediationStandIn::LoadRewardedAd(const std::string& aAdUnitId)
{
    Record("LoadRewardedAd", {{"adUnitId", aAdUnitId}});
    const SdkScript script = NextScript("LoadRewardedAd");
    Answer(script,
           [this, aAdUnitId, success = script.success]
           {
               if (success)
               {
                   _ready[aAdUnitId] = true;
                   OnRewardedLoaded.Raise(aAdUnitId, MakeInfo(aAdUnitId, "REWARDED", ""));
               }
               else
               {
                   OnRewardedLoadFailed.Raise(aAdUnitId, FullscreenNoFill());
               }
           });
}

// Readiness is stored per ad unit id, not per format, so the same lookup serves both kinds. An id
// used for both an interstitial and a rewarded ad would share one flag.
bool MediationStandIn::IsRewardedAdReady(const std::string& aAdUnitId) const { return IsInterstitialReady(aAdUnitId); }

void MediationStandIn::ShowRewardedAd(const std::string& aAdUnitId, const std::string& aPlacement)
{
    Record("ShowRewardedAd", {{"adUnitId", aAdUnitId}, {"placement", aPlacement}});
    const bool ready = IsRewardedAdReady(aAdUnitId);
    const SdkScript script = ready ? NextScript("ShowRewardedAd") : SdkScript::Now(false);
    // The "Reward" result is taken only when the ad is ready and the show succeeds, since && stops
    // early. Scripting "Reward" to fail therefore plays an ad that closes without a reward, and
    // failed shows do not use up reward entries.
    const bool earned = ready && script.success && NextScript("Reward").success;
    _ready[aAdUnitId] = false;
    Answer(script,
           [this, aAdUnitId, aPlacement, ready, earned, success = script.success]
           {
               const MediationAdInfo info = MakeInfo(aAdUnitId, "REWARDED", aPlacement);
               if (!success)
               {
                   OnRewardedDisplayFailed.Raise(aAdUnitId, FullscreenDisplayFailure(ready), info);
                   return;
               }
               OnRewardedDisplayed.Raise(aAdUnitId, info);
               OnRewardedRevenuePaid.Raise(aAdUnitId, info);
               // The reward comes after the revenue event and before the hidden event, so a
               // listener can settle it by the time the ad closes. Without a reward, the hidden
               // event is still raised.
               if (earned)
               {
                   OnRewardedReceivedReward.Raise(aAdUnitId, _reward, info);
               }
               OnRewardedHidden.Raise(aAdUnitId, info);
           });
}

void MediationStandIn::SetRewardedAdLocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey,
                                                        const std::string& aValue)
{
    Record("SetRewardedAdLocalExtraParameter", {{"adUnitId", aAdUnitId}, {"key", aKey}, {"value", aValue}});
    _extras[aAdUnitId][aKey] = aValue;
}

bool MediationStandIn::IsBannerVisible(const std::string& aAdUnitId) const
{
    auto it = _bannerVisible.find(aAdUnitId);
    return it != _bannerVisible.end() && it->second;
}

std::string MediationStandIn::LocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey) const
{
    auto unit = _extras.find(aAdUnitId);
    // An unknown unit and an unknown key both give an empty string, so a caller cannot tell them
    // from a value stored as empty.
    if (unit == _extras.end())
    {
        return {};
    }
    auto it = unit->second.find(aKey);
    return it == unit->second.end() ? std::string() : it->second;
}

void MediationStandIn::SimulateMRecRevenue(const std::string& aAdUnitId, double aRevenue)
{
    Record("SimulateMRecRevenue", {{"adUnitId", aAdUnitId}, {"revenue", Text(aRevenue)}});
    AnswerNextFrame(
        [this, aAdUnitId, aRevenue]
        {
            MediationAdInfo info = MakeInfo(aAdUnitId, "MREC", "");
            // Replaces the general _revenue that MakeInfo filled in, so this event carries the
            // caller's amount and _revenue stays unchanged.
            info.revenue = aRevenue;
            OnMRecRevenuePaid.Raise(aAdUnitId, info);
        });
}

} // namespace platform
