// A recording double of the kit's analytics service: every tracked event with its class, in order, and the
// classes of the handlers registered.
#pragma once

#include <publisher_kit/analytics/AnalyticsBus.h>

#include <memory>
#include <typeindex>
#include <vector>

class RecordingAnalytics : public IAnalyticsService
{
public:
    struct Entry
    {
        std::type_index type;
        std::shared_ptr<const IAnalyticsEvent> event;
    };
    std::vector<Entry> events;
    std::vector<std::type_index> registered;

    // The events tracked as class T, in order.
    template <class T> std::vector<const T*> Of() const
    {
        std::vector<const T*> out;
        for (const Entry& e : events)
            if (e.type == typeid(T))
                out.push_back(static_cast<const T*>(e.event.get()));
        return out;
    }
    template <class T> size_t Count() const { return Of<T>().size(); }
    std::vector<std::type_index> Types() const
    {
        std::vector<std::type_index> types;
        for (const Entry& e : events)
            types.push_back(e.type);
        return types;
    }

    void RegisterEventHandler(std::shared_ptr<const IAnalyticsEventHandler> aHandler) override
    {
        registered.emplace_back(typeid(*aHandler));
    }

protected:
    void TrackEventOfType(std::type_index aType, std::shared_ptr<const IAnalyticsEvent> aEvent,
                          AnalyticsExtender) override
    {
        events.push_back({aType, std::move(aEvent)});
    }
};
