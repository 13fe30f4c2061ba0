// The mediation ad slots: one banner, one interstitial and one rewarded unit over the mediation SDK, with
// optional header-bidding pre-bids before each load.
//
// Life: the ads service adds the component to the kit object once the consent flow is over. Its first
// frame (Start) starts the header-bidding SDK (when its key is set) and the mediation SDK; once that SDK
// reports itself initialised and the kit is ready, the slots are created and loaded. A failed load is
// retried after 2^min(6, n) seconds of game time (2, 4, 8, 16, 32, then 64 s), so retries stand still
// while the time scale is 0; a successful load resets n.
//
// Show contract (ShowInterstitial / ShowRewardedAd): the callback is called exactly once per call:
// - at once when the slot is switched off, when no ad is ready, or when an ad of the same slot is still
//   on screen (interstitial: dismissed; rewarded: false); the first caller's callback is kept;
// - otherwise on the hidden or display-failed notification of the ad that was shown; a rewarded ad
//   answers true only when its own reward notification came before it closed.
// Every notification and callback runs on the main thread, never inside the show call when an ad shows.
//
// Analytics go through Flintbox::Analytics(); the slots start only once the kit is ready, so every
// tracked event passes the getter.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Ref.h>
#include <platform/sdk/MediationSdk.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ApplovinMax : public platform::Component
{
public:
    static constexpr int AmazonVideoWidth = 320;
    static constexpr int AmazonVideoHeight = 480;
    static constexpr const char* AmazonAdResponseKey = "amazon_ad_response";
    static constexpr const char* AmazonAdErrorKey = "amazon_ad_error";
    // Upper bound of the retry exponent: 2^6 = 64 s.
    static constexpr int MaxRetryExponent = 6;

    // ---- called by the ads service ----
    static void SetUserConsentGranted(bool aValue);
    // No effect before the component's first frame.
    static void ShowBanner();
    static void HideBanner();
    static bool IsBannerShown();
    static bool IsInterstitialReady();
    static void ShowInterstitial(const std::string& aPlacementId, std::function<void()> aOnDismissCallback);
    static bool IsRewardedAdReady();
    static void ShowRewardedAd(const std::string& aPlacementId, std::function<void(bool)> aOnCloseCallback);

    // The running component, null before its first frame and once it is destroyed.
    static ApplovinMax* Instance() { return _instance.Get(); }
    // Seconds of game time before the next load after aFailures failures in a row.
    static float RetryDelaySeconds(int aFailures);

    // Read at each use from the settings and the remote configuration.
    static std::string SDKKey();
    static std::string ADUnitBanner();
    static std::string ADUnitInterstitial();
    static std::string ADUnitRewarded();
    static bool BannerEnabled();
    static bool InterEnabled();
    static bool RewardEnabled();
    static bool IsAmazonEnabled();

    int InterstitialRetryCount() const { return _interstitialRetryCount; }
    int RewardedRetryCount() const { return _rewardedRetryCount; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadInterstitial();
    void LoadRewardedAd();

private:
    static void CreateMaxBannerAd();
    void InitializeAmazon();
    void OnMaxSdkInit(const platform::MediationSdkConfiguration& aConfiguration);
    platform::Routine InitializeSlots();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    using SetExtra = void (platform::IMediationSdk::*)(const std::string&, const std::string&, const std::string&);
    void PreBidThenLoad(const std::string& aKind, bool aVideo, const std::string& aSlot, SetExtra aSetExtra,
                        std::string (*aUnit)(), void (ApplovinMax::*aLoad)(), const char* aRequestFailure);

    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed();
    void OnInterstitialHidden();
    void OnInterstitialDisplayFailed();
    void OnRewardedLoaded();
    void OnRewardedLoadFailed();
    void OnRewardedHidden();
    void OnRewardedDisplayFailed();
    void OnRewardedReceivedReward(const std::string& aAdUnitId, const platform::MediationReward& aReward,
                                  const platform::MediationAdInfo& aAdInfo);

    static inline platform::Ref<ApplovinMax> _instance;

    bool _bannerShown = false;
    std::string _lastInterstitialPlacementId;
    int32_t _interstitialRetryCount = 0;
    std::function<void()> _interstitialInvalidationCallback;
    std::string _lastRewardedPlacementId;
    int32_t _rewardedRetryCount = 0;
    std::function<void(bool)> _rewardedInvalidationCallback;
    std::optional<platform::MediationReward> _reward;
    bool _duplicate = false;
};

// Reports the mediation SDK's load results and ad revenue of the four formats as analytics events.
class ApplovinMaxCallbackListener
{
public:
    // Subscriptions are bound to aOwner and end with it.
    static void Init(const platform::Object* aOwner);
};
