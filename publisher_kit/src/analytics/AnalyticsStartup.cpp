/*
 * Creates the analytics service from the data service's values, hands it to a FirebaseInit
 * component on the kit object and reports the game start.
 */
#include "publisher_kit/analytics/AnalyticsStartup.h"

#include "publisher_kit/analytics/FirebaseInit.h"
#include "publisher_kit/analytics/SessionEvents.h"

std::shared_ptr<AnalyticsService> InitAnalytics(platform::GameObject& aKitObject, const IDataService& aData)
{
    auto* firebaseInit = aKitObject.AddComponent<FirebaseInit>();
    auto service = std::make_shared<AnalyticsService>(aData.CpaEvents(), aData.CurrentConfigVersion(),
                                                      aData.InitialConfigVersion());
    firebaseInit->analyticsService = service;
    // On a first launch this event is tracked before GameStartEvent, so both go out.
    if (aData.IsFirstGameStart())
    {
        service->TrackEvent(std::make_shared<const FirstGameStartEvent>());
    }
    service->TrackEvent(std::make_shared<const GameStartEvent>(aData.SessionSerialNumber()));
    return service;
}
