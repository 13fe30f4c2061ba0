/*
 * Imitates an app review prompt in two steps: a request yields a token, and a launch needs that
 * token. Both return an object at once that is marked done later by the scripted answer.
 */
#include "platform/sdk/ReviewFlow.h"

namespace platform
{

ReviewFlowStandIn::ReviewFlowStandIn() : SdkStandIn("review") {}

std::shared_ptr<ReviewFlowRequest> ReviewFlowStandIn::RequestReviewFlow()
{
    Record("RequestReviewFlow");
    auto request = std::make_shared<ReviewFlowRequest>();
    const SdkScript script = NextScript("RequestReviewFlow");
    // The number is taken before the outcome is known, so a failed request uses one up too. From a
    // count of 0, the first token is "review-1".
    const std::string token = "review-" + std::to_string(++_requests);
    Answer(script,
           [request, token, success = script.success]
           {
               if (success)
               {
                   // The callback shares ownership of the request, so it stays valid if the caller
                   // drops it. The token is written before MarkDone so that it is there on
                   // completion.
                   request->info.token = token;
                   request->MarkDone(true);
               }
               else
               {
                   request->MarkDone(false, "review flow unavailable");
               }
           });
    return request;
}

AsyncOperationPtr ReviewFlowStandIn::LaunchReviewFlow(const ReviewInfo& aInfo)
{
    Record("LaunchReviewFlow", {{"token", aInfo.token}});
    auto operation = std::make_shared<AsyncOperation>();
    const SdkScript script = NextScript("LaunchReviewFlow");
    // Any token that is not empty is accepted; it is not compared with those handed out.
    const bool valid = !aInfo.token.empty();
    Answer(script,
           [this, operation, valid, success = script.success]
           {
               if (success && valid)
               {
                   ++_launches;
                   operation->MarkDone(true);
               }
               else
               {
                   operation->MarkDone(false, valid ? "launch failed" : "no review information");
               }
           });
    return operation;
}

} // namespace platform
