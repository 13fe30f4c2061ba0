/*
 * Keeps stored counters of completed levels and ad impressions and turns them into CPA events,
 * with one tracker for each configured record. A level or ad call first saves the new counter,
 * then passes it to the trackers, and a tracker reacts through the callback it overrides. Trackers
 * with a limit fire once, held back by a stored flag and by the service's in-memory _firedOnce
 * set; the others fire on each matching call. The constructor builds the trackers and then checks
 * the stored counters against their targets.
 */
#include "publisher_kit/analytics/CpaEventsService.h"

#include "publisher_kit/analytics/CpaAnalyticsEvent.h"
#include "publisher_kit/analytics/FlintboxExceptionEvent.h"

#include <platform/core/Log.h>
#include <platform/prefs/PlayerPrefs.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <stdexcept>

namespace
{
void Console(std::string_view aText) { platform::LogInfo("Flintbox", aText); }

int32_t ReadCounter(const char* aKey) { return platform::PlayerPrefs::GetInt(aKey, 0); }

void WriteCounter(const char* aKey, int32_t aValue)
{
    platform::PlayerPrefs::SetInt(aKey, aValue);
    platform::PlayerPrefs::Save();
}

using Tracker = CpaEventsService::CpaEventTracker;

class LevelCountCpaEventTracker final : public Tracker
{
public:
    using Tracker::Tracker;
    void OnLevelCompleted(int32_t aMaxLevel) override { TrackWithLimit(aMaxLevel, "Level count"); }
};

class AdIntCountCpaEventTracker final : public Tracker
{
public:
    using Tracker::Tracker;
    void OnAdIntImpression(int32_t aTotalCount) override
    {
        TrackWithLimit(aTotalCount, "Interstitial AD impression count");
    }
};

class AdRwdCountCpaEventTracker final : public Tracker
{
public:
    using Tracker::Tracker;
    void OnAdRwdImpression(int32_t aTotalCount) override
    {
        TrackWithLimit(aTotalCount, "Rewarded AD impression count");
    }
};

// Ignores the level number. TrackLevelComplete drops levels at or below the stored maximum, so
// this fires once per new maximum and not on replays.
class LevelCompletedCpaEventTracker final : public Tracker
{
public:
    using Tracker::Tracker;
    void OnLevelCompleted(int32_t) override { TrackWithoutLimit("Level completed"); }
};

class AdIntImpressionCpaEventTracker final : public Tracker
{
public:
    using Tracker::Tracker;
    void OnAdIntImpression(int32_t) override { TrackWithoutLimit("Interstitial AD impression"); }
};

class AdRwdImpressionCpaEventTracker final : public Tracker
{
public:
    using Tracker::Tracker;
    void OnAdRwdImpression(int32_t) override { TrackWithoutLimit("Rewarded AD impression"); }
};

// Stands in for a record whose tracker could not be built. It has no target, so the constructor's
// check of stored counters skips it.
class NoopCpaEventTracker final : public Tracker
{
public:
    NoopCpaEventTracker(CpaEventsService& aService, IAnalyticsService& aAnalytics)
        : Tracker(aService, aAnalytics, "noop", std::nullopt)
    {
    }
};

bool IsBlank(const std::string& aText)
{
    // True for empty text too, as all_of accepts an empty range. The unsigned char parameter
    // matters: std::isspace is undefined for most negative values.
    return std::all_of(aText.begin(), aText.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
} // namespace

CpaEventsService::CpaEventTracker::CpaEventTracker(CpaEventsService& aService, IAnalyticsService& aAnalytics,
                                                   std::string aEventKey, std::optional<int32_t> aTargetLimit)
    : _service(aService), _analyticsService(aAnalytics), _eventKey(std::move(aEventKey)), _targetLimit(aTargetLimit)
{
    if (IsBlank(_eventKey))
    {
        throw std::invalid_argument("Event key is empty");
    }
    // A missing target is allowed, zero or less is not. The service constructor catches the throw,
    // reports it and carries on.
    if (_targetLimit && *_targetLimit < 1)
    {
        throw std::invalid_argument("targetLimit must be a positive number for event: " + _eventKey);
    }
}

bool CpaEventsService::CpaEventTracker::EventTracked() const { return IsEventTracked(_eventKey); }

void CpaEventsService::CpaEventTracker::TrackWithLimit(int32_t aCurrentValue, const char* aDescription)
{
    // With a target of 10, a value of 9 returns here and 10 or 12 goes on. Without a target the
    // first call fires. The set belongs to the service, so two limited trackers with the same key
    // fire once between them.
    if (EventTracked() || _service._firedOnce.contains(_eventKey) || (_targetLimit && aCurrentValue < *_targetLimit))
    {
        return;
    }
    // Marked as sent by the attribution sink once it has really gone out; until then not fired again.
    _service._firedOnce.insert(_eventKey);
    TrackCpaEvent(_eventKey, true);
    Console("[CPA " + _eventKey + "] " + aDescription + ":" + std::to_string(aCurrentValue) + "/" +
            (_targetLimit ? std::to_string(*_targetLimit) : std::string()));
}

void CpaEventsService::CpaEventTracker::TrackWithoutLimit(const char* aDescription)
{
    // The event's content stays the same for this tracker, so one shared instance serves every
    // call. Its false flag keeps the handler from marking the key as sent.
    if (!_unlimitedEvent)
    {
        _unlimitedEvent = std::make_shared<const CpaAnalyticsEvent>(_eventKey, false);
    }
    _analyticsService.TrackEvent(_unlimitedEvent);
    // Checked after tracking, because the log level decides only whether the console line is built
    // and written.
    if (platform::MinimumLogLevel() > platform::LogLevel::Info)
    {
        return;
    }
    if (_unlimitedLine.empty())
    {
        _unlimitedLine = "[CPA " + _eventKey + "] " + aDescription;
    }
    Console(_unlimitedLine);
}

void CpaEventsService::CpaEventTracker::TrackCpaEvent(const std::string& aEventKey, bool aOnce)
{
    _analyticsService.TrackEvent(std::make_shared<const CpaAnalyticsEvent>(aEventKey, aOnce));
}

// Count types take the record's value as their target; the three others pass none and fire per
// occurrence. Types match by exact text, and an unknown one throws to the constructor.
std::unique_ptr<CpaEventsService::CpaEventTracker> CpaEventsService::MakeTracker(IAnalyticsService& aAnalytics,
                                                                                 const CpaEvent& aRecord)
{
    using D = CpaEventDefinition;
    const std::string& type = aRecord.type;
    const std::string& key = aRecord.eventKey;
    if (type == D::LevelCount)
        return std::make_unique<LevelCountCpaEventTracker>(*this, aAnalytics, key, aRecord.value);
    if (type == D::AdIntCount)
        return std::make_unique<AdIntCountCpaEventTracker>(*this, aAnalytics, key, aRecord.value);
    if (type == D::AdRwdCount)
        return std::make_unique<AdRwdCountCpaEventTracker>(*this, aAnalytics, key, aRecord.value);
    if (type == D::LevelCompleted)
        return std::make_unique<LevelCompletedCpaEventTracker>(*this, aAnalytics, key, std::nullopt);
    if (type == D::AdIntImpression)
        return std::make_unique<AdIntImpressionCpaEventTracker>(*this, aAnalytics, key, std::nullopt);
    if (type == D::AdRwdImpression)
        return std::make_unique<AdRwdImpressionCpaEventTracker>(*this, aAnalytics, key, std::nullopt);
    throw std::invalid_argument("Unsupported CPA event type: " + type);
}

CpaEventsService::CpaEventsService(IAnalyticsService& aAnalyticsService, const std::vector<CpaEvent>& aCpaEvents)
{
    for (const CpaEvent& record : aCpaEvents)
    {
        // One bad record must not stop the rest, so its failure is tracked as an event and the
        // loop goes on.
        try
        {
            _eventTrackers.push_back(MakeTracker(aAnalyticsService, record));
        }
        catch (...)
        {
            aAnalyticsService.TrackEvent(std::make_shared<const FlintboxExceptionEvent>(
                std::current_exception(), "Failure while setup CPA event tracker @ " + record.type));
            _eventTrackers.push_back(std::make_unique<NoopCpaEventTracker>(*this, aAnalyticsService));
        }
    }
    // A target the stored counters already reach fires now (a milestone added after the player passed it).
    for (const auto& tracker : _eventTrackers)
    {
        // Per-occurrence trackers have no target; run here, they would send an event at every
        // start.
        if (!tracker->TargetLimit())
        {
            continue;
        }
        // The concrete class tells which counter to compare. With 30 as the stored level, a new
        // target of 20 fires and one of 40 waits.
        if (dynamic_cast<LevelCountCpaEventTracker*>(tracker.get()))
            tracker->OnLevelCompleted(MaxCompletedLevel());
        else if (dynamic_cast<AdIntCountCpaEventTracker*>(tracker.get()))
            tracker->OnAdIntImpression(AdImpressionsInt());
        else if (dynamic_cast<AdRwdCountCpaEventTracker*>(tracker.get()))
            tracker->OnAdRwdImpression(AdImpressionsRwd());
    }
}

CpaEventsService::~CpaEventsService() = default;

// Only a new maximum counts. With 12 stored, levels 7 and 12 return, while 15 is saved and passed
// on. A missing counter reads as 0, so level 0 never counts.
void CpaEventsService::TrackLevelComplete(int32_t aLevel)
{
    if (MaxCompletedLevel() >= aLevel)
    {
        return;
    }
    WriteCounter(Keys::MaxCompletedLevel, aLevel);
    for (const auto& tracker : _eventTrackers)
    {
        tracker->OnLevelCompleted(aLevel);
    }
}

// Banner and MRec impressions match neither branch and change nothing. The trackers get the count
// that includes this impression.
void CpaEventsService::TrackAdImpression(AdType aAdType)
{
    if (aAdType == AdType::Rewarded)
    {
        const int32_t count = AdImpressionsRwd() + 1;
        WriteCounter(Keys::AdImpressionsRwd, count);
        for (const auto& tracker : _eventTrackers)
        {
            tracker->OnAdRwdImpression(count);
        }
    }
    else if (aAdType == AdType::Interstitial)
    {
        const int32_t count = AdImpressionsInt() + 1;
        WriteCounter(Keys::AdImpressionsInt, count);
        for (const auto& tracker : _eventTrackers)
        {
            tracker->OnAdIntImpression(count);
        }
    }
}

int32_t CpaEventsService::MaxCompletedLevel() { return ReadCounter(Keys::MaxCompletedLevel); }
int32_t CpaEventsService::AdImpressionsInt() { return ReadCounter(Keys::AdImpressionsInt); }
int32_t CpaEventsService::AdImpressionsRwd() { return ReadCounter(Keys::AdImpressionsRwd); }

// Called by the attribution handler for once-only events; EventTracked reads the flag back, also
// in later runs.
void CpaEventsService::MarkEventTracked(const std::string& aEventKey)
{
    platform::PlayerPrefs::SetInt(std::string(Keys::TrackedPrefix) + aEventKey, 1);
    platform::PlayerPrefs::Save();
}

bool CpaEventsService::IsEventTracked(const std::string& aEventKey)
{
    return platform::PlayerPrefs::GetInt(std::string(Keys::TrackedPrefix) + aEventKey, 0) == 1;
}
