// The kit's built-in handlers, in their registration order (the two shared handlers of CpaAnalyticsEvent and
// FlintboxExceptionEvent are registered after these).
#pragma once

#include "publisher_kit/analytics/AnalyticsBus.h"

#include <memory>
#include <vector>

namespace kit_analytics
{
std::vector<std::shared_ptr<const IAnalyticsEventHandler>> BuiltInHandlers();
} // namespace kit_analytics
