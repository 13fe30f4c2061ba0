// The analytics events the ads and start-up code track.
#pragma once

#include "publisher_kit/analytics/AdEvents.h"
#include "publisher_kit/analytics/AdType.h"
#include "publisher_kit/analytics/ConsentEvents.h"
#include "publisher_kit/analytics/SessionEvents.h"
