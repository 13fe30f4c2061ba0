/*
 * Turns the kit's events into console lines, Firebase events and calls to the publisher client. A
 * handler class names its event through AnalyticsEventHandler and its outputs through one
 * interface per channel, so an event reaches just the channels its class inherits. The classes add
 * no fields of their own: what they send comes from the arguments, fixed names and a few global
 * readings such as the startup time. A Firebase event is one builder chain that begins with Handle
 * and is sent by LogEvent; level and placement events share helpers for it. BuiltInHandlers
 * creates the instances and fixes their order.
 */
#include "analytics/KitEventHandlers.h"

#include "publisher_kit/Flintbox.h"
#include "publisher_kit/Tolvaren.h"
#include "publisher_kit/analytics/AdEvents.h"
#include "publisher_kit/analytics/ConsentEvents.h"
#include "publisher_kit/analytics/FirebaseEventBuilder.h"
#include "publisher_kit/analytics/LevelEvents.h"
#include "publisher_kit/analytics/SessionEvents.h"
#include "analytics/AnalyticsText.h"

#include <platform/core/Log.h>
#include <platform/core/Time.h>
#include <platform/sdk/Sdk.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace kit_analytics
{
namespace
{
using Context = AnalyticsGameContext;
using Extender = IAnalyticsEvent::IExtender;

// Sink for the debug lines of this unit. It makes no level check itself, so callers that join
// strings, such as the ad handlers, pay for the joining even when info lines are dropped.
void Console(std::string_view aText) { platform::LogInfo("Flintbox", aText); }

// "<aPrefix><aValue>" without a heap string: the level events' lines go out on every level of a debug
// device, and nothing is formatted when info lines are dropped.
void Console(std::string_view aPrefix, int32_t aValue)
{
    // A minimum above Info means the line would be dropped, so the return comes before any
    // formatting work.
    if (platform::MinimumLogLevel() > platform::LogLevel::Info)
    {
        return;
    }
    char line[64];
    // An int32_t takes at most 11 characters, as in "-2147483648", so 12 leaves one to spare. With
    // 64 bytes, prefixes of up to 52 characters use the stack buffer. "LevelCompleteEvent Level:"
    // has 25, and 25 + 12 = 37 fits.
    if (aPrefix.size() + 12 > sizeof line)
    {
        // Longer prefixes fall back to a heap string. The single argument selects the other
        // overload, so this does not recurse.
        Console(std::string(aPrefix) + std::to_string(aValue));
        return;
    }
    aPrefix.copy(line, aPrefix.size());
    // to_chars writes no terminating zero, so the returned end pointer is what gives the line its
    // length. Its error code can go unread because the size test above has already guaranteed
    // room. With a 25-character prefix and the value 42, end is line + 27 and the view covers 27
    // characters.
    const auto end = std::to_chars(line + aPrefix.size(), line + sizeof line, aValue).ptr;
    Console(std::string_view(line, static_cast<std::size_t>(end - line)));
}

// Gives a printable ad type for the debug lines. It reads the first character of the name, so
// ToString has to return a non-null pointer. An empty name falls back to the enum's number, which
// keeps an unnamed type recognisable: a nameless type of value 7 prints as "7".
std::string TypeText(AdType aType)
{
    const char* name = ToString(aType);
    return *name ? std::string(name) : std::to_string(static_cast<int32_t>(aType));
}

// The level events' context text for the publisher client: {"durationSec":12.5,"moveCount":3} or empty.
std::string ProgressJson(const std::optional<LevelProgress>& aProgress)
{
    // No progress gives an empty string rather than an empty JSON object, so a level that reported
    // nothing differs from one that reported zero moves.
    if (!aProgress)
    {
        return {};
    }
    // Both values are written as bare JSON numbers, without the quotes that the game_start payload
    // puts around its own. Neither is free text, so no escaping is done; a text field added here
    // would need it.
    return "{\"durationSec\":" + ShortestText(aProgress->durationSec) +
           ",\"moveCount\":" + std::to_string(aProgress->moveCount) + "}";
}

// ---- session ----

class FirstGameStartEventHandler final : public AnalyticsEventHandler<FirstGameStartEvent>,
                                         public IDebugEventHandler<FirstGameStartEvent>,
                                         public IFirebaseEventHandler<FirstGameStartEvent>
{
public:
    void TrackDebugEvent(const FirstGameStartEvent&, const Context&) const override
    {
        Console("FirstGameStartEvent");
    }
    // The event parameter stays unnamed because nothing is read from it: the context and the
    // startup clock supply the values.
    void TrackFirebaseEvent(const FirstGameStartEvent&, const Context& aContext, const Extender* aExtender) const override
    {
        FirebaseEventBuilder::Handle("first_game_start", aExtender)
            .WithContext(aContext)
            .WithMainLevel(aContext)
            .TimeSinceStart()
            .LogEvent();
    }
};

// The session number has two sources: the console line prints the event's SessionId, while the
// publisher payload takes the one in the context. The two agree only when whoever raises the event
// has filled both alike.
class GameStartEventHandler final : public AnalyticsEventHandler<GameStartEvent>,
                                    public IDebugEventHandler<GameStartEvent>,
                                    public IFirebaseEventHandler<GameStartEvent>,
                                    public ITolvarenEventHandler<GameStartEvent>
{
public:
    void TrackDebugEvent(const GameStartEvent& aEvent, const Context&) const override
    {
        Console("GameStartEvent SessionId:", aEvent.SessionId);
    }
    void TrackFirebaseEvent(const GameStartEvent&, const Context& aContext, const Extender* aExtender) const override
    {
        FirebaseEventBuilder::Handle("game_start", aExtender)
            .WithContext(aContext)
            .WithMainLevel(aContext)
            .TimeSinceStart()
            .AddParameter("flintbox_version", Flintbox::Version)
            .LogEvent();
    }
    void TrackTolvarenEvent(const GameStartEvent&, const Context& aContext) const override
    {
        char loadTime[32];
        // Rounding first settles how halves go: std::round moves them away from zero, while "%.0f"
        // alone would, in the default rounding mode, go to the even neighbour. A startup time of
        // 2.5 seconds therefore gives "3" and not "2". After that the format only prints a whole
        // number.
        std::snprintf(loadTime, sizeof loadTime, "%.0f",
                      std::round(static_cast<double>(platform::Time::realtimeSinceStartup())));
        // Both values go out as quoted JSON strings. A load time of 2.5 seconds in session 7 sends
        // {"load_time":"3","session_nr":"7"}. A receiver that parses them as text would notice if
        // the quotes were removed.
        Tolvaren::SendEvent("game_start", std::string("{\"load_time\":\"") + loadTime + "\",\"session_nr\":\"" +
                                              std::to_string(aContext.SessionId) + "\"}");
    }
};

// Handles the event that FirebaseInit tracks once the SDK is usable, right after the builder has
// been marked ready. It therefore says nothing about a failed dependency check, which ends in an
// error log instead.
class FirebaseInitEventHandler final : public AnalyticsEventHandler<FirebaseInitEvent>,
                                       public IDebugEventHandler<FirebaseInitEvent>,
                                       public IFirebaseEventHandler<FirebaseInitEvent>
{
public:
    void TrackDebugEvent(const FirebaseInitEvent&, const Context&) const override { Console("FirebaseInit"); }
    void TrackFirebaseEvent(const FirebaseInitEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        // Duration is read from the event, and FirebaseInit creates that event without arguments,
        // so there the default construction decides the value sent.
        FirebaseEventBuilder::Handle("firebase_init", aExtender)
            .WithContext(aContext)
            .WithDuration(aEvent.Duration)
            .LogEvent();
    }
};

// ---- levels ----

template <class TEvent> void LevelToFirebase(const char* aName, const TEvent& aEvent, const Context& aContext,
                                             const Extender* aExtender)
{
    // Common chain of level start and level restart. The template asks only for a Level member, so
    // the event types need no shared base. A parameter added here appears in both events.
    FirebaseEventBuilder::Handle(aName, aExtender)
        .WithContext(aContext)
        .WithMainLevel(aContext)
        .OnLevel(aEvent.Level)
        .LogEvent();
}

// Common chain of level complete and level fail, which adds the progress to what LevelToFirebase
// sends. Progress is passed on without being opened, so what a missing progress does to the event
// is decided in WithProgress, whereas the publisher path decides it in ProgressJson.
template <class TEvent>
void LevelResultToFirebase(const char* aName, const TEvent& aEvent, const Context& aContext,
                           const Extender* aExtender)
{
    FirebaseEventBuilder::Handle(aName, aExtender)
        .WithContext(aContext)
        .WithMainLevel(aContext)
        .OnLevel(aEvent.Level)
        .WithProgress(aEvent.Progress)
        .LogEvent();
}

class LevelStartEventHandler final : public AnalyticsEventHandler<LevelStartEvent>,
                                     public IDebugEventHandler<LevelStartEvent>,
                                     public IFirebaseEventHandler<LevelStartEvent>,
                                     public ITolvarenEventHandler<LevelStartEvent>
{
public:
    void TrackDebugEvent(const LevelStartEvent& aEvent, const Context&) const override
    {
        Console("LevelStartEvent Level:", aEvent.Level);
    }
    void TrackFirebaseEvent(const LevelStartEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        LevelToFirebase("level_start", aEvent, aContext, aExtender);
    }
    void TrackTolvarenEvent(const LevelStartEvent& aEvent, const Context&) const override
    {
        // The publisher client has calls of its own for the level steps, so no event name or JSON
        // is put together here and only the level number is passed.
        Tolvaren::LevelStart(aEvent.Level);
    }
};

// A restart has no publisher channel: it shows up in the console and in Firebase, and the
// publisher client gets no call from this handler.
class LevelRestartEventHandler final : public AnalyticsEventHandler<LevelRestartEvent>,
                                       public IDebugEventHandler<LevelRestartEvent>,
                                       public IFirebaseEventHandler<LevelRestartEvent>
{
public:
    void TrackDebugEvent(const LevelRestartEvent& aEvent, const Context&) const override
    {
        Console("LevelRestartEvent Level:", aEvent.Level);
    }
    void TrackFirebaseEvent(const LevelRestartEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        LevelToFirebase("level_restart", aEvent, aContext, aExtender);
    }
};

class LevelCompleteEventHandler final : public AnalyticsEventHandler<LevelCompleteEvent>,
                                        public IDebugEventHandler<LevelCompleteEvent>,
                                        public IFirebaseEventHandler<LevelCompleteEvent>,
                                        public ITolvarenEventHandler<LevelCompleteEvent>
{
public:
    void TrackDebugEvent(const LevelCompleteEvent& aEvent, const Context&) const override
    {
        Console("LevelCompleteEvent Level:", aEvent.Level);
    }
    void TrackFirebaseEvent(const LevelCompleteEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        LevelResultToFirebase("level_complete", aEvent, aContext, aExtender);
    }
    void TrackTolvarenEvent(const LevelCompleteEvent& aEvent, const Context&) const override
    {
        // The same progress leaves in two shapes: as builder parameters for Firebase and as JSON
        // text here. With 12.5 seconds and 3 moves the text is {"durationSec":12.5,"moveCount":3}.
        // A field added to LevelProgress has to be added on both paths to reach both receivers.
        Tolvaren::LevelComplete(aEvent.Level, ProgressJson(aEvent.Progress));
    }
};

// Mirrors LevelCompleteEventHandler, with another Firebase name and another publisher call. The
// shared helpers keep the parameters of the two outcomes alike, so they can be compared.
class LevelFailEventHandler final : public AnalyticsEventHandler<LevelFailEvent>,
                                    public IDebugEventHandler<LevelFailEvent>,
                                    public IFirebaseEventHandler<LevelFailEvent>,
                                    public ITolvarenEventHandler<LevelFailEvent>
{
public:
    void TrackDebugEvent(const LevelFailEvent& aEvent, const Context&) const override
    {
        Console("LevelFailEvent Level:", aEvent.Level);
    }
    void TrackFirebaseEvent(const LevelFailEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        LevelResultToFirebase("level_fail", aEvent, aContext, aExtender);
    }
    void TrackTolvarenEvent(const LevelFailEvent& aEvent, const Context&) const override
    {
        Tolvaren::LevelFail(aEvent.Level, ProgressJson(aEvent.Progress));
    }
};

// ---- ads ----

// "ad_request", "ad_start", "ad_complete": C, M, P, T, PL.
void PlacementToFirebase(const char* aName, const AdPlacementEvent& aEvent, const Context& aContext,
                         const Extender* aExtender)
{
    // Takes the common base AdPlacementEvent, so the request, start and shown events can be passed
    // without a template. Reading only the base's members keeps the three steps of an ad alike
    // except for their name.
    FirebaseEventBuilder::Handle(aName, aExtender)
        .WithContext(aContext)
        .WithMainLevel(aContext)
        .ADPlatform()
        .AdType(aEvent.AdvertisementType)
        .AdPlacement(aEvent.PlacementId)
        .LogEvent();
}

// Builds the debug line for the same three events. If ToString names the type "Rewarded", a start
// at placement "shop" reads "AdStartEvent AdType:Rewarded AdPlacement:shop".
std::string PlacementLine(const char* aClass, const AdPlacementEvent& aEvent)
{
    return std::string(aClass) + " AdType:" + TypeText(aEvent.AdvertisementType) + " AdPlacement:" +
           aEvent.PlacementId;
}

class AdRequestEventHandler final : public AnalyticsEventHandler<AdRequestEvent>,
                                    public IDebugEventHandler<AdRequestEvent>,
                                    public IFirebaseEventHandler<AdRequestEvent>
{
public:
    void TrackDebugEvent(const AdRequestEvent& aEvent, const Context&) const override
    {
        Console(PlacementLine("AdRequestEvent", aEvent));
    }
    void TrackFirebaseEvent(const AdRequestEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        PlacementToFirebase("ad_request", aEvent, aContext, aExtender);
    }
};

class AdStartEventHandler final : public AnalyticsEventHandler<AdStartEvent>,
                                  public IDebugEventHandler<AdStartEvent>,
                                  public IFirebaseEventHandler<AdStartEvent>
{
public:
    void TrackDebugEvent(const AdStartEvent& aEvent, const Context&) const override
    {
        Console(PlacementLine("AdStartEvent", aEvent));
    }
    void TrackFirebaseEvent(const AdStartEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        PlacementToFirebase("ad_start", aEvent, aContext, aExtender);
    }
};

class AdShownEventHandler final : public AnalyticsEventHandler<AdShownEvent>,
                                  public IDebugEventHandler<AdShownEvent>,
                                  public IFirebaseEventHandler<AdShownEvent>,
                                  public ITolvarenEventHandler<AdShownEvent>
{
public:
    void TrackDebugEvent(const AdShownEvent& aEvent, const Context&) const override
    {
        Console(PlacementLine("AdShownEvent", aEvent));
    }
    void TrackFirebaseEvent(const AdShownEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        // Firebase receives the shown event under the name "ad_complete", so a search for the
        // class name among the reported events finds nothing.
        PlacementToFirebase("ad_complete", aEvent, aContext, aExtender);
    }
    void TrackTolvarenEvent(const AdShownEvent& aEvent, const Context&) const override
    {
        // The publisher client is told of rewarded and interstitial ads only; another type passes
        // both tests and sends nothing. The payload is the bare placement id, not JSON as in
        // game_start.
        if (aEvent.AdvertisementType == AdType::Rewarded)
        {
            Tolvaren::SendEvent("rew_shown", aEvent.PlacementId);
        }
        else if (aEvent.AdvertisementType == AdType::Interstitial)
        {
            Tolvaren::SendEvent("int_shown", aEvent.PlacementId);
        }
    }
};

class AdNoFillEventHandler final : public AnalyticsEventHandler<AdNoFillEvent>,
                                   public IDebugEventHandler<AdNoFillEvent>,
                                   public IFirebaseEventHandler<AdNoFillEvent>,
                                   public ITolvarenEventHandler<AdNoFillEvent>
{
public:
    void TrackDebugEvent(const AdNoFillEvent& aEvent, const Context&) const override
    {
        Console("AdNoFillEvent AdType:" + TypeText(aEvent.AdvertisementType) + " AdPlacement" + aEvent.PlacementId);
    }
    void TrackFirebaseEvent(const AdNoFillEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        // Written out instead of using PlacementToFirebase, because that helper would also add the
        // ad platform, which this event does not carry.
        FirebaseEventBuilder::Handle("ad_nofill", aExtender)
            .WithContext(aContext)
            .WithMainLevel(aContext)
            .AdType(aEvent.AdvertisementType)
            .AdPlacement(aEvent.PlacementId)
            .LogEvent();
    }
    void TrackTolvarenEvent(const AdNoFillEvent& aEvent, const Context&) const override
    {
        // Narrower than the shown event: a rewarded ad without fill reaches the console and
        // Firebase but not the publisher client.
        if (aEvent.AdvertisementType == AdType::Interstitial)
        {
            Tolvaren::SendEvent("int_nofill", aEvent.PlacementId);
        }
    }
};

class AdRewardReceivedEventHandler final : public AnalyticsEventHandler<AdRewardReceivedEvent>,
                                           public IFirebaseEventHandler<AdRewardReceivedEvent>
{
public:
    void TrackFirebaseEvent(const AdRewardReceivedEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        // Neither the main level nor the ad type is added here; the ad is described by its SDK
        // info and the placement id.
        FirebaseEventBuilder::Handle("ad_reward_received", aExtender)
            .WithContext(aContext)
            .ADPlatform()
            .AdInfo(aEvent.MaxSdkAdInfo)
            .AdPlacement(aEvent.PlacementId)
            .LogEvent();
    }
};

class AdRevenuePaidEventHandler final : public AnalyticsEventHandler<AdRevenuePaidEvent>,
                                        public IDebugEventHandler<AdRevenuePaidEvent>,
                                        public IFirebaseEventHandler<AdRevenuePaidEvent>
{
public:
    void TrackDebugEvent(const AdRevenuePaidEvent& aEvent, const Context&) const override
    {
        Console("AdRevenuePaidEvent AdType:" + TypeText(aEvent.AdvertisementType) + " " +
                ToString(aEvent.MaxSdkAdInfo));
    }
    void TrackFirebaseEvent(const AdRevenuePaidEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        // One payment is logged twice, under two names with the same parameters. Adding up revenue
        // across both names would count it double: a payment of 0.02 would show as 0.04. Each pass
        // starts a new chain with Handle, as LogEvent closes the one before.
        for (const char* name : {"ad_revenue", "ad_impression"})
        {
            FirebaseEventBuilder::Handle(name, aExtender)
                .WithContext(aContext)
                .ADPlatform()
                .AdType(aEvent.AdvertisementType)
                .AdInfo(aEvent.MaxSdkAdInfo)
                .LogEvent();
        }
    }
};

class AdLoadedEventHandler final : public AnalyticsEventHandler<AdLoadedEvent>,
                                   public IDebugEventHandler<AdLoadedEvent>,
                                   public IFirebaseEventHandler<AdLoadedEvent>,
                                   public ITolvarenEventHandler<AdLoadedEvent>
{
public:
    void TrackDebugEvent(const AdLoadedEvent& aEvent, const Context&) const override
    {
        Console("AdLoadedEvent AdType:" + TypeText(aEvent.AdvertisementType) + " " + ToString(aEvent.MaxSdkAdInfo));
    }
    void TrackFirebaseEvent(const AdLoadedEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        const auto& info = aEvent.MaxSdkAdInfo;
        // The network, ad unit and revenue fields are listed one by one here, not added through
        // AdInfo as in the revenue handler, so a change inside AdInfo does not alter this event.
        // Latency and response count are cast to int64_t so that the argument type stays fixed
        // whatever integer type the SDK structure uses.
        FirebaseEventBuilder::Handle("ad_load_ok", aExtender)
            .WithContext(aContext)
            .ADPlatform()
            .AdType(aEvent.AdvertisementType)
            .AddParameter("country_code", FirebaseEventBuilder::MediationCountryCode())
            .AddParameter("waterfall_name", info.waterfallInfo.name)
            .AddParameter("waterfall_test_name", info.waterfallInfo.testName)
            .AddParameter("waterfall_latency", static_cast<int64_t>(info.waterfallInfo.latencyMillis))
            .AddParameter("waterfall_response_count", static_cast<int64_t>(info.waterfallInfo.networkResponsesCount))
            .AddParameter("network_name", info.networkName)
            .AddParameter("network_placement", info.networkPlacement)
            .AddParameter("ad_revenue", info.revenue)
            .AddParameter("ad_unit", info.adUnitIdentifier)
            .LogEvent();
    }
    // The publisher client takes no load reports.
    void TrackTolvarenEvent(const AdLoadedEvent&, const Context&) const override {}
};

class AdLoadFailedEventHandler final : public AnalyticsEventHandler<AdLoadFailedEvent>,
                                       public IDebugEventHandler<AdLoadFailedEvent>,
                                       public IFirebaseEventHandler<AdLoadFailedEvent>
{
public:
    void TrackDebugEvent(const AdLoadFailedEvent& aEvent, const Context&) const override
    {
        Console("AdLoadFailedEvent AdType:" + TypeText(aEvent.AdvertisementType) + " $" +
                ToString(aEvent.MaxSdkErrorInfo));
    }
    // The context parameter is unnamed and unused, so this event carries no context values and
    // cannot be tied to a session through them.
    void TrackFirebaseEvent(const AdLoadFailedEvent& aEvent, const Context&, const Extender* aExtender) const override
    {
        const auto& waterfall = aEvent.MaxSdkErrorInfo.waterfallInfo;
        // Only the waterfall part of the error info is sent to Firebase. The error info as a whole
        // is passed to ToString for the console line, which makes that the place to look for the
        // cause of a failed load.
        FirebaseEventBuilder::Handle("ad_load_failed", aExtender)
            .ADPlatform()
            .AdType(aEvent.AdvertisementType)
            .AddParameter("country_code", FirebaseEventBuilder::MediationCountryCode())
            .AddParameter("waterfall_name", waterfall.name)
            .AddParameter("waterfall_test_name", waterfall.testName)
            .AddParameter("waterfall_latency", static_cast<int64_t>(waterfall.latencyMillis))
            .AddParameter("waterfall_response_count", static_cast<int64_t>(waterfall.networkResponsesCount))
            .LogEvent();
    }
};

// ---- consent ----

class ConsentInitEventHandler final : public AnalyticsEventHandler<ConsentInitEvent>,
                                      public IFirebaseEventHandler<ConsentInitEvent>
{
public:
    // The consent handlers implement the Firebase channel alone, so consent events leave no
    // console line, even on a debug device.
    void TrackFirebaseEvent(const ConsentInitEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        FirebaseEventBuilder::Handle("consent_init", aExtender)
            .WithContext(aContext)
            .TimeSinceStart()
            .AddParameter("consent_type", aEvent.ConsentType)
            .LogEvent();
    }
};

class ConsentStatusEventHandler final : public AnalyticsEventHandler<ConsentStatusEvent>,
                                        public IFirebaseEventHandler<ConsentStatusEvent>
{
public:
    void TrackFirebaseEvent(const ConsentStatusEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        // The name is fetched once and used twice, so the analytics event and the crash reporter
        // key below cannot disagree.
        const char* status = platform::ConsentStatusName(aEvent.Status);
        FirebaseEventBuilder::Handle("consent_status", aExtender)
            .WithContext(aContext)
            .TimeSinceStart()
            .AddParameter("status", status)
            .LogEvent();
        // Labels crash reports with the consent state. It sits inside the Firebase method, so the
        // key is set only when that channel is run for this event; moving or disabling the channel
        // would also stop the key from following the status.
        platform::Sdk::CrashReporter().SetCustomKey("CMP", status);
    }
};

class ConsentErrorEventHandler final : public AnalyticsEventHandler<ConsentErrorEvent>,
                                       public IFirebaseEventHandler<ConsentErrorEvent>
{
public:
    void TrackFirebaseEvent(const ConsentErrorEvent& aEvent, const Context& aContext,
                            const Extender* aExtender) const override
    {
        // Type and code are forwarded as the event holds them, with no mapping to names, unlike
        // the status event.
        FirebaseEventBuilder::Handle("consent_error", aExtender)
            .WithContext(aContext)
            .TimeSinceStart()
            .AddParameter("type", aEvent.Type)
            .AddParameter("error_code", aEvent.ErrorCode)
            .LogEvent();
    }
};

class ConsentGrantedEventHandler final : public AnalyticsEventHandler<ConsentGrantedEvent>,
                                         public IFirebaseEventHandler<ConsentGrantedEvent>
{
public:
    void TrackFirebaseEvent(const ConsentGrantedEvent&, const Context& aContext,
                            const Extender* aExtender) const override
    {
        FirebaseEventBuilder::Handle("consent_granted", aExtender).WithContext(aContext).TimeSinceStart().LogEvent();
    }
};

} // namespace

// Sole way out for the handlers: their classes live in an unnamed namespace, so a new one has no
// effect until it is listed here. Each call creates new instances, owned by the returned shared
// pointers and const from then on, which fits handlers that keep no state. The order of the list
// is the registration order promised in the header, so inserting an entry shifts those after it.
std::vector<std::shared_ptr<const IAnalyticsEventHandler>> BuiltInHandlers()
{
    return {
        std::make_shared<FirstGameStartEventHandler>(),   std::make_shared<GameStartEventHandler>(),
        std::make_shared<LevelStartEventHandler>(),       std::make_shared<LevelRestartEventHandler>(),
        std::make_shared<LevelCompleteEventHandler>(),    std::make_shared<LevelFailEventHandler>(),
        std::make_shared<AdLoadedEventHandler>(),         std::make_shared<AdLoadFailedEventHandler>(),
        std::make_shared<AdNoFillEventHandler>(),         std::make_shared<AdRequestEventHandler>(),
        std::make_shared<AdRevenuePaidEventHandler>(),    std::make_shared<AdShownEventHandler>(),
        std::make_shared<AdStartEventHandler>(),          std::make_shared<AdRewardReceivedEventHandler>(),
        std::make_shared<ConsentInitEventHandler>(),      std::make_shared<ConsentStatusEventHandler>(),
        std::make_shared<ConsentErrorEventHandler>(),     std::make_shared<ConsentGrantedEventHandler>(),
        std::make_shared<FirebaseInitEventHandler>(),
    };
}

} // namespace kit_analytics
