// The analytics events the ads and start-up code track.
#pragma once

#include "publisher_kit/KitServices.h"

#include <platform/sdk/ConsentSdk.h>
#include <platform/sdk/MediationSdk.h>

#include <string>

enum class AdType : int32_t
{
    Banner = 1,
    Interstitial = 2,
    Rewarded = 3,
    MRec = 4,
};

struct FirstGameStartEvent : IAnalyticsEvent
{
};
struct GameStartEvent : IAnalyticsEvent
{
    explicit GameStartEvent(int32_t aSessionId) : SessionId(aSessionId) {}
    int32_t SessionId;
};
struct AdRequestEvent : IAnalyticsEvent
{
    AdRequestEvent(AdType aType, std::string aPlacement) : AdvertisementType(aType), PlacementId(std::move(aPlacement)) {}
    AdType AdvertisementType;
    std::string PlacementId;
};
struct AdStartEvent : AdRequestEvent
{
    using AdRequestEvent::AdRequestEvent;
};
struct AdNoFillEvent : AdRequestEvent
{
    using AdRequestEvent::AdRequestEvent;
};
struct AdShownEvent : IAnalyticsEvent
{
    AdShownEvent(AdType aType, std::string aPlacement, bool aSuccess)
        : AdvertisementType(aType), PlacementId(std::move(aPlacement)), Success(aSuccess)
    {
    }
    AdType AdvertisementType;
    std::string PlacementId;
    bool Success;
};
struct AdRewardReceivedEvent : IAnalyticsEvent
{
    AdRewardReceivedEvent(AdType aType, std::string aPlacement, std::string aUnit, platform::MediationAdInfo aInfo)
        : AdvertisementType(aType), PlacementId(std::move(aPlacement)), AdUnitId(std::move(aUnit)),
          MaxSdkAdInfo(std::move(aInfo))
    {
    }
    AdType AdvertisementType;
    std::string PlacementId;
    std::string AdUnitId;
    platform::MediationAdInfo MaxSdkAdInfo;
};
struct AdLoadedEvent : IAnalyticsEvent
{
    AdLoadedEvent(AdType aType, std::string aUnit, platform::MediationAdInfo aInfo)
        : AdvertisementType(aType), AdUnitId(std::move(aUnit)), MaxSdkAdInfo(std::move(aInfo))
    {
    }
    AdType AdvertisementType;
    std::string AdUnitId;
    platform::MediationAdInfo MaxSdkAdInfo;
};
struct AdRevenuePaidEvent : AdLoadedEvent
{
    using AdLoadedEvent::AdLoadedEvent;
};
struct AdLoadFailedEvent : IAnalyticsEvent
{
    AdLoadFailedEvent(AdType aType, std::string aUnit, platform::MediationErrorInfo aInfo)
        : AdvertisementType(aType), AdUnitId(std::move(aUnit)), MaxSdkErrorInfo(std::move(aInfo))
    {
    }
    AdType AdvertisementType;
    std::string AdUnitId;
    platform::MediationErrorInfo MaxSdkErrorInfo;
};
struct ConsentInitEvent : IAnalyticsEvent
{
    explicit ConsentInitEvent(std::string aType) : ConsentType(std::move(aType)) {}
    std::string ConsentType;
};
struct ConsentStatusEvent : IAnalyticsEvent
{
    explicit ConsentStatusEvent(platform::ConsentStatus aStatus) : Status(aStatus) {}
    platform::ConsentStatus Status;
};
struct ConsentErrorEvent : IAnalyticsEvent
{
    ConsentErrorEvent(std::string aType, int32_t aCode) : Type(std::move(aType)), ErrorCode(aCode) {}
    std::string Type;
    int32_t ErrorCode;
};
struct ConsentGrantedEvent : IAnalyticsEvent
{
};
