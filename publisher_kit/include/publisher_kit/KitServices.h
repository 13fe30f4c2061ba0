// The kit's service interfaces, as Flintbox hands them out.
#pragma once

#include "publisher_kit/FlintboxConfig.h"
#include "publisher_kit/analytics/AnalyticsBus.h"
#include "publisher_kit/analytics/FlintboxExceptionEvent.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform
{
class Component;
}

// The one door to the remote configuration and the session values kept in the preference store.
class IDataService
{
public:
    virtual ~IDataService() = default;
    virtual const std::string& InitialConfigVersion() const = 0;
    virtual const std::string& CurrentConfigVersion() const = 0;
    virtual int32_t SessionSerialNumber() const = 0;
    virtual bool IsFirstGameStart() const = 0;
    virtual const ::AdConfig& AdConfig() const = 0;
    virtual const FlintboxConfig& GameConfig() const = 0;
    virtual const std::vector<CpaEvent>& CpaEvents() const = 0;
    virtual const ::SessionTracking& SessionTracking() const = 0;
    virtual const ::AnrWatchdogConfig& AnrWatchdogConfig() const = 0;
    virtual const ::CmpConfig& CmpConfig() const = 0;
};

enum class CampaignType : int
{
    CPI_CPM = 0,
    AD_ROAS = 1,
    IAP = 2,
    BLENDED = 3,
    CPA_CPE = 4,
    Unknown = 5,
    Organic = 6,
};
const char* ToString(CampaignType aType);

class IUAService
{
public:
    virtual ~IUAService() = default;
    virtual CampaignType GetCampaignType() = 0;
};

class IAppStoreService
{
public:
    virtual ~IAppStoreService() = default;
    // Runs the store's in-app review flow as a routine on aHost; reports nothing.
    virtual void ShowRateUsDialog(platform::Component& aHost) = 0;
};

// Ads: every interstitial or rewarded request ends in exactly one call of its completion callback, on
// the main thread, never inside a call that is still on the caller's stack unless the request is refused
// at once. Placement texts are passed through to the mediation SDK.
class IAdsService
{
public:
    virtual ~IAdsService() = default;
    virtual void SetUserConsentGranted(bool aValue) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Behind the interstitial cooldowns; true when an ad was shown and dismissed (or the slot is off).
    virtual void ShowInterstitial(const std::string& aInterstitialId, std::function<void(bool)> aOnComplete) = 0;
    virtual bool IsInterstitialReady() = 0;
    // The same without the cooldowns.
    virtual void ShowInterstitialForced(const std::string& aInterstitialId, std::function<void(bool)> aOnComplete) = 0;
    // True only when the reward was granted.
    virtual void ShowRewardedAd(const std::string& aRewardedAdId, std::function<void(bool)> aOnComplete) = 0;
    virtual bool IsRewardedAdReady() = 0;
};
