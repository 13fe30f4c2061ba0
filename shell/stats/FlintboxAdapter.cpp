/*
 * Turns the facade's level events into the kit's own event types. The shorter Track forms wrap
 * their arguments into a property list and end in the last form, which filters by event name,
 * checks that the kit is up, reads the level number and sends the event.
 */
#include "shell/stats/FlintboxAdapter.h"

#include <publisher_kit/Flintbox.h>
#include <publisher_kit/Tolvaren.h>
#include <publisher_kit/analytics/LevelEvents.h>

#include <charconv>

bool FlintboxAdapter::IsReady() const
{
    return Flintbox::Initialized();
}

int64_t FlintboxAdapter::SessionId() const
{
    return Flintbox::Initialized() ? Flintbox::Data().SessionSerialNumber() : 0;
}

std::string FlintboxAdapter::DeviceId() const
{
    return Tolvaren::deviceId;
}

void FlintboxAdapter::Track(const std::string& aId)
{
    // No properties means no level number, so a level event sent this way carries level 0.
    Track(aId, StatsProperties{});
}

void FlintboxAdapter::Track(const std::string& aId, const std::string& aName, const std::string& aValue)
{
    Track(aId, StatsProperties{{aName, aValue}});
}

void FlintboxAdapter::Track(const std::string& aId, const StatsProperties& aProperties)
{
    const bool start = aId == "level_start";
    const bool complete = aId == "level_complete";
    const bool fail = aId == "level_fail";
    if (!start && !complete && !fail)
        return;
    if (!Flintbox::Initialized())
        return;
    const int level = FindIntProperty(aProperties, "level_num", 0);
    try
    {
        IAnalyticsService& analytics = Flintbox::Analytics();
        if (start)
            analytics.TrackEvent(LevelStartEvent(level));
        else if (complete)
            analytics.TrackEvent(LevelCompleteEvent(level));
        else
            analytics.TrackEvent(LevelFailEvent(level));
    }
    catch (const FlintboxNotInitialized&)
    {
        // A kit marked ready without an analytics service (tests): the event has nowhere to go.
    }
}

std::string FlintboxAdapter::FindStringProperty(const StatsProperties& aProperties, const std::string& aTargetKey,
                                                const std::string& aDefaultValue)
{
    for (const StatsProperty& pair : aProperties)
    {
        if (pair.first == aTargetKey)
            return pair.second;
    }
    return aDefaultValue;
}

int FlintboxAdapter::FindIntProperty(const StatsProperties& aProperties, const std::string& aTargetKey,
                                     int aDefaultValue)
{
    for (const StatsProperty& pair : aProperties)
    {
        // The first pair with the key decides: if its text is malformed the default is returned,
        // even when a later pair has the same key.
        if (pair.first != aTargetKey)
            continue;
        const std::string& text = pair.second;
        int value = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        // from_chars accepts a minus sign but no plus, so a leading plus is stepped over: "+7"
        // gives 7.
        if (begin != end && *begin == '+')
            ++begin;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // The whole text has to be one number in int range: "12" gives 12, while "12a" stops short
        // of the end, "" holds no digits and "99999999999" overflows, so these three give the
        // default.
        if (ec != std::errc() || ptr != end || begin == end)
            return aDefaultValue;
        return value;
    }
    return aDefaultValue;
}
