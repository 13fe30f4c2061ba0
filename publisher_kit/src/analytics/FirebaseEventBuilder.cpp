/*
 * Builds one Firebase event from a name and parameters, then logs it, or queues it until the SDK
 * is marked ready. Calls run from Handle through the parameter methods to LogEvent, which moves
 * the data out and so ends the builder's use. The parameter vector may arrive with old entries:
 * _count tells how many belong to this event, old slots are overwritten in order and Trim cuts the
 * rest. The queue, the ready flag and the country code are shared by all builders and guarded by
 * gLock.
 */
#include "publisher_kit/analytics/FirebaseEventBuilder.h"

#include "publisher_kit/Flintbox.h"
#include "publisher_kit/KitState.h"

#include <platform/core/Log.h>
#include <platform/core/Time.h>
#include <platform/sdk/Sdk.h>

#include <deque>
#include <mutex>

namespace
{
// Guards Kit().analytics.
std::mutex gLock;

// Takes no lock itself; callers must hold gLock before they touch the fields.
KitState::Analytics& Queue()
{
    return Kit().analytics;
}

// Length in bytes of the UTF-8 sequence that starts with aLead and how many UTF-16 units it makes; a byte
// that starts no valid sequence counts as one unit on its own.
void Sequence(std::string_view aText, std::size_t aAt, std::size_t& aBytes, std::size_t& aUnits)
{
    const auto lead = static_cast<unsigned char>(aText[aAt]);
    std::size_t length = 1;
    // 0xC0, 0xC1 and bytes above 0xF4 never start valid UTF-8, and neither do continuation bytes,
    // so they keep length 1.
    if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else if (lead >= 0xE0)
        length = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC2)
        length = 2;
    // A sequence cut off by the end of the text is stepped over byte by byte.
    if (aAt + length > aText.size())
        length = 1;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((static_cast<unsigned char>(aText[aAt + i]) & 0xC0) != 0x80)
        {
            length = 1;
            break;
        }
    }
    aBytes = length;
    // Four-byte sequences lie above U+FFFF and need a surrogate pair. So C3 A9 gives 2 bytes and 1
    // unit, while F0 9F 98 80 gives 4 bytes and 2 units.
    aUnits = length == 4 ? 2 : 1;
}
} // namespace

FirebaseEventBuilder FirebaseEventBuilder::Handle(std::string aEventName, const IAnalyticsEvent::IExtender* aExtender)
{
    FirebaseEventBuilder builder(std::move(aEventName));
    if (aExtender)
    {
        return aExtender->Extend(builder);
    }
    return builder;
}

FirebaseEventBuilder::FirebaseEventBuilder(std::string aEventName)
    : _eventName(std::move(aEventName)), _parameters(platform::TakeParameterRoom())
{
    // Room for the six context parameters and ten more; a longer event still works, as the vector
    // grows.
    _parameters.reserve(16);
}

namespace
{
// How many bytes of aText make its first 100 UTF-16 units (see the header).
std::size_t TruncatedSize(std::string_view aText)
{
    if (aText.size() <= FirebaseEventBuilder::MaxTextUnits)
    {
        // At most one unit per byte: short enough whatever it holds.
        return aText.size();
    }
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < aText.size())
    {
        std::size_t bytes = 0;
        std::size_t sequenceUnits = 0;
        Sequence(aText, at, bytes, sequenceUnits);
        // Stops before a character that would not fit whole: at 99 units a four-byte one would
        // make 101, so the text ends at 99. 150 ASCII letters are cut to 100 bytes, while 60
        // two-byte letters stay whole.
        if (units + sequenceUnits > FirebaseEventBuilder::MaxTextUnits)
        {
            break;
        }
        units += sequenceUnits;
        at += bytes;
    }
    return at;
}
// Writes aText over aOld. In a stream of like events most texts come again as they were, and comparing
// costs less than copying.
void WriteOver(std::string& aOld, std::string_view aText)
{
    if (std::string_view(aOld) != aText)
    {
        aOld.assign(aText);
    }
}
} // namespace

