/*
 * Holds back the ad SDK until consent is settled: calls go to a stub first, and InitApplovinMax
 * later swaps in the real service. Init picks the route, either the consent SDK's flow or the
 * default dialog, and the SDK's answers come back through OnConsentInfoUpdated and
 * OnConsentFormDismissed. The routes meet in InitApplovinMax, whose swap of _service also ends the
 * wait in Init. After that, the real service checks the time gaps from the ad configuration before
 * an ordinary interstitial and passes requests on to ApplovinMax.
 */
#include "publisher_kit/AdsService.h"

#include "KitEvents.h"
#include "publisher_kit/ApplovinMax.h"
#include "publisher_kit/Flintbox.h"
#include "publisher_kit/Tolvaren.h"

#include <platform/core/Time.h>
#include <platform/sdk/Sdk.h>

using platform::ConsentStatus;

// ---- stub ----

void AdsService::StubAdsService::ShowInterstitial(const std::string&, std::function<void(bool)> aOnComplete)
{
    // The stub has no ad to show, so it answers false at once and the caller can go on. The check
    // is needed because calling an empty std::function throws.
    if (aOnComplete)
        aOnComplete(false);
}

void AdsService::StubAdsService::ShowInterstitialForced(const std::string&, std::function<void(bool)> aOnComplete)
{
    if (aOnComplete)
        aOnComplete(false);
}

void AdsService::StubAdsService::ShowRewardedAd(const std::string&, std::function<void(bool)> aOnComplete)
{
    if (aOnComplete)
        aOnComplete(false);
}

// ---- real service ----

AdsService::ApplovinMaxAdsService::ApplovinMaxAdsService(bool aShowBanner, bool aConsentGranted,
                                                         std::shared_ptr<const IDataService> aData, Clock aClock)
    : _data(std::move(aData)), _clock(std::move(aClock))
{
    // Repeats a banner request that was made while the stub was still in place.
    if (aShowBanner)
        ApplovinMax::ShowBanner();
    ApplovinMax::SetUserConsentGranted(aConsentGranted);
}

// An injected clock must count seconds from app start, as the platform clock does, because
// CanShowInterstitial compares the value directly with skipAfterAppStart.
float AdsService::ApplovinMaxAdsService::Now() const
{
    return _clock ? _clock() : platform::Time::realtimeSinceStartup();
}

void AdsService::ApplovinMaxAdsService::SetUserConsentGranted(bool aValue)
{
    ApplovinMax::SetUserConsentGranted(aValue);
}

void AdsService::ApplovinMaxAdsService::ShowBanner() { ApplovinMax::ShowBanner(); }
void AdsService::ApplovinMaxAdsService::HideBanner() { ApplovinMax::HideBanner(); }
bool AdsService::ApplovinMaxAdsService::IsInterstitialReady() { return ApplovinMax::IsInterstitialReady(); }
bool AdsService::ApplovinMaxAdsService::IsRewardedAdReady() { return ApplovinMax::IsRewardedAdReady(); }

// Checks the time gaps first and ad readiness last. A gap ends exactly at its limit: with
// skipAfterAnyInterstitial at 30 and the last interstitial at 100, a call at 125 is refused (25 <
// 30), while one at 130 passes this check.
bool AdsService::ApplovinMaxAdsService::CanShowInterstitial()
{
    // Used when no data service was given; static, so the defaults are built once and the
    // reference below stays valid.
    static const AdConfig defaults;
    const AdConfig& config = _data ? _data->AdConfig() : defaults;
    const float t = Now();
    if (t < static_cast<float>(config.skipAfterAppStart))
        return false;
    if (t - _lastInterstitialPerformedAt < static_cast<float>(config.skipAfterAnyInterstitial))
        return false;
    if (t - _lastRewardedPerformedAt < static_cast<float>(config.skipAfterAnyRewarded))
        return false;
    return ApplovinMax::IsInterstitialReady();
}

void AdsService::ApplovinMaxAdsService::Show(const std::string& aInterstitialId, std::function<void(bool)> aOnComplete)
{
    // The lambda captures this, which may be gone when the ad ends. The weak token tells it
    // whether the service can still be touched; the caller's callback runs either way.
    std::weak_ptr<bool> alive = _alive;
    ApplovinMax::ShowInterstitial(aInterstitialId, [this, alive, callback = std::move(aOnComplete)] {
        // Recording comes before the callback, so a callback that asks for another ad finds this
        // one already recorded.
        if (!alive.expired())
            RecordInterstitialPerformed();
        if (callback)
            callback(true);
    });
}

