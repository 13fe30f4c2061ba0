#include "platform/sdk/Sdk.h"

#include <memory>

namespace platform
{
namespace
{

struct Current
{
    IMediationSdk* mediation = nullptr;
    IHeaderBiddingSdk* headerBidding = nullptr;
    IConsentSdk* consent = nullptr;
    IAnalyticsSdk* analytics = nullptr;
    ICrashReporter* crashReporter = nullptr;
    IAttributionSdk* attribution = nullptr;
    IPublisherPlugin* publisherPlugin = nullptr;
    IAnrWatchdog* anrWatchdog = nullptr;
    ILocalNotifications* notifications = nullptr;
    IReviewFlow* review = nullptr;
    IHaptics* haptics = nullptr;
    IInGameAds* inGameAds = nullptr;
};

Current gCurrent;
std::unique_ptr<SdkStandIns> gStandIns;

template <typename T> T& Pick(T* aSet, T& aStandIn) { return aSet ? *aSet : aStandIn; }

} // namespace

SdkStandIns& Sdk::StandIns()
{
    // Built on first use. Accessors call this even when an implementation is registered, because
    // the argument is evaluated before Pick chooses.
    if (!gStandIns)
    {
        gStandIns = std::make_unique<SdkStandIns>();
    }
    return *gStandIns;
}

void Sdk::ResetStandIns() { gStandIns = std::make_unique<SdkStandIns>(); }

IMediationSdk& Sdk::Mediation() { return Pick<IMediationSdk>(gCurrent.mediation, StandIns().mediation); }
IHeaderBiddingSdk& Sdk::HeaderBidding() { return Pick<IHeaderBiddingSdk>(gCurrent.headerBidding, StandIns().headerBidding); }
IConsentSdk& Sdk::Consent() { return Pick<IConsentSdk>(gCurrent.consent, StandIns().consent); }
IAnalyticsSdk& Sdk::Analytics() { return Pick<IAnalyticsSdk>(gCurrent.analytics, StandIns().analytics); }
ICrashReporter& Sdk::CrashReporter() { return Pick<ICrashReporter>(gCurrent.crashReporter, StandIns().crashReporter); }
IAttributionSdk& Sdk::Attribution() { return Pick<IAttributionSdk>(gCurrent.attribution, StandIns().attribution); }
IPublisherPlugin& Sdk::PublisherPlugin()
{
    return Pick<IPublisherPlugin>(gCurrent.publisherPlugin, StandIns().publisherPlugin);
}
IAnrWatchdog& Sdk::AnrWatchdog() { return Pick<IAnrWatchdog>(gCurrent.anrWatchdog, StandIns().anrWatchdog); }
ILocalNotifications& Sdk::Notifications()
{
    return Pick<ILocalNotifications>(gCurrent.notifications, StandIns().notifications);
}
IReviewFlow& Sdk::Review() { return Pick<IReviewFlow>(gCurrent.review, StandIns().review); }
IHaptics& Sdk::Haptics() { return Pick<IHaptics>(gCurrent.haptics, StandIns().haptics); }
IInGameAds& Sdk::InGameAds() { return Pick<IInGameAds>(gCurrent.inGameAds, StandIns().inGameAds); }

void Sdk::Set(IMediationSdk* aSdk) { gCurrent.mediation = aSdk; }
void Sdk::Set(IHeaderBiddingSdk* aSdk) { gCurrent.headerBidding = aSdk; }
void Sdk::Set(IConsentSdk* aSdk) { gCurrent.consent = aSdk; }
void Sdk::Set(IAnalyticsSdk* aSdk) { gCurrent.analytics = aSdk; }
void Sdk::Set(ICrashReporter* aSdk) { gCurrent.crashReporter = aSdk; }
void Sdk::Set(IAttributionSdk* aSdk) { gCurrent.attribution = aSdk; }
void Sdk::Set(IPublisherPlugin* aSdk) { gCurrent.publisherPlugin = aSdk; }
void Sdk::Set(IAnrWatchdog* aSdk) { gCurrent.anrWatchdog = aSdk; }
void Sdk::Set(ILocalNotifications* aSdk) { gCurrent.notifications = aSdk; }
void Sdk::Set(IReviewFlow* aSdk) { gCurrent.review = aSdk; }
void Sdk::Set(IHaptics* aSdk) { gCurrent.haptics = aSdk; }
void Sdk::Set(IInGameAds* aSdk) { gCurrent.inGameAds = aSdk; }

} // namespace platform