std::string FirebaseEventBuilder::Truncate(std::string_view aText)
{
    return std::string(aText.substr(0, TruncatedSize(aText)));
}

// Returns the next leftover slot with its name set and _count already raised, or null when none is
// left; the caller then raises _count and appends. Either way _count ends at the number of
// parameters added.
platform::AnalyticsParameter* FirebaseEventBuilder::Reused(std::string_view aName)
{
    if (_count == _parameters.size())
    {
        return nullptr;
    }
    platform::AnalyticsParameter& parameter = _parameters[_count++];
    WriteOver(parameter.name, aName);
    return &parameter;
}

// With 10 old entries and 7 added, the last 3 go. Left in place, they would be sent as part of
// this event.
void FirebaseEventBuilder::Trim() const
{
    if (_parameters.size() > _count)
    {
        _parameters.erase(_parameters.begin() + static_cast<std::ptrdiff_t>(_count), _parameters.end());
    }
}

FirebaseEventBuilder& FirebaseEventBuilder::AddParameter(std::string_view aName, std::string_view aValue)
{
    const std::string_view kept = aValue.substr(0, TruncatedSize(aValue));
    if (platform::AnalyticsParameter* parameter = Reused(aName))
    {
        // A slot that already holds text is written over in its own string; one that held a number
        // switches to a string.
        if (auto* text = std::get_if<std::string>(&parameter->value))
        {
            WriteOver(*text, kept);
        }
        else
        {
            parameter->value.emplace<std::string>(kept);
        }
        return *this;
    }
    ++_count;
    _parameters.emplace_back(std::string(aName), std::string(kept));
    return *this;
}

FirebaseEventBuilder& FirebaseEventBuilder::AddParameter(std::string_view aName, double aValue)
{
    if (platform::AnalyticsParameter* parameter = Reused(aName))
    {
        parameter->value = aValue;
        return *this;
    }
    ++_count;
    _parameters.emplace_back(std::string(aName), aValue);
    return *this;
}

FirebaseEventBuilder& FirebaseEventBuilder::AddParameter(std::string_view aName, int64_t aValue)
{
    if (platform::AnalyticsParameter* parameter = Reused(aName))
    {
        parameter->value = aValue;
        return *this;
    }
    ++_count;
    _parameters.emplace_back(std::string(aName), aValue);
    return *this;
}

FirebaseEventBuilder& FirebaseEventBuilder::WithContext(const AnalyticsGameContext& aContext)
{
    const auto& attribution = platform::Sdk::Attribution();
    AddParameter("initial_config_version", aContext.InitialConfigVersion);
    AddParameter("current_config_version", aContext.CurrentConfigVersion);
    // With attribution disabled the parameter is still sent, with empty text.
    AddParameter("adjust_id", attribution.IsEnabled() ? attribution.GetAdid() : std::string());
    AddParameter("ua_campaign_type", ToString(Flintbox::UA().GetCampaignType()));
    AddParameter("session_event_id", aContext.SessionEventId);
    AddParameter("session_id", aContext.SessionId);
    return *this;
}

FirebaseEventBuilder& FirebaseEventBuilder::WithMainLevel(const AnalyticsGameContext& aContext)
{
    return AddParameter("main_level_num", aContext.CurrentLevel);
}

FirebaseEventBuilder& FirebaseEventBuilder::ADPlatform() { return AddParameter("ad_platform", "applovinmax"); }

FirebaseEventBuilder& FirebaseEventBuilder::AdType(::AdType aType)
{
    return AddParameter("ad_type", AdTypeExtensions::AsStatValue(aType));
}

FirebaseEventBuilder& FirebaseEventBuilder::AdPlacement(std::string_view aPlacementId)
{
    return AddParameter("placement_id", aPlacementId);
}

FirebaseEventBuilder& FirebaseEventBuilder::TimeSinceStart()
{
    return AddParameter("time_since_start", platform::Time::realtimeSinceStartup());
}