void AdsService::ApplovinMaxAdsService::ShowInterstitial(const std::string& aInterstitialId,
                                                         std::function<void(bool)> aOnComplete)
{
    if (!CanShowInterstitial())
    {
        if (aOnComplete)
            aOnComplete(false);
        return;
    }
    Show(aInterstitialId, std::move(aOnComplete));
}

// Skips CanShowInterstitial, and with it both the time gaps and the readiness check. The completed
// ad is still recorded through Show.
void AdsService::ApplovinMaxAdsService::ShowInterstitialForced(const std::string& aInterstitialId,
                                                               std::function<void(bool)> aOnComplete)
{
    Show(aInterstitialId, std::move(aOnComplete));
}

void AdsService::ApplovinMaxAdsService::ShowRewardedAd(const std::string& aRewardedAdId,
                                                       std::function<void(bool)> aOnComplete)
{
    std::weak_ptr<bool> alive = _alive;
    ApplovinMax::ShowRewardedAd(aRewardedAdId, [this, alive, callback = std::move(aOnComplete)](bool aSuccess) {
        // A rewarded ad that did not succeed is not recorded; the caller still gets its false.
        if (aSuccess && !alive.expired())
            RecordRewardedPerformed();
        if (callback)
            callback(aSuccess);
    });
}

// ---- facade and consent flow ----

AdsService::AdsService(platform::Ref<platform::Component> aHost, platform::Ref<platform::GameObject> aKitObject,
                       std::shared_ptr<const IDataService> aDataService,
                       std::shared_ptr<IAnalyticsService> aAnalyticsService,
                       platform::Ref<platform::Component> aExtension)
    : _service(std::make_shared<StubAdsService>()), _host(aHost), _kitObject(aKitObject),
      _dataService(std::move(aDataService)), _analyticsService(std::move(aAnalyticsService)), _extension(aExtension),
      _self(std::make_shared<AdsService*>(this))
{
}

// Null while the stub is in place.
AdsService::ApplovinMaxAdsService* AdsService::RealService() const
{
    return dynamic_cast<ApplovinMaxAdsService*>(_service.get());
}

// Without an analytics service the event is not even built.
template <class T, class... Args> void AdsService::Track(Args&&... aArgs)
{
    if (_analyticsService)
        _analyticsService->TrackEvent(std::make_shared<const T>(std::forward<Args>(aArgs)...));
}

namespace
{
// An empty id and the ZeroIdfa constant both count as having no advertising id.
bool HasAdvertisingId(const std::string& aIdfa) { return !aIdfa.empty() && aIdfa != AdsService::ZeroIdfa; }

// A callback of the consent SDK that reaches the service only while it exists.
template <class F> auto Guarded(std::weak_ptr<AdsService*> aSelf, F aCall)
{
    return [aSelf = std::move(aSelf), aCall](const std::optional<platform::ConsentError>& aError) {
        if (auto self = aSelf.lock())
            aCall(**self, aError);
    };
}
} // namespace

platform::Routine AdsService::Init()
{
    platform::IConsentSdk& consent = platform::Sdk::Consent();
    // Must come before the request below, as its callbacks track events and replace _service.
    consent.SetInvokeCallbacksOnMainThread(true);

    static const CmpConfig defaults;
    const CmpConfig& cmp = _dataService ? _dataService->CmpConfig() : defaults;
    if (!cmp.enabled)
    {
        Flintbox::Log("CMP disabled");
        StartDefaultConsentDialog("configuration", true);
    }
    else
    {
        Flintbox::Log("CMP enabled");
        if (HasAdvertisingId(Tolvaren::deviceIDFA) || cmp.enabledForEmptyIdfa)
        {
            Track<ConsentInitEvent>("UMP");
            platform::ConsentRequestParameters parameters;
            parameters.tagForUnderAgeOfConsent = false;
            consent.RequestConsentInfoUpdate(
                parameters, Guarded(_self, [](AdsService& aSelf, const std::optional<platform::ConsentError>& aError) {
                    aSelf.OnConsentInfoUpdated(aError);
                }));
        }
        else
        {
            Flintbox::LogWarning("CMP disabled for an empty IDFA");
            StartDefaultConsentDialog("empty IDFA", false);
        }
    }
    // Polls until InitApplovinMax has replaced the stub, so whoever awaits this routine goes on
    // only once the real service exists. Any new consent route must therefore end in
    // InitApplovinMax, or this loop never finishes.
    while (IsStub())
        co_await platform::Wait::RealSeconds(0.1f);
}

