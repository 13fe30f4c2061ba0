// Events of the ad slots: requests, starts, no-fill, closes and rewards (placement events), and the
// mediation SDK's load, load-failure and revenue reports (ad-unit events, which keep a copy of the SDK's
// record).
#pragma once

#include "publisher_kit/analytics/AdType.h"
#include "publisher_kit/analytics/AnalyticsBus.h"

#include <platform/sdk/MediationSdk.h>

#include <string>

struct AdPlacementEvent : IAnalyticsEvent
{
    AdPlacementEvent(AdType aType, std::string aPlacementId)
        : AdvertisementType(aType), PlacementId(std::move(aPlacementId))
    {
    }
    AdType AdvertisementType;
    std::string PlacementId;
};

struct AdRequestEvent : AdPlacementEvent
{
    using AdPlacementEvent::AdPlacementEvent;
};

struct AdStartEvent : AdPlacementEvent
{
    using AdPlacementEvent::AdPlacementEvent;
};

struct AdNoFillEvent : AdPlacementEvent
{
    using AdPlacementEvent::AdPlacementEvent;
};

// Success: an interstitial closed, or a rewarded ad closed with its reward earned.
struct AdShownEvent : AdPlacementEvent
{
    AdShownEvent(AdType aType, std::string aPlacementId, bool aSuccess)
        : AdPlacementEvent(aType, std::move(aPlacementId)), Success(aSuccess)
    {
    }
    bool Success;
};

struct AdRewardReceivedEvent : AdPlacementEvent
{
    AdRewardReceivedEvent(AdType aType, std::string aPlacementId, std::string aAdUnitId,
                          platform::MediationAdInfo aAdInfo)
        : AdPlacementEvent(aType, std::move(aPlacementId)), AdUnitId(std::move(aAdUnitId)),
          MaxSdkAdInfo(std::move(aAdInfo))
    {
    }
    std::string AdUnitId;
    platform::MediationAdInfo MaxSdkAdInfo;
};

struct AdUnitEvent : IAnalyticsEvent
{
    AdUnitEvent(AdType aType, std::string aAdUnitId, platform::MediationAdInfo aAdInfo)
        : AdvertisementType(aType), AdUnitId(std::move(aAdUnitId)), MaxSdkAdInfo(std::move(aAdInfo))
    {
    }
    AdType AdvertisementType;
    std::string AdUnitId;
    platform::MediationAdInfo MaxSdkAdInfo;
};

struct AdLoadedEvent : AdUnitEvent
{
    using AdUnitEvent::AdUnitEvent;
};

struct AdRevenuePaidEvent : AdUnitEvent
{
    using AdUnitEvent::AdUnitEvent;
};

// Nothing builds it and no handler serves it; tracking one is logged as unhandled.
struct AdImpressionEvent : AdUnitEvent
{
    using AdUnitEvent::AdUnitEvent;
};

struct AdLoadFailedEvent : IAnalyticsEvent
{
    AdLoadFailedEvent(AdType aType, std::string aAdUnitId, platform::MediationErrorInfo aErrorInfo)
        : AdvertisementType(aType), AdUnitId(std::move(aAdUnitId)), MaxSdkErrorInfo(std::move(aErrorInfo))
    {
    }
    AdType AdvertisementType;
    std::string AdUnitId;
    platform::MediationErrorInfo MaxSdkErrorInfo;
};

// The records' text forms in console lines.
std::string ToString(const platform::MediationAdInfo& aInfo);
std::string ToString(const platform::MediationErrorInfo& aInfo);
