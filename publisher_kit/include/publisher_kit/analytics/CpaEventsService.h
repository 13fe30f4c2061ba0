// CPA milestones: trackers made from the configuration's cpaEvents, counters kept in the preference store,
// and one CpaAnalyticsEvent (attribution sink only) when a milestone is reached.
//
// Kinds by type: "level_count", "ad_int_count", "ad_rwd_count" fire once when the counter reaches the
// target; "level_completed", "ad_int_impression", "ad_rwd_impression" fire on every new occurrence. A bad
// record (unknown type, empty key, target below 1) becomes a no-op tracker and one failure report.
// At construction the count kinds are given the stored counters, so a target already passed fires then.
// A once-only milestone counts as sent only when the attribution sink has sent it (the flag
// "AdjustCpaTracker.Events." + key); until then it is not fired twice in one process.
//
// Thread: inside the bus's dispatch or the analytics service's construction only.
#pragma once

#include "publisher_kit/FlintboxConfig.h"
#include "publisher_kit/analytics/AdType.h"
#include "publisher_kit/analytics/AnalyticsBus.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CpaAnalyticsEvent;

class CpaEventsService
{
public:
    struct CpaEventDefinition
    {
        static constexpr const char* LevelCount = "level_count";
        static constexpr const char* AdIntCount = "ad_int_count";
        static constexpr const char* AdRwdCount = "ad_rwd_count";
        static constexpr const char* LevelCompleted = "level_completed";
        static constexpr const char* AdIntImpression = "ad_int_impression";
        static constexpr const char* AdRwdImpression = "ad_rwd_impression";
    };

    struct Keys
    {
        static constexpr const char* MaxCompletedLevel = "CpaEventsService.MaxCompletedLevel";
        static constexpr const char* AdImpressionsInt = "CpaEventsService.AdImpressionsInt";
        static constexpr const char* AdImpressionsRwd = "CpaEventsService.AdImpressionsRwd";
        static constexpr const char* TrackedPrefix = "AdjustCpaTracker.Events.";
    };

    class CpaEventTracker
    {
    public:
        CpaEventTracker(CpaEventsService& aService, IAnalyticsService& aAnalytics, std::string aEventKey,
                        std::optional<int32_t> aTargetLimit);
        virtual ~CpaEventTracker() = default;

        virtual void OnLevelCompleted(int32_t /*aMaxLevel*/) {}
        virtual void OnAdIntImpression(int32_t /*aTotalCount*/) {}
        virtual void OnAdRwdImpression(int32_t /*aTotalCount*/) {}

        const std::string& EventKey() const { return _eventKey; }
        const std::optional<int32_t>& TargetLimit() const { return _targetLimit; }
        bool EventTracked() const;

    protected:
        void TrackWithLimit(int32_t aCurrentValue, const char* aDescription);
        void TrackWithoutLimit(const char* aDescription);
        void TrackCpaEvent(const std::string& aEventKey, bool aOnce);

    private:
        CpaEventsService& _service;
        IAnalyticsService& _analyticsService;
        std::string _eventKey;
        std::optional<int32_t> _targetLimit;
        // A tracker without limit sends the same event with the same console line every time: both are
        // made once, on its first event (the event is immutable, so one object serves every dispatch).
        std::string _unlimitedLine;
        std::shared_ptr<const CpaAnalyticsEvent> _unlimitedEvent;
    };

    CpaEventsService(IAnalyticsService& aAnalyticsService, const std::vector<CpaEvent>& aCpaEvents);
    ~CpaEventsService();

    void TrackLevelComplete(int32_t aLevel);
    void TrackAdImpression(AdType aAdType);

    const std::vector<std::unique_ptr<CpaEventTracker>>& Trackers() const { return _eventTrackers; }

    static int32_t MaxCompletedLevel();
    static int32_t AdImpressionsInt();
    static int32_t AdImpressionsRwd();
    // Stores the once-only flag of aEventKey; called by the attribution sink after sending.
    static void MarkEventTracked(const std::string& aEventKey);
    static bool IsEventTracked(const std::string& aEventKey);

private:
    std::unique_ptr<CpaEventTracker> MakeTracker(IAnalyticsService& aAnalytics, const CpaEvent& aRecord);

    std::vector<std::unique_ptr<CpaEventTracker>> _eventTrackers;
    // Once-only keys fired in this process and not yet confirmed by the attribution sink.
    std::set<std::string> _firedOnce;
};