void AdsService::OnConsentInfoUpdated(const std::optional<platform::ConsentError>& aError)
{
    if (aError)
    {
        // Code 3 with message "timeout" logs "CMP error [3/timeout]".
        Flintbox::LogError("CMP error [" + std::to_string(aError->errorCode) + "/" + aError->message + "]", nullptr);
        Track<ConsentErrorEvent>("generic", aError->errorCode);
        StartDefaultConsentDialog("form error", false);
        return;
    }
    const ConsentStatus status = platform::Sdk::Consent().Status();
    Flintbox::Log("CMP consent status : " + std::string(platform::ConsentStatusName(status)));
    Track<ConsentStatusEvent>(status);
    // Required leaves the decision to the form and Obtained starts ads with consent. The other
    // states go through the default dialog, where NotRequired passes true and Unknown, or a value
    // not listed here, passes false.
    switch (status)
    {
    case ConsentStatus::Required:
        platform::Sdk::Consent().LoadAndShowConsentFormIfRequired(
            Guarded(_self, [](AdsService& aSelf, const std::optional<platform::ConsentError>& aFormError) {
                aSelf.OnConsentFormDismissed(aFormError);
            }));
        break;
    case ConsentStatus::Obtained:
        InitApplovinMax(true);
        break;
    case ConsentStatus::NotRequired:
        StartDefaultConsentDialog("form status", true);
        break;
    case ConsentStatus::Unknown:
    default:
        StartDefaultConsentDialog("form status", false);
        break;
    }
}

// Ads start whatever the outcome, but consent is true only when there was no error and the status,
// read again after the form closed, is Obtained.
void AdsService::OnConsentFormDismissed(const std::optional<platform::ConsentError>& aError)
{
    bool granted = false;
    if (aError)
    {
        Flintbox::LogError("CMP form error [" + std::to_string(aError->errorCode) + "/" + aError->message + "]",
                           nullptr);
        Track<ConsentErrorEvent>("form", aError->errorCode);
    }
    else if (platform::Sdk::Consent().Status() == ConsentStatus::Obtained)
    {
        Flintbox::Log("CMP consent granted");
        Track<ConsentGrantedEvent>();
        granted = true;
    }
    else
    {
        // The form closed without the player's consent.
        Flintbox::Log("CMP consent not given");
    }
    InitApplovinMax(granted);
}

// aConsent is settled by the caller and handed on unchanged; the dialog's outcome does not alter
// it. With no extension to show the dialog or no host to run the routine, the dialog is skipped
// and ads start directly.
void AdsService::StartDefaultConsentDialog(std::string aReason, bool aConsent)
{
    auto* extension = dynamic_cast<Flintbox::IExtension*>(_extension.Get());
    platform::Component* host = _host.Get();
    if (extension == nullptr || host == nullptr)
    {
        InitApplovinMax(aConsent);
        return;
    }
    host->StartRoutine(DefaultConsentDialog(std::move(aReason), aConsent));
}

platform::Routine AdsService::DefaultConsentDialog(std::string aReason, bool aConsent)
{
    Flintbox::Log("CMP show default dialog : " + aReason);
    Track<ConsentInitEvent>("default");
    // Looked up again because the routine holds no pointer from its caller. If the extension is
    // gone, the dialog is skipped and start-up still completes.
    if (auto* extension = dynamic_cast<Flintbox::IExtension*>(_extension.Get()))
        co_await extension->ShowDefaultConsentDialog();
    InitApplovinMax(aConsent);
}

void AdsService::InitApplovinMax(bool aConsentGranted)
{
    // The swap happens once. A later call is reported and its consent value ignored.
    if (!IsStub())
    {
        Flintbox::LogError("ApplovinMax already initialized", nullptr);
        return;
    }
    if (Flintbox::IsMediationDebuggerEnabled())
    {
        // Subscribed before the ApplovinMax component is added, so the handler is in place before
        // that component can do anything.
        platform::Sdk::Mediation().OnSdkInitialized.Subscribe(
            _kitObject.Get(), [](const platform::MediationSdkConfiguration&) {
                platform::Sdk::Mediation().ShowMediationDebugger();
            });
    }
    if (platform::GameObject* kit = _kitObject.Get())
        kit->AddComponent<ApplovinMax>();
    else
        Flintbox::LogWarning("ApplovinMax has no kit object to live on; ads stay unloaded");

    // Read before _service is replaced, as the flag lives in the stub. The cast holds because the
    // IsStub() check above has already returned for any other service.
    const bool bannerShown = static_cast<StubAdsService&>(*_service).BannerShown;
    _consentPassedOn = aConsentGranted;
    // Runs even without a kit object, so Init can still finish.
    _service = std::make_shared<ApplovinMaxAdsService>(bannerShown, aConsentGranted, _dataService);
    Flintbox::Log("ApplovinMax initialized");
}
