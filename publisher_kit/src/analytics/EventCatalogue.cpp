/*
 * Gives ad types, mediation records and failures their text forms, and holds handlers that turn
 * events into SDK calls. The Firebase handlers start a builder with the extender, add the game
 * context, then the event's own values, and end with LogEvent, which sends or queues the result.
 * The CPA handler goes to the attribution SDK instead and records once-only keys through
 * CpaEventsService, where the trackers look them up before firing.
 */
#include "publisher_kit/analytics/AdEvents.h"
#include "publisher_kit/analytics/AdType.h"
#include "publisher_kit/analytics/CpaAnalyticsEvent.h"
#include "publisher_kit/analytics/CpaEventsService.h"
#include "publisher_kit/analytics/FirebaseEventBuilder.h"
#include "publisher_kit/analytics/FlintboxExceptionEvent.h"
#include "publisher_kit/analytics/GameEvents.h"
#include "publisher_kit/analytics/SessionEvents.h"
#include "analytics/AnalyticsText.h"

#include <platform/core/Log.h>
#include <platform/core/Time.h>
#include <platform/sdk/Sdk.h>

// Supplies the ad_type value in FirebaseEventBuilder, so changing a text here changes the reported
// data. A value outside the enum gives empty text.
std::string AdTypeExtensions::AsStatValue(AdType aType)
{
    switch (aType)
    {
    case AdType::Banner:
        return "banner";
    case AdType::Interstitial:
        return "interstitial";
    case AdType::Rewarded:
        return "rewarded";
    case AdType::MRec:
        return "mrec";
    }
    return {};
}

const char* ToString(AdType aType)
{
    switch (aType)
    {
    case AdType::Banner:
        return "Banner";
    case AdType::Interstitial:
        return "Interstitial";
    case AdType::Rewarded:
        return "Rewarded";
    case AdType::MRec:
        return "MRec";
    }
    return "";
}

namespace
{
std::string WaterfallText(const platform::MediationWaterfallInfo& aInfo)
{
    return "[MediationWaterfallInfo name: " + aInfo.name + ", testName: " + aInfo.testName +
           ", latency: " + std::to_string(aInfo.latencyMillis) +
           "ms, networkResponses: " + std::to_string(aInfo.networkResponsesCount) + "]";
}
} // namespace

std::string ToString(const platform::MediationAdInfo& aInfo)
{
    // Revenue goes through ShortestText because std::to_string keeps six decimals and would print
    // 0.0000004 as 0.000000.
    return "[MediationAdInfo adUnitIdentifier: " + aInfo.adUnitIdentifier + ", adFormat: " + aInfo.adFormat +
           ", networkName: " + aInfo.networkName + ", networkPlacement: " + aInfo.networkPlacement +
           ", placement: " + aInfo.placement + ", creativeIdentifier: " + aInfo.creativeIdentifier +
           ", revenue: " + kit_analytics::ShortestText(aInfo.revenue) +
           ", revenuePrecision: " + aInfo.revenuePrecision + ", waterfallInfo: " + WaterfallText(aInfo.waterfallInfo) +
           "]";
}

std::string ToString(const platform::MediationErrorInfo& aInfo)
{
    return "[MediationErrorInfo code: " + std::to_string(aInfo.code) + ", message: " + aInfo.message +
           ", mediatedNetworkErrorCode: " + std::to_string(aInfo.mediatedNetworkErrorCode) +
           ", mediatedNetworkErrorMessage: " + aInfo.mediatedNetworkErrorMessage +
           ", waterfallInfo: " + WaterfallText(aInfo.waterfallInfo) + "]";
}

// The duration is read at construction, so the moment the event is created sets the reported
// value.
FirebaseInitEvent::FirebaseInitEvent() : Duration(platform::Time::realtimeSinceStartup()) {}

FailureText FailureText::Of(const std::exception_ptr& aFailure)
{
    // std::rethrow_exception must not get a null pointer, so the case of no failure is answered
    // first.
    if (!aFailure)
    {
        return {};
    }
    try
    {
        // Rethrowing is the portable way to reach the object behind an exception_ptr.
        std::rethrow_exception(aFailure);
    }
    catch (const std::exception& e)
    {
        // typeid on the reference gives the type really thrown, so a std::out_of_range is named as
        // such and not as std::exception.
        return {kit_analytics::TypeName(typeid(e)), e.what()};
    }
    catch (...)
    {
        // Anything not derived from std::exception, such as a thrown int, has no what() to read.
        return {"unknown", ""};
    }
}

