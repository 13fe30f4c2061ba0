// The analytics step of the kit's start-up: adds FirebaseInit to the kit object, creates the analytics
// service from the data service's CPA list and configuration versions, then tracks FirstGameStartEvent (on
// the player's first start only) and GameStartEvent with the session serial number. Both wait in the bus
// queue until the kit is ready.
#pragma once

#include "publisher_kit/KitServices.h"
#include "publisher_kit/analytics/AnalyticsService.h"

#include <platform/core/GameObject.h>

#include <memory>

std::shared_ptr<AnalyticsService> InitAnalytics(platform::GameObject& aKitObject, const IDataService& aData);
