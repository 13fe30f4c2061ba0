// Events of the consent flow.
#pragma once

#include "publisher_kit/analytics/AnalyticsBus.h"

#include <platform/sdk/ConsentSdk.h>

#include <cstdint>
#include <string>

// ConsentType: "UMP" when the consent SDK's flow starts, "default" for the default dialog.
struct ConsentInitEvent : IAnalyticsEvent
{
    explicit ConsentInitEvent(std::string aConsentType) : ConsentType(std::move(aConsentType)) {}
    std::string ConsentType;
};

struct ConsentStatusEvent : IAnalyticsEvent
{
    explicit ConsentStatusEvent(platform::ConsentStatus aStatus) : Status(aStatus) {}
    platform::ConsentStatus Status;
};

// Type: "generic" (information update) or "form".
struct ConsentErrorEvent : IAnalyticsEvent
{
    ConsentErrorEvent(std::string aType, int32_t aErrorCode) : Type(std::move(aType)), ErrorCode(aErrorCode) {}
    std::string Type;
    int32_t ErrorCode;
};

struct ConsentGrantedEvent : IAnalyticsEvent
{
};
