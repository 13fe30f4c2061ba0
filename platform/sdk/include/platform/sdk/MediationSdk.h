#pragma once

// The ad mediation SDK: one banner, one interstitial and one rewarded ad unit (MRec events exist but no
// MRec unit is used), consent, start-up with an initialised notification, and per-unit notifications.
//
// Callback order for one shown interstitial: OnInterstitialDisplayed, OnInterstitialRevenuePaid, then
// OnInterstitialHidden (or only OnInterstitialDisplayFailed). For a rewarded ad: OnRewardedDisplayed,
// OnRewardedRevenuePaid, OnRewardedReceivedReward (only when the reward was earned), OnRewardedHidden (or
// only OnRewardedDisplayFailed). Every notification arrives on the main thread on a later frame, never
// inside the call. Handlers may call the SDK again (a reload from a hidden handler is the usual case).

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/sdk/SdkStandIn.h"

#include <map>
#include <string>

namespace platform
{

struct MediationWaterfallInfo
{
    std::string name;
    std::string testName;
    long long latencyMillis = 0;
    int networkResponsesCount = 0;
};

struct MediationAdInfo
{
    std::string adUnitIdentifier;
    std::string adFormat; // "BANNER", "INTER", "REWARDED", "MREC"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0.0; // USD; negative when unknown
    std::string revenuePrecision;
    MediationWaterfallInfo waterfallInfo;
};

struct MediationErrorInfo
{
    int code = 0;
    std::string message;
    int mediatedNetworkErrorCode = 0;
    std::string mediatedNetworkErrorMessage;
    MediationWaterfallInfo waterfallInfo;
};

struct MediationReward
{
    std::string label;
    int amount = 0;
};

struct MediationSdkConfiguration
{
    bool isSuccessfullyInitialized = false;
    std::string countryCode; // e.g. "US"
};

enum class BannerPosition
{
    TopCenter,
    BottomCenter,
};

class IMediationSdk
{
public:
    virtual ~IMediationSdk() = default;

    // aKey is a secret; it is never logged.
    virtual void SetSdkKey(const std::string& aKey) = 0;
    virtual void SetHasUserConsent(bool aConsent) = 0; // takes effect at once
    virtual bool HasUserConsent() const = 0;
    // Starts the SDK; OnSdkInitialized follows on a later frame.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsTablet() const = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void CreateBanner(const std::string& aAdUnitId, BannerPosition aPosition) = 0;
    virtual void SetBannerBackgroundColor(const std::string& aAdUnitId, const Color& aColor) = 0;
    virtual void ShowBanner(const std::string& aAdUnitId) = 0;
    virtual void HideBanner(const std::string& aAdUnitId) = 0;
    virtual void SetBannerLocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey,
                                              const std::string& aValue) = 0;

    virtual void LoadInterstitial(const std::string& aAdUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& aAdUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& aAdUnitId, const std::string& aPlacement) = 0;
    virtual void SetInterstitialLocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey,
                                                    const std::string& aValue) = 0;

    virtual void LoadRewardedAd(const std::string& aAdUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& aAdUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& aAdUnitId, const std::string& aPlacement) = 0;
    virtual void SetRewardedAdLocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey,
                                                  const std::string& aValue) = 0;

    Event<const MediationSdkConfiguration&> OnSdkInitialized;

    Event<const std::string&, const MediationAdInfo&> OnBannerLoaded;
    Event<const std::string&, const MediationErrorInfo&> OnBannerLoadFailed;
    Event<const std::string&, const MediationAdInfo&> OnBannerRevenuePaid;

    Event<const std::string&, const MediationAdInfo&> OnInterstitialLoaded;
    Event<const std::string&, const MediationErrorInfo&> OnInterstitialLoadFailed;
    Event<const std::string&, const MediationAdInfo&> OnInterstitialDisplayed;
    Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> OnInterstitialDisplayFailed;
    Event<const std::string&, const MediationAdInfo&> OnInterstitialHidden;
    Event<const std::string&, const MediationAdInfo&> OnInterstitialRevenuePaid;

    Event<const std::string&, const MediationAdInfo&> OnRewardedLoaded;
    Event<const std::string&, const MediationErrorInfo&> OnRewardedLoadFailed;
    Event<const std::string&, const MediationAdInfo&> OnRewardedDisplayed;
    Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> OnRewardedDisplayFailed;
    Event<const std::string&, const MediationAdInfo&> OnRewardedHidden;
    Event<const std::string&, const MediationReward&, const MediationAdInfo&> OnRewardedReceivedReward;
    Event<const std::string&, const MediationAdInfo&> OnRewardedRevenuePaid;

    Event<const std::string&, const MediationAdInfo&> OnMRecLoaded;
    Event<const std::string&, const MediationErrorInfo&> OnMRecLoadFailed;
    Event<const std::string&, const MediationAdInfo&> OnMRecRevenuePaid;
};

