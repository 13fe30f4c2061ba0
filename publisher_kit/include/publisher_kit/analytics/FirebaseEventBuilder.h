// Builds one analytics-SDK event (a name and an ordered parameter list) and sends it, or holds it until the
// SDK is ready.
//
// Parameter order is the wire format: blocks append in the order they are called. Text values are cut to
// 100 UTF-16 units (a character that would be split is left out whole); names are never cut.
//
// Readiness: FirebaseReady turns true once, on the main thread, when FirebaseInit's dependency check has
// succeeded. Until then LogEvent freezes events into a queue of at most MaxQueuedEvents (the oldest is
// dropped, with one warning per overflow); the first LogEvent after readiness sends the backlog in order,
// then its own event. The readiness, the queue and the country code are the kit's state (KitState::Analytics);
// they have their own lock, which is never held while the bus lock is taken.
// SDK failures while sending are not caught here: they reach the caller's guard.
#pragma once

#include "publisher_kit/analytics/AdType.h"
#include "publisher_kit/analytics/AnalyticsBus.h"

#include <platform/sdk/AnalyticsSdk.h>
#include <platform/sdk/MediationSdk.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FirebaseEventBuilder
{
public:
    struct FirebaseEvent
    {
        std::string Name;
        std::vector<platform::AnalyticsParameter> Parameters;
    };

    static constexpr std::size_t MaxTextUnits = 100;
    static constexpr std::size_t MaxQueuedEvents = 500;

    // A builder for aEventName; with an extender, what its Extend makes of it.
    static FirebaseEventBuilder Handle(std::string aEventName, const IAnalyticsEvent::IExtender* aExtender);

    explicit FirebaseEventBuilder(std::string aEventName);

    FirebaseEventBuilder& AddParameter(std::string_view aName, std::string_view aValue);
    FirebaseEventBuilder& AddParameter(std::string_view aName, const char* aValue)
    {
        return AddParameter(aName, std::string_view(aValue));
    }
    FirebaseEventBuilder& AddParameter(std::string_view aName, const std::string& aValue)
    {
        return AddParameter(aName, std::string_view(aValue));
    }
    FirebaseEventBuilder& AddParameter(std::string_view aName, double aValue);
    FirebaseEventBuilder& AddParameter(std::string_view aName, int64_t aValue);
    FirebaseEventBuilder& AddParameter(std::string_view aName, int32_t aValue)
    {
        return AddParameter(aName, static_cast<int64_t>(aValue));
    }
    FirebaseEventBuilder& AddParameter(std::string_view aName, float aValue)
    {
        return AddParameter(aName, static_cast<double>(aValue));
    }

    // aText unchanged when it has at most 100 UTF-16 units, else its first 100 (see above).
    static std::string Truncate(std::string_view aText);

    // Block C: initial and current config version, adjust id, UA campaign type, session event id, session id.
    FirebaseEventBuilder& WithContext(const AnalyticsGameContext& aContext);
    // Block M: "main_level_num".
    FirebaseEventBuilder& WithMainLevel(const AnalyticsGameContext& aContext);
    // Block P: "ad_platform" = "applovinmax".
    FirebaseEventBuilder& ADPlatform();
    // Block T: "ad_type".
    FirebaseEventBuilder& AdType(::AdType aType);
    // Block PL: "placement_id".
    FirebaseEventBuilder& AdPlacement(std::string_view aPlacementId);
    // Block TS: "time_since_start", real seconds since the app started.
    FirebaseEventBuilder& TimeSinceStart();
    // Block AI: the ad-info record, with the mediation configuration's country code read now.
    FirebaseEventBuilder& AdInfo(const platform::MediationAdInfo& aInfo);
    // Block L: "game_type" = "main", then "level_num" when a level is given.
    FirebaseEventBuilder& OnLevel(std::optional<int32_t> aLevel);
    // Block PR, only when present: "duration_sec", "move_count".
    FirebaseEventBuilder& WithProgress(const std::optional<LevelProgress>& aProgress);
    FirebaseEventBuilder& WithDuration(float aDuration);

    // Sends the event (after any backlog) or queues it; see above. The name and parameters go with it, so
    // the builder is spent afterwards.
    void LogEvent();

    const std::string& EventName() const { return _eventName; }
    const std::vector<platform::AnalyticsParameter>& Parameters() const
    {
        Trim();
        return _parameters;
    }

    static bool FirebaseReady();
    // Main thread; set by FirebaseInit once its check has succeeded.
    static void MarkFirebaseReady();
    static std::size_t QueuedEvents();

    // The country code of the mediation SDK's configuration, as the ads service learnt it when the SDK
    // started; empty until then. Main thread.
    static void SetMediationCountryCode(std::string aCode);
    static std::string MediationCountryCode();

private:
    // The next parameter left in the list's room by an earlier event, renamed aName, to be written over (its
    // texts keep their memory); null when none is left, and the caller adds one.
    platform::AnalyticsParameter* Reused(std::string_view aName);
    // Lets go of the earlier event's parameters past this one's.
    void Trim() const;

    std::string _eventName;
    // This event's parameters are the first _count; any after them are an earlier event's, written over.
    mutable std::vector<platform::AnalyticsParameter> _parameters;
    std::size_t _count = 0;
};
