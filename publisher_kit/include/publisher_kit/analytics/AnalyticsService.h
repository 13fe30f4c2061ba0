// The kit's analytics bus: one handler per event class, a queue of events tracked before the kit is
// ready, the per-class side effects, and the four guarded sinks.
//
// TrackEvent, before Flintbox::Initialized(): the event waits in the queue (at most MaxQueuedEvents; the
// oldest is dropped, with one warning per overflow). After: the queue is replayed in tracking order, each
// delivery guarded on its own, then the event itself is dispatched. Dispatch: SessionEventId + 1, the side
// effect of the event's class, then the handler's sinks in the order console (debug devices only),
// analytics SDK, publisher client, attribution (only while that SDK is enabled), each guarded on its own.
// Events tracked from inside a dispatch (CPA milestones, failure reports) are dispatched at once, nested.
//
// Failures never reach the caller; they go to Flintbox::LogError. A failure raised while a failure is
// being reported goes to the console only, so a sink that always fails cannot recurse.
//
// The construction also starts the attribution SDK and forwards its attribution changes to the publisher
// client and the analytics SDK.
//
// Thread: main thread. The lock (re-entrant) still guards queue, dispatch and context, as the SDK
// start-up's completion may come from elsewhere.
#pragma once

#include "publisher_kit/FlintboxConfig.h"
#include "publisher_kit/analytics/AnalyticsBus.h"

#include <platform/sdk/AttributionSdk.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class CpaEventsService;

class AnalyticsService : public IAnalyticsService
{
public:
    using GameContext = AnalyticsGameContext;

    static constexpr std::size_t MaxQueuedEvents = 500;

    AnalyticsService(const std::vector<CpaEvent>& aCpaEvents, std::string aCurrentConfigVersion,
                     std::string aInitialConfigVersion);
    ~AnalyticsService() override;
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    void RegisterEventHandler(std::shared_ptr<const IAnalyticsEventHandler> aHandler) override;

    // A copy of the context, taken under the lock.
    GameContext Context() const;
    std::size_t QueuedEvents() const;

    // What the attribution-change callback does; public so the ads of a platform build can forward too.
    void OnAttributionChanged(const platform::AttributionRecord& aAttribution);

protected:
    void TrackEventOfType(std::type_index aType, std::shared_ptr<const IAnalyticsEvent> aEvent,
                          AnalyticsExtender aExtender) override;
    // Once the kit is ready and no earlier event waits, an event is dispatched without a copy of its own.
    bool TrackEventNow(std::type_index aType, const IAnalyticsEvent& aEvent,
                       const AnalyticsExtender& aExtender) override;

private:
    struct Delivery
    {
        std::type_index type;
        std::shared_ptr<const IAnalyticsEvent> event;
        AnalyticsExtender extender;
    };

    // The per-class side effects, told apart once per class instead of by type on every dispatch.
    enum class SideEffect
    {
        None,
        Exception,
        GameStart,
        LevelStart,
        LevelComplete,
        AdShown,
    };
    static SideEffect SideEffectOf(std::type_index aType);
    struct Registered;
    // The registration of aType, or null.
    const Registered* Find(std::type_index aType);
    void Dispatch(std::type_index aType, const IAnalyticsEvent& aEvent, const IAnalyticsEvent::IExtender* aExtender);
    void ApplySideEffect(SideEffect aEffect, const IAnalyticsEvent& aEvent);
    // Flintbox::LogError, or the console alone while a failure is already being reported.
    void ReportFailure(const std::string& aText, std::exception_ptr aFailure);
    template <class F> void Guarded(const char* aFailureText, F&& aWork);
    void StartAttribution();

    mutable std::recursive_mutex _lock;
    // The handler with its sinks for its own class, found once at registration.
    struct Registered
    {
        std::shared_ptr<const IAnalyticsEventHandler> handler;
        const analytics_sinks::DebugSink* debug = nullptr;
        const analytics_sinks::FirebaseSink* firebase = nullptr;
        const analytics_sinks::TolvarenSink* tolvaren = nullptr;
        const analytics_sinks::AdjustSink* adjust = nullptr;
        SideEffect effect = SideEffect::None;
    };
    std::unordered_map<std::type_index, Registered> _handlers;
    // Registrations by the address of their class's type name: hashing a pointer is cheaper than hashing
    // the name's text, which the type_index key does on every event. Filled on first use of a class; the
    // map's elements never move (handlers are never removed).
    std::unordered_map<const char*, const Registered*> _byTypeName;
    std::unique_ptr<CpaEventsService> _cpaEventsService;
    GameContext _gameContext;
    std::deque<Delivery> _eventsQueue;
    bool _queueOverflowWarned = false;
    int _reportingFailure = 0;
    // Read by the attribution callback, which may outlive the service in tests.
    std::shared_ptr<AnalyticsService*> _self;
};
