// A failure report: what Flintbox::LogError tracks once the kit is ready, and the CPA set-up's reports.
#pragma once

#include "publisher_kit/analytics/AnalyticsBus.h"

#include <exception>
#include <memory>
#include <string>

class FlintboxExceptionEvent : public IAnalyticsEvent
{
public:
    // Either may be absent: a null cause, an empty message.
    FlintboxExceptionEvent(std::exception_ptr aCause, std::string aMessage)
        : _cause(std::move(aCause)), _message(std::move(aMessage))
    {
    }
    const std::exception_ptr& Cause() const { return _cause; }
    const std::string& Message() const { return _message; }

    // The one shared handler ("exception" to the analytics SDK), made on first use.
    static const std::shared_ptr<const IAnalyticsEventHandler>& Handler();

private:
    std::exception_ptr _cause;
    std::string _message;
};

// The failure's type name and message, as reports show them; "unknown" for a failure that is not a
// std::exception.
struct FailureText
{
    std::string typeName;
    std::string message;
    static FailureText Of(const std::exception_ptr& aFailure);
};