// Desktop stand-in. Operations scripted by name:
//   "InitializeSdk"    success: initialised with countryCode(); failure: not initialised
//   "LoadBanner"       (CreateBanner)  success: OnBannerLoaded; failure: OnBannerLoadFailed (code -5001)
//   "LoadInterstitial" success: the unit becomes ready + OnInterstitialLoaded; failure: OnInterstitialLoadFailed
//   "LoadRewardedAd"   the same for the rewarded unit
//   "ShowInterstitial" success: displayed, revenue, hidden (the ad is used up); failure: display failed
//   "ShowRewardedAd"   success: displayed, revenue, reward, hidden; failure: display failed
//   "Reward"           (taken when a rewarded ad shows) success: the reward is earned; failure: the player
//                      closed the ad early (no reward notification)
// Showing a unit that is not ready answers OnXxxDisplayFailed (code -23) on the next frame. Revenue per
// impression is revenue() (0.01 by default).
class MediationStandIn : public IMediationSdk, public SdkStandIn
{
public:
    MediationStandIn();
    ~MediationStandIn() override;

    void SetSdkKey(const std::string& aKey) override;
    void SetHasUserConsent(bool aConsent) override;
    bool HasUserConsent() const override { return _consent; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    bool IsTablet() const override { return _tablet; }
    void ShowMediationDebugger() override;

    void CreateBanner(const std::string& aAdUnitId, BannerPosition aPosition) override;
    void SetBannerBackgroundColor(const std::string& aAdUnitId, const Color& aColor) override;
    void ShowBanner(const std::string& aAdUnitId) override;
    void HideBanner(const std::string& aAdUnitId) override;
    void SetBannerLocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey,
                                      const std::string& aValue) override;

    void LoadInterstitial(const std::string& aAdUnitId) override;
    bool IsInterstitialReady(const std::string& aAdUnitId) const override;
    void ShowInterstitial(const std::string& aAdUnitId, const std::string& aPlacement) override;
    void SetInterstitialLocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey,
                                            const std::string& aValue) override;

    void LoadRewardedAd(const std::string& aAdUnitId) override;
    bool IsRewardedAdReady(const std::string& aAdUnitId) const override;
    void ShowRewardedAd(const std::string& aAdUnitId, const std::string& aPlacement) override;
    void SetRewardedAdLocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey,
                                          const std::string& aValue) override;

    // Test controls and state.
    void SetTablet(bool aTablet) { _tablet = aTablet; }
    void SetCountryCode(std::string aCode) { _countryCode = std::move(aCode); }
    const std::string& countryCode() const { return _countryCode; }
    void SetRevenue(double aRevenue) { _revenue = aRevenue; }
    double revenue() const { return _revenue; }
    void SetReward(MediationReward aReward) { _reward = std::move(aReward); }
    bool HasSdkKey() const { return !_sdkKey.empty(); }
    bool IsBannerVisible(const std::string& aAdUnitId) const;
    // Local extra parameters set on a unit (any format), by key.
    std::string LocalExtraParameter(const std::string& aAdUnitId, const std::string& aKey) const;
    // Raises a revenue notification for an MRec unit on the next frame (no MRec unit is ever loaded).
    void SimulateMRecRevenue(const std::string& aAdUnitId, double aRevenue);

private:
    MediationAdInfo MakeInfo(const std::string& aAdUnitId, const std::string& aFormat,
                             const std::string& aPlacement) const;

    std::string _sdkKey;
    bool _consent = false;
    bool _initialized = false;
    bool _tablet = false;
    std::string _countryCode = "US";
    double _revenue = 0.01;
    MediationReward _reward{"coins", 1};
    std::map<std::string, bool> _ready;         // by unit id
    std::map<std::string, bool> _bannerVisible; // by unit id
    std::map<std::string, std::map<std::string, std::string>> _extras;
};

} // namespace platform
