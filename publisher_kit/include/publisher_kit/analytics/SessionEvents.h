// Events of the app session: the first start, each game start, the analytics SDK becoming ready.
#pragma once

#include "publisher_kit/analytics/AnalyticsBus.h"

#include <cstdint>

struct FirstGameStartEvent : IAnalyticsEvent
{
};

struct GameStartEvent : IAnalyticsEvent
{
    explicit GameStartEvent(int32_t aSessionId) : SessionId(aSessionId) {}
    int32_t SessionId;
};

// Duration: real seconds since the app started, taken when the event is made.
struct FirebaseInitEvent : IAnalyticsEvent
{
    FirebaseInitEvent();
    float Duration;
};
