// The publisher kit's ads service for tests: records every request and answers rewarded ones when the test
// says so (the HUD and meta fixtures).
#pragma once

#include <publisher_kit/KitServices.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class FakeAdsService : public IAdsService
{
public:
    struct Request
    {
        std::string placement;
        std::function<void(bool)> onComplete;
    };

    bool rewardedReady = true;
    std::vector<Request> interstitials;
    std::vector<Request> rewarded;

    void SetUserConsentGranted(bool) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial(const std::string& aPlacement, std::function<void(bool)> aOnComplete) override
    {
        interstitials.push_back({aPlacement, std::move(aOnComplete)});
    }
    bool IsInterstitialReady() override { return true; }
    void ShowInterstitialForced(const std::string& aPlacement, std::function<void(bool)> aOnComplete) override
    {
        interstitials.push_back({aPlacement, std::move(aOnComplete)});
    }
    void ShowRewardedAd(const std::string& aPlacement, std::function<void(bool)> aOnComplete) override
    {
        rewarded.push_back({aPlacement, std::move(aOnComplete)});
    }
    bool IsRewardedAdReady() override { return rewardedReady; }

    // Answers the oldest unanswered rewarded request.
    void AnswerRewarded(bool aEarned)
    {
        ASSERT_FALSE(rewarded.empty());
        auto request = std::move(rewarded.front());
        rewarded.erase(rewarded.begin());
        if (request.onComplete)
            request.onComplete(aEarned);
    }
};

