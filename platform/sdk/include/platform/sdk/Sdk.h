#pragma once

// Where game code finds the outside SDKs. Each accessor returns the current implementation: the desktop
// stand-in unless a test or a platform build set another. Set(nullptr) returns to the stand-in. The caller
// keeps a set implementation alive while it is current.
//
// StandIns() gives the default stand-ins with their concrete types, for scripting and reading call logs;
// ResetStandIns() replaces them with fresh ones (scripts, state and pending answers gone). Main thread.
//
// The video player and the mesh splitter are components on objects, not services: see VideoPlayer.h and
// MeshSplitter.h (RegisterSdkComponents makes them known to scene files).

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/HeaderBiddingSdk.h"
#include "platform/sdk/InGameAds.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/PublisherPlugin.h"
#include "platform/sdk/ReviewFlow.h"

namespace platform
{

struct SdkStandIns
{
    MediationStandIn mediation;
    HeaderBiddingStandIn headerBidding;
    ConsentStandIn consent;
    AnalyticsStandIn analytics;
    CrashReporterStandIn crashReporter;
    AttributionStandIn attribution;
    PublisherPluginStandIn publisherPlugin;
    AnrWatchdogStandIn anrWatchdog;
    LocalNotificationsStandIn notifications;
    ReviewFlowStandIn review;
    HapticsStandIn haptics;
    InGameAdsStandIn inGameAds;
};

class Sdk
{
public:
    static IMediationSdk& Mediation();
    static IHeaderBiddingSdk& HeaderBidding();
    static IConsentSdk& Consent();
    static IAnalyticsSdk& Analytics();
    static ICrashReporter& CrashReporter();
    static IAttributionSdk& Attribution();
    static IPublisherPlugin& PublisherPlugin();
    static IAnrWatchdog& AnrWatchdog();
    static ILocalNotifications& Notifications();
    static IReviewFlow& Review();
    static IHaptics& Haptics();
    static IInGameAds& InGameAds();

    static void Set(IMediationSdk* aSdk);
    static void Set(IHeaderBiddingSdk* aSdk);
    static void Set(IConsentSdk* aSdk);
    static void Set(IAnalyticsSdk* aSdk);
    static void Set(ICrashReporter* aSdk);
    static void Set(IAttributionSdk* aSdk);
    static void Set(IPublisherPlugin* aSdk);
    static void Set(IAnrWatchdog* aSdk);
    static void Set(ILocalNotifications* aSdk);
    static void Set(IReviewFlow* aSdk);
    static void Set(IHaptics* aSdk);
    static void Set(IInGameAds* aSdk);

    static SdkStandIns& StandIns();
    // Fresh stand-ins; implementations set with Set() stay current.
    static void ResetStandIns();
};

} // namespace platform
