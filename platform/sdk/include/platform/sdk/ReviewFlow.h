#pragma once

// The app store's in-app review flow: request a flow (yields review information or an error), then launch
// it with that information. Both are AsyncOperations finished on the main thread on a later frame, so a
// routine can `co_await Wait::For(op)`; `succeeded` and `error` tell the outcome. The launch's result says
// nothing about whether the player rated (the store never tells).

#include "platform/core/AsyncOperation.h"
#include "platform/sdk/SdkStandIn.h"

#include <memory>
#include <string>

namespace platform
{

struct ReviewInfo
{
    std::string token; // opaque
};

class ReviewFlowRequest : public AsyncOperation
{
public:
    ReviewInfo info; // valid when done and succeeded
};

class IReviewFlow
{
public:
    virtual ~IReviewFlow() = default;
    virtual std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() = 0;
    virtual AsyncOperationPtr LaunchReviewFlow(const ReviewInfo& aInfo) = 0;
};

// Desktop stand-in. Scripted operations "RequestReviewFlow" (failure: error "review flow unavailable")
// and "LaunchReviewFlow" (failure: error "launch failed"). Under a Never script the operation stays
// unfinished, as with a store that never answers.
class ReviewFlowStandIn : public IReviewFlow, public SdkStandIn
{
public:
    ReviewFlowStandIn();
    std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() override;
    AsyncOperationPtr LaunchReviewFlow(const ReviewInfo& aInfo) override;

    int LaunchCount() const { return _launches; }

private:
    int _requests = 0;
    int _launches = 0;
};

} // namespace platform
