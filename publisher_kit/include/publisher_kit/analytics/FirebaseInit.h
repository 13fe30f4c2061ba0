// The analytics SDK's start-up component on the kit object: on its first frame it asks the SDK to check
// its dependencies. The answer may come on any thread; it is handed to the main thread (MainThread::Post)
// and handled there: on success the SDK's default app is made, the debug log level set on a debug device,
// FirebaseEventBuilder becomes ready, "Firebase ready" is logged and a FirebaseInitEvent is tracked through
// analyticsService (the service object itself; the guarded Flintbox::Analytics() refuses use this early).
// On failure: "Could not resolve all Firebase dependencies: <status>" through Flintbox::LogError, and the
// SDK stays not ready.
#pragma once

#include "publisher_kit/analytics/AnalyticsBus.h"

#include <platform/core/Component.h>
#include <platform/sdk/AnalyticsSdk.h>

#include <memory>

class FirebaseInit : public platform::Component
{
public:
    FirebaseInit();
    ~FirebaseInit() override;

    std::shared_ptr<IAnalyticsService> analyticsService;

    void Start() override;

private:
    void OnDependenciesChecked(platform::DependencyStatus aStatus);

    // Cleared when the component goes, so a late answer finds nothing to call.
    std::shared_ptr<FirebaseInit*> _self;
};
