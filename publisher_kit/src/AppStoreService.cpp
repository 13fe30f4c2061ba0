/*
 * Runs the store's review prompt as a two-step routine on the calling component: request the flow,
 * then launch it with the info that came back. A failed request ends the routine quietly, so
 * callers learn no outcome.
 */
#include "publisher_kit/AppStoreService.h"

#include "publisher_kit/Flintbox.h"

#include <platform/sdk/Sdk.h>

void AppStoreService::ShowRateUsDialog(platform::Component& aHost)
{
    Flintbox::Log("Flintbox ShowRateUsDialog");
    aHost.StartRoutine(ReviewRoutine());
}

platform::Routine AppStoreService::ReviewRoutine()
{
    std::shared_ptr<platform::ReviewFlowRequest> request = platform::Sdk::Review().RequestReviewFlow();
    co_await platform::Wait::For(request);
    if (!request->succeeded)
    {
        co_return;
    }
    platform::AsyncOperationPtr launch = platform::Sdk::Review().LaunchReviewFlow(request->info);
    co_await platform::Wait::For(launch);
}

void ReviewPopUp::ShowReviewDialog() { Flintbox::AppStore().ShowRateUsDialog(*this); }