namespace
{
class FlintboxExceptionEventHandler final : public AnalyticsEventHandler<FlintboxExceptionEvent>,
                                            public IFirebaseEventHandler<FlintboxExceptionEvent>
{
public:
    void TrackFirebaseEvent(const FlintboxExceptionEvent& aEvent, const AnalyticsGameContext& aContext,
                            const IAnalyticsEvent::IExtender* aExtender) const override
    {
        auto builder = FirebaseEventBuilder::Handle("exception", aExtender);
        builder.WithContext(aContext);
        // Message and cause are independent; with neither, the event still goes out with its
        // context. The log gets the full text, while AddParameter cuts it to the limit for text
        // values.
        if (!aEvent.Message().empty())
        {
            platform::LogWarning("Flintbox", aEvent.Message());
            builder.AddParameter("message", aEvent.Message());
        }
        if (aEvent.Cause())
        {
            const FailureText failure = FailureText::Of(aEvent.Cause());
            platform::LogWarning("Flintbox", failure.typeName + " : " + failure.message);
            builder.AddParameter("causeType", failure.typeName)
                .AddParameter("causeMessage", failure.message)
                // No stack trace travels with a C++ failure.
                .AddParameter("causeStackTrace", "");
        }
        builder.LogEvent();
    }
};

class CpaAnalyticsEventHandler final : public AnalyticsEventHandler<CpaAnalyticsEvent>,
                                       public IAdjustEventHandler<CpaAnalyticsEvent>
{
public:
    // The event key serves as the attribution token. The flag is stored after TrackEvent returns,
    // so if that call throws, the key stays unmarked and a later run can fire it again.
    void TrackAdjustEvent(const CpaAnalyticsEvent& aEvent, const AnalyticsGameContext&) const override
    {
        platform::AttributionEvent event;
        event.eventToken = aEvent.EventKey();
        platform::Sdk::Attribution().TrackEvent(std::move(event));
        // Events from TrackWithoutLimit carry false here and stay free to repeat.
        if (aEvent.Once())
        {
            CpaEventsService::MarkEventTracked(aEvent.EventKey());
        }
    }
};
} // namespace

const std::shared_ptr<const IAnalyticsEventHandler>& FlintboxExceptionEvent::Handler()
{
    // Built on the first call, with thread-safe initialisation, then shared by all events of this
    // type. That works because the handler has no fields and gets the event as an argument.
    static const std::shared_ptr<const IAnalyticsEventHandler> handler =
        std::make_shared<FlintboxExceptionEventHandler>();
    return handler;
}

const std::shared_ptr<const IAnalyticsEventHandler>& CpaAnalyticsEvent::Handler()
{
    static const std::shared_ptr<const IAnalyticsEventHandler> handler = std::make_shared<CpaAnalyticsEventHandler>();
    return handler;
}

void EntryPointToChallengeEventHandler::TrackFirebaseEvent(const EntryPointToChallengeEvent& aEvent,
                                                           const AnalyticsGameContext& aContext,
                                                           const IAnalyticsEvent::IExtender* aExtender) const
{
    // The extender runs inside Handle, so what it adds comes before the context and the event's
    // values. The temporary builder lives until the whole chain ends; without LogEvent nothing
    // would be sent.
    FirebaseEventBuilder::Handle("entry_point_to_challenge", aExtender)
        .WithContext(aContext)
        .AddParameter("entry_point", aEvent.EntryPoint)
        .AddParameter("level_num", aEvent.LevelNum)
        .LogEvent();
}

void EntryPointToShopEventHandler::TrackFirebaseEvent(const EntryPointToShopEvent& aEvent,
                                                      const AnalyticsGameContext& aContext,
                                                      const IAnalyticsEvent::IExtender* aExtender) const
{
    FirebaseEventBuilder::Handle("entry_point_to_shop", aExtender)
        .WithContext(aContext)
        .AddParameter("entry_point", aEvent.EntryPoint)
        .AddParameter("level_num", aEvent.LevelNum)
        .LogEvent();
}

void ChallengeLevelEventHandler::TrackFirebaseEvent(const ChallengeLevelEvent& aEvent,
                                                    const AnalyticsGameContext& aContext,
                                                    const IAnalyticsEvent::IExtender* aExtender) const
{
    // WithContext does not add the current level; level_num is the number carried by the event
    // itself.
    FirebaseEventBuilder::Handle("challenge_level", aExtender)
        .WithContext(aContext)
        .AddParameter("level_type", aEvent.LevelType)
        .AddParameter("level_num", aEvent.LevelNum)
        .AddParameter("level_action", aEvent.LevelAction)
        .LogEvent();
}
