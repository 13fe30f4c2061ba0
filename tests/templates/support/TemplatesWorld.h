// The shell's Menu world with the template screens' types and ads whose rewarded answers the test gives
// (held until Answer), so that late and missing answers can be played.
#pragma once

#include "tests/shell/support/MenuWorld.h"

#include "meta/win/RollerEnlarger.h"

#include <framework/ZilEntity.h>

#include <functional>
#include <string>
#include <vector>

namespace templatestest
{

// Interstitials are answered at once with success, while rewarded requests wait in a queue until
// the test calls Answer. Both kinds record their placement, so a test can check what was asked for
// and in which order.
class HeldAds : public IAdsService
{
public:
    std::vector<std::string> interstitials;
    std::vector<std::string> rewarded;
    // Callbacks leave this list as they are answered, but the names in rewarded stay, so the two
    // sizes differ after the first answer.
    std::vector<std::function<void(bool)>> pending;

    void SetUserConsentGranted(bool) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial(const std::string& aPlacement, std::function<void(bool)> aOnComplete) override
    {
        interstitials.push_back(aPlacement);
        if (aOnComplete)
            aOnComplete(true);
    }
    bool IsInterstitialReady() override { return true; }
    void ShowInterstitialForced(const std::string& aPlacement, std::function<void(bool)> aOnComplete) override
    {
        // Forced requests go into the same list as ordinary ones, so a test cannot tell them
        // apart.
        ShowInterstitial(aPlacement, std::move(aOnComplete));
    }
    void ShowRewardedAd(const std::string& aPlacement, std::function<void(bool)> aOnComplete) override
    {
        rewarded.push_back(aPlacement);
        pending.push_back(std::move(aOnComplete));
    }
    bool IsRewardedAdReady() override { return true; }
    // Answers the oldest pending request.
    void Answer(bool aEarned)
    {
        // A failed ASSERT leaves only this function, and the calling test carries on.
        ASSERT_FALSE(pending.empty()) << "no rewarded request is pending";
        // The callback is taken out of the queue before it runs, so it may request another ad
        // without disturbing the list.
        auto answer = std::move(pending.front());
        pending.erase(pending.begin());
        answer(aEarned);
    }
};

struct TemplatesWorld : shelltest::MenuWorld
{
    TemplatesWorld()
    {
        if (registry.Find("RollerEnlarger") == nullptr)
            registry.Register<RollerEnlarger>("RollerEnlarger");
        if (registry.Find("ZilEntity") == nullptr)
            registry.Register<ZilEntity>("ZilEntity");
        // heldAds is created by its member initializer before this body runs. Worlds derived from
        // this one build their screens later still, so those find the services already in place.
        Flintbox::Services services;
        services.data = data;
        services.ads = heldAds;
        Flintbox::MarkInitialized(services);
    }
    std::shared_ptr<HeldAds> heldAds = std::make_shared<HeldAds>();
};

} // namespace templatestest
