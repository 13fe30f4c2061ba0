// A CPA milestone reached: one attribution-SDK event with the milestone's event token.
#pragma once

#include "publisher_kit/analytics/AnalyticsBus.h"

#include <memory>
#include <string>

class CpaAnalyticsEvent : public IAnalyticsEvent
{
public:
    // aOnce: a once-only milestone, marked as sent ("AdjustCpaTracker.Events." + key) only when the
    // attribution sink has sent it, so one lost before the kit was ready goes out on the next run.
    explicit CpaAnalyticsEvent(std::string aEventKey, bool aOnce = false)
        : _eventKey(std::move(aEventKey)), _once(aOnce)
    {
    }
    const std::string& EventKey() const { return _eventKey; }
    bool Once() const { return _once; }

    // The one shared handler (attribution sink only), made on first use.
    static const std::shared_ptr<const IAnalyticsEventHandler>& Handler();

private:
    std::string _eventKey;
    bool _once;
};