// The network name goes out twice, as ad_source and as network_name. The country code is the one
// stored at this moment; a later change does not reach events already built.
FirebaseEventBuilder& FirebaseEventBuilder::AdInfo(const platform::MediationAdInfo& aInfo)
{
    AddParameter("ad_source", aInfo.networkName);
    AddParameter("ad_unit_name", aInfo.adUnitIdentifier);
    AddParameter("ad_format", aInfo.adFormat);
    AddParameter("country_code", MediationCountryCode());
    AddParameter("network_name", aInfo.networkName);
    AddParameter("network_placement", aInfo.networkPlacement);
    AddParameter("waterfall_name", aInfo.waterfallInfo.name);
    AddParameter("waterfall_test_name", aInfo.waterfallInfo.testName);
    AddParameter("creative_id", aInfo.creativeIdentifier);
    AddParameter("currency", "USD");
    AddParameter("value", aInfo.revenue);
    return *this;
}

FirebaseEventBuilder& FirebaseEventBuilder::OnLevel(std::optional<int32_t> aLevel)
{
    AddParameter("game_type", "main");
    // Without a level only game_type is added, so no made-up level number is reported.
    if (aLevel)
    {
        AddParameter("level_num", *aLevel);
    }
    return *this;
}

FirebaseEventBuilder& FirebaseEventBuilder::WithProgress(const std::optional<LevelProgress>& aProgress)
{
    if (aProgress)
    {
        AddParameter("duration_sec", aProgress->durationSec);
        AddParameter("move_count", aProgress->moveCount);
    }
    return *this;
}

FirebaseEventBuilder& FirebaseEventBuilder::WithDuration(float aDuration) { return AddParameter("duration", aDuration); }

void FirebaseEventBuilder::LogEvent()
{
    KitState::Analytics& queue = Queue();
    // Held through the SDK calls too, so threads cannot mix their events into a flush. The mutex
    // is not recursive: nothing called below may enter the locking functions here again.
    std::lock_guard lock(gLock);
    if (queue.firebaseReady)
    {
        auto& sdk = platform::Sdk::Analytics();
        // Events that waited go out before the current one, which keeps the order in which they
        // were logged.
        while (!queue.events.empty())
        {
            // Taken off first: an SDK failure on one queued event must not send it again next time.
            FirebaseEvent queued = std::move(queue.events.front());
            queue.events.pop_front();
            sdk.LogEvent(queued.Name, std::move(queued.Parameters));
        }
        queue.overflowWarned = false;
        Trim();
        sdk.LogEvent(_eventName, std::move(_parameters));
        return;
    }
    // At the limit the oldest event makes way for the new one, so the queue does not grow past
    // MaxQueuedEvents. The warning appears for the first drop, not for each.
    if (queue.events.size() >= MaxQueuedEvents)
    {
        queue.events.pop_front();
        if (!queue.overflowWarned)
        {
            queue.overflowWarned = true;
            platform::LogWarning("Flintbox", "Analytics SDK queue full (" + std::to_string(MaxQueuedEvents) +
                                                 " events before the SDK is ready): dropping the oldest");
        }
    }
    Trim();
    queue.events.push_back({std::move(_eventName), std::move(_parameters)});
}

std::size_t FirebaseEventBuilder::QueuedEvents()
{
    KitState::Analytics& queue = Queue();
    std::lock_guard lock(gLock);
    return queue.events.size();
}

void FirebaseEventBuilder::SetMediationCountryCode(std::string aCode)
{
    KitState::Analytics& queue = Queue();
    std::lock_guard lock(gLock);
    queue.countryCode = std::move(aCode);
}

std::string FirebaseEventBuilder::MediationCountryCode()
{
    KitState::Analytics& queue = Queue();
    std::lock_guard lock(gLock);
    return queue.countryCode;
}

bool FirebaseEventBuilder::FirebaseReady()
{
    std::lock_guard lock(gLock);
    return Queue().firebaseReady;
}

// Only raises the flag; queued events stay where they are until the next LogEvent.
void FirebaseEventBuilder::MarkFirebaseReady()
{
    std::lock_guard lock(gLock);
    Queue().firebaseReady = true;
}
