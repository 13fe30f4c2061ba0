// The analytics bus's contracts: the event marker, the extender, handlers and their four sinks, the shared
// context, and IAnalyticsService as Flintbox::Analytics() hands it out.
//
// A handler serves one event class (its EventType) and implements the sink interfaces it needs; the bus
// calls them in the order console, analytics SDK, publisher client, attribution. Handlers hold no state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class FirebaseEventBuilder;

// The one analytics context of the process; the bus updates it before each dispatch, under its lock.
struct AnalyticsGameContext
{
    std::string CurrentConfigVersion;
    std::string InitialConfigVersion;
    int32_t SessionId = 0;      // 0 until the first GameStartEvent is dispatched
    int32_t SessionEventId = 0; // events dispatched in this session, saturating at INT32_MAX
    int32_t CurrentLevel = 0;   // level of the last dispatched LevelStartEvent
};

// Marker base of every analytics event class.
class IAnalyticsEvent
{
public:
    virtual ~IAnalyticsEvent() = default;

    // Lets one TrackEvent call add parameters to that call's analytics-SDK event, before the common block.
    class IExtender
    {
    public:
        virtual ~IExtender() = default;
        virtual FirebaseEventBuilder& Extend(FirebaseEventBuilder& aBuilder) const = 0;
    };
};

using AnalyticsExtender = std::shared_ptr<const IAnalyticsEvent::IExtender>;

class IAnalyticsEventHandler
{
public:
    virtual ~IAnalyticsEventHandler() = default;
    // The event class served; the registry key.
    virtual std::type_index EventType() const = 0;
};

// Type-erased faces of the four sinks, which the bus calls; handlers implement the typed ones below.
namespace analytics_sinks
{
class DebugSink
{
public:
    virtual ~DebugSink() = default;
    virtual std::type_index DebugSinkType() const = 0;
    virtual void TrackDebug(const IAnalyticsEvent& aEvent, const AnalyticsGameContext& aContext) const = 0;
};
class FirebaseSink
{
public:
    virtual ~FirebaseSink() = default;
    virtual std::type_index FirebaseSinkType() const = 0;
    virtual void TrackFirebase(const IAnalyticsEvent& aEvent, const AnalyticsGameContext& aContext,
                               const IAnalyticsEvent::IExtender* aExtender) const = 0;
};
class TolvarenSink
{
public:
    virtual ~TolvarenSink() = default;
    virtual std::type_index TolvarenSinkType() const = 0;
    virtual void TrackTolvaren(const IAnalyticsEvent& aEvent, const AnalyticsGameContext& aContext) const = 0;
};
class AdjustSink
{
public:
    virtual ~AdjustSink() = default;
    virtual std::type_index AdjustSinkType() const = 0;
    virtual void TrackAdjust(const IAnalyticsEvent& aEvent, const AnalyticsGameContext& aContext) const = 0;
};
} // namespace analytics_sinks

// Console sink; runs on debug devices only.
template <class TEvent> class IDebugEventHandler : public analytics_sinks::DebugSink
{
public:
    virtual void TrackDebugEvent(const TEvent& aEvent, const AnalyticsGameContext& aContext) const = 0;

private:
    std::type_index DebugSinkType() const final { return typeid(TEvent); }
    void TrackDebug(const IAnalyticsEvent& aEvent, const AnalyticsGameContext& aContext) const final
    {
        TrackDebugEvent(static_cast<const TEvent&>(aEvent), aContext);
    }
};

// Analytics-SDK sink (through FirebaseEventBuilder).
template <class TEvent> class IFirebaseEventHandler : public analytics_sinks::FirebaseSink
{
public:
    virtual void TrackFirebaseEvent(const TEvent& aEvent, const AnalyticsGameContext& aContext,
                                    const IAnalyticsEvent::IExtender* aExtender) const = 0;

private:
    std::type_index FirebaseSinkType() const final { return typeid(TEvent); }
    void TrackFirebase(const IAnalyticsEvent& aEvent, const AnalyticsGameContext& aContext,
                       const IAnalyticsEvent::IExtender* aExtender) const final
    {
        TrackFirebaseEvent(static_cast<const TEvent&>(aEvent), aContext, aExtender);
    }
};

// Publisher-client sink.
template <class TEvent> class ITolvarenEventHandler : public analytics_sinks::TolvarenSink
{
public:
    virtual void TrackTolvarenEvent(const TEvent& aEvent, const AnalyticsGameContext& aContext) const = 0;

private:
    std::type_index TolvarenSinkType() const final { return typeid(TEvent); }
    void TrackTolvaren(const IAnalyticsEvent& aEvent, const AnalyticsGameContext& aContext) const final
    {
        TrackTolvarenEvent(static_cast<const TEvent&>(aEvent), aContext);
    }
};

// Attribution sink; runs only while the attribution SDK reports itself enabled.
template <class TEvent> class IAdjustEventHandler : public analytics_sinks::AdjustSink
{
public:
    virtual void TrackAdjustEvent(const TEvent& aEvent, const AnalyticsGameContext& aContext) const = 0;

private:
    std::type_index AdjustSinkType() const final { return typeid(TEvent); }
    void TrackAdjust(const IAnalyticsEvent& aEvent, const AnalyticsGameContext& aContext) const final
    {
        TrackAdjustEvent(static_cast<const TEvent&>(aEvent), aContext);
    }
};

// The handler base that names its event class.
template <class TEvent> class AnalyticsEventHandler : public IAnalyticsEventHandler
{
public:
    std::type_index EventType() const override { return typeid(TEvent); }
};

class IAnalyticsService
{
public:
    virtual ~IAnalyticsService() = default;

    // Adds a handler under its EventType; throws std::invalid_argument
    // ("Event handler already registered for ...") when the class already has one.
    virtual void RegisterEventHandler(std::shared_ptr<const IAnalyticsEventHandler> aHandler) = 0;

    // Reports one event under the class named by T; never lets a failure reach the caller.
    template <class T> void TrackEvent(std::shared_ptr<T> aEvent, AnalyticsExtender aExtender = nullptr)
    {
        static_assert(std::is_base_of_v<IAnalyticsEvent, T>, "TrackEvent needs an analytics event");
        if (aEvent && TrackEventNow(typeid(std::remove_const_t<T>), *aEvent, aExtender))
        {
            return;
        }
        TrackEventOfType(typeid(std::remove_const_t<T>), std::shared_ptr<const IAnalyticsEvent>(std::move(aEvent)),
                         std::move(aExtender));
    }
    template <class T>
        requires std::is_base_of_v<IAnalyticsEvent, T>
    void TrackEvent(T aEvent, AnalyticsExtender aExtender = nullptr)
    {
        // An event that need not wait is dispatched from here: only one that waits is kept on the heap.
        if (TrackEventNow(typeid(T), aEvent, aExtender))
        {
            return;
        }
        TrackEvent(std::make_shared<const T>(std::move(aEvent)), std::move(aExtender));
    }

protected:
    virtual void TrackEventOfType(std::type_index aType, std::shared_ptr<const IAnalyticsEvent> aEvent,
                                  AnalyticsExtender aExtender) = 0;
    // Dispatches aEvent at once when nothing makes it wait, and says whether it did; an event it leaves
    // goes to TrackEventOfType. A service that keeps its events leaves every one.
    virtual bool TrackEventNow(std::type_index /*aType*/, const IAnalyticsEvent& /*aEvent*/,
                               const AnalyticsExtender& /*aExtender*/)
    {
        return false;
    }
};
