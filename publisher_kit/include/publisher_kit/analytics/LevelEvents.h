// Events of one level's road: start, restart, completion and failure.
#pragma once

#include "publisher_kit/analytics/AdType.h"
#include "publisher_kit/analytics/AnalyticsBus.h"

#include <cstdint>
#include <optional>

struct LevelStartEvent : IAnalyticsEvent
{
    explicit LevelStartEvent(int32_t aLevel) : Level(aLevel) {}
    int32_t Level;
};

struct LevelRestartEvent : IAnalyticsEvent
{
    explicit LevelRestartEvent(int32_t aLevel) : Level(aLevel) {}
    int32_t Level;
};

// AnalyticsService's SideEffect enumeration has an entry for this class and for LevelStartEvent,
// but none for a restart or a failure.
struct LevelCompleteEvent : IAnalyticsEvent
{
    explicit LevelCompleteEvent(int32_t aLevel, std::optional<LevelProgress> aProgress = std::nullopt)
        : Level(aLevel), Progress(aProgress)
    {
    }
    int32_t Level;
    // Empty when the caller passes no progress. FirebaseEventBuilder::WithProgress adds duration
    // and move count only when a value is present, so empty must not be replaced by zeros.
    std::optional<LevelProgress> Progress;
};

struct LevelFailEvent : IAnalyticsEvent
{
    explicit LevelFailEvent(int32_t aLevel, std::optional<LevelProgress> aProgress = std::nullopt)
        : Level(aLevel), Progress(aProgress)
    {
    }
    int32_t Level;
    std::optional<LevelProgress> Progress;
};
