/*
 * Asks the analytics SDK to check its dependencies and, if they are available, creates the default
 * app, marks the event builder ready and tracks the init event. The answer travels from the SDK's
 * callback through a main-thread post to OnDependenciesChecked. Both hops carry a weak handle to
 * the component, so an answer that arrives after its destruction is dropped.
 */
#include "publisher_kit/analytics/FirebaseInit.h"

#include "publisher_kit/Flintbox.h"
#include "publisher_kit/analytics/FirebaseEventBuilder.h"
#include "publisher_kit/analytics/SessionEvents.h"

#include <platform/core/MainThread.h>
#include <platform/sdk/Sdk.h>

#include <stdexcept>

FirebaseInit::FirebaseInit() : _self(std::make_shared<FirebaseInit*>(this)) {}

FirebaseInit::~FirebaseInit() { *_self = nullptr; }

void FirebaseInit::Start()
{
    platform::Sdk::Analytics().CheckAndFixDependencies(
        [self = std::weak_ptr<FirebaseInit*>(_self)](platform::DependencyStatus aStatus)
        {
            // The real SDK answers on a worker thread: readiness, the backlog and the event go to the main
            // thread, in the order the answers came.
            platform::MainThread::Post(
                [self, aStatus]
                {
                    if (const auto component = self.lock(); component && *component)
                    {
                        (*component)->OnDependenciesChecked(aStatus);
                    }
                });
        });
}

void FirebaseInit::OnDependenciesChecked(platform::DependencyStatus aStatus)
{
    if (aStatus != platform::DependencyStatus::Available)
    {
        // One text serves as both log message and exception. Returning here leaves the builder
        // unmarked and the init event untracked.
        const std::string text =
            std::string("Could not resolve all Firebase dependencies: ") + platform::DependencyStatusName(aStatus);
        Flintbox::LogError(text, std::make_exception_ptr(std::runtime_error(text)));
        return;
    }
    auto& sdk = platform::Sdk::Analytics();
    sdk.CreateDefaultApp();
    if (Flintbox::IsDebugDevice())
    {
        sdk.SetLogLevel(platform::AnalyticsLogLevel::Debug);
    }
    // Must follow CreateDefaultApp and precede TrackEvent, so that the init event finds the
    // builder ready.
    FirebaseEventBuilder::MarkFirebaseReady();
    Flintbox::Log("Firebase ready");
    if (analyticsService)
    {
        analyticsService->TrackEvent(std::make_shared<const FirebaseInitEvent>());
    }
}
