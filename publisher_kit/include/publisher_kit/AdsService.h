// The kit's ads service: a facade over a replaceable inner service. A stub answers while the consent flow
// runs; the consent flow's end starts the mediation SDK (the ApplovinMax component on the kit object) and
// swaps in the real service, which adds the interstitial cooldown gate.
//
// Init() is the start-up routine the kit's start-up waits for; it ends once the real service is in.
//
// Consent passed to the mediation SDK: true only when the consent SDK reported consent obtained or not
// required (after the information update or the form), or when the configuration switched the consent
// flow off; a decline, any consent error, an unknown status and the empty-advertising-id path pass false.
//
// Gate (real service, times in seconds of real time since the app started, AdConfig from the remote
// configuration): an interstitial is refused before skipAfterAppStart, within skipAfterAnyInterstitial of
// the last dismissed interstitial, or within skipAfterAnyRewarded of the last rewarded ad that paid; else
// it shows when one is ready. Both last times start at 0. The forced show skips the gate.
//
// Main thread only; the routines run on the host component (the kit object's Flintbox).
#pragma once

#include "publisher_kit/KitServices.h"

#include <platform/core/Component.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/sdk/ConsentSdk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AdsService : public IAdsService
{
public:
    class StubAdsService : public IAdsService
    {
    public:
        bool BannerShown = false;

        void SetUserConsentGranted(bool) override {}
        void ShowBanner() override { BannerShown = true; }
        void HideBanner() override { BannerShown = false; }
        void ShowInterstitial(const std::string&, std::function<void(bool)> aOnComplete) override;
        bool IsInterstitialReady() override { return false; }
        void ShowInterstitialForced(const std::string&, std::function<void(bool)> aOnComplete) override;
        void ShowRewardedAd(const std::string&, std::function<void(bool)> aOnComplete) override;
        bool IsRewardedAdReady() override { return false; }
    };

    class ApplovinMaxAdsService : public IAdsService
    {
    public:
        // Seconds since the app started; the engine's real clock unless a test sets another.
        using Clock = std::function<float()>;

        ApplovinMaxAdsService(bool aShowBanner, bool aConsentGranted, std::shared_ptr<const IDataService> aData,
                              Clock aClock = {});

        void SetUserConsentGranted(bool aValue) override;
        void ShowBanner() override;
        void HideBanner() override;
        void ShowInterstitial(const std::string& aInterstitialId, std::function<void(bool)> aOnComplete) override;
        bool IsInterstitialReady() override;
        void ShowInterstitialForced(const std::string& aInterstitialId, std::function<void(bool)> aOnComplete) override;
        void ShowRewardedAd(const std::string& aRewardedAdId, std::function<void(bool)> aOnComplete) override;
        bool IsRewardedAdReady() override;

        bool CanShowInterstitial();
        void RecordInterstitialPerformed() { _lastInterstitialPerformedAt = Now(); }
        void RecordRewardedPerformed() { _lastRewardedPerformedAt = Now(); }
        float LastInterstitialPerformedAt() const { return _lastInterstitialPerformedAt; }
        float LastRewardedPerformedAt() const { return _lastRewardedPerformedAt; }

    private:
        float Now() const;
        void Show(const std::string& aInterstitialId, std::function<void(bool)> aOnComplete);

        float _lastInterstitialPerformedAt = 0.0f;
        float _lastRewardedPerformedAt = 0.0f;
        std::shared_ptr<const IDataService> _data;
        Clock _clock;
        // Shared with the dismiss callbacks, which may outlive this object.
        std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    };

    AdsService(platform::Ref<platform::Component> aHost, platform::Ref<platform::GameObject> aKitObject,
               std::shared_ptr<const IDataService> aDataService, std::shared_ptr<IAnalyticsService> aAnalyticsService,
               platform::Ref<platform::Component> aExtension);

    // The start-up routine: consent flow, mediation SDK, swap. Run it on the host and wait for it.
    platform::Routine Init();

    void SetUserConsentGranted(bool aValue) override { _service->SetUserConsentGranted(aValue); }
    void ShowBanner() override { _service->ShowBanner(); }
    void HideBanner() override { _service->HideBanner(); }
    void ShowInterstitial(const std::string& aInterstitialId, std::function<void(bool)> aOnComplete) override
    {
        _service->ShowInterstitial(aInterstitialId, std::move(aOnComplete));
    }
    bool IsInterstitialReady() override { return _service->IsInterstitialReady(); }
    void ShowInterstitialForced(const std::string& aInterstitialId, std::function<void(bool)> aOnComplete) override
    {
        _service->ShowInterstitialForced(aInterstitialId, std::move(aOnComplete));
    }
    void ShowRewardedAd(const std::string& aRewardedAdId, std::function<void(bool)> aOnComplete) override
    {
        _service->ShowRewardedAd(aRewardedAdId, std::move(aOnComplete));
    }
    bool IsRewardedAdReady() override { return _service->IsRewardedAdReady(); }

    // The real service once swapped in, else null.
    ApplovinMaxAdsService* RealService() const;
    bool IsStub() const { return RealService() == nullptr; }
    // The consent value the mediation SDK was given at the swap; empty before it.
    std::optional<bool> ConsentPassedOn() const { return _consentPassedOn; }

    // The advertising id that means "none": 36 characters of zeros in the 8-4-4-4-12 pattern.
    static constexpr const char* ZeroIdfa = "00000000-0000-0000-0000-000000000000";

    // An empty start step for a further ad network; nothing calls it.
    void InitOtherNetwork() {}

private:
    void OnConsentInfoUpdated(const std::optional<platform::ConsentError>& aError);
    void OnConsentFormDismissed(const std::optional<platform::ConsentError>& aError);
    platform::Routine DefaultConsentDialog(std::string aReason, bool aConsent);
    void StartDefaultConsentDialog(std::string aReason, bool aConsent);
    void InitApplovinMax(bool aConsentGranted);

    template <class T, class... Args> void Track(Args&&... aArgs);

    std::shared_ptr<IAdsService> _service;
    platform::Ref<platform::Component> _host;
    platform::Ref<platform::GameObject> _kitObject;
    std::shared_ptr<const IDataService> _dataService;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    platform::Ref<platform::Component> _extension;
    std::optional<bool> _consentPassedOn;
    // Shared with the consent SDK's callbacks, which may come after this service is gone.
    std::shared_ptr<AdsService*> _self;
};
