#include "KitStatics.h"
#include "AdsFixture.h"

#include <publisher_kit/analytics/AdEvents.h>
#include <publisher_kit/analytics/ConsentEvents.h>
#include <publisher_kit/analytics/SessionEvents.h>

#include <cmath>

using platform::SdkScript;

// ---- interstitial gate ----

TEST_F(AdsTest, GateCountsFromAppStartAndFromTheLastInterstitialAndRewardedAd)
{
    MarkKitReady();
    StartSlots();
    float t = 0.0f;
    // The service reads its clock through this lambda, which holds t by reference, so a test moves
    // time just by assigning t.
    AdsService::ApplovinMaxAdsService ads(false, true, data, [&t] { return t; });

    // The defaults: 30 s after start; 35 s after an interstitial; 45 s after a rewarded ad. Both last
    // times start at 0, so with the defaults nothing shows before 45 s.
    struct Case
    {
        float at;
        bool allowed;
    };
    // With both waits at 0 the 30 s after the start are the one rule left. Otherwise 30 s would
    // still be refused, because the last rewarded ad counts as shown at 0 and blocks until 45 s.
    data->record.adConfig.skipAfterAnyInterstitial = 0;
    data->record.adConfig.skipAfterAnyRewarded = 0;
    for (const Case c : {Case{29.0f, false}, Case{30.0f, true}})
    {
        t = c.at;
        EXPECT_EQ(ads.CanShowInterstitial(), c.allowed) << "t=" << c.at;
    }
    data->record.adConfig = AdConfig{};

    // 100 s is far beyond the start rule and the rewarded wait, so the limit seen here, 100 + 35 =
    // 135, belongs to the interstitial alone.
    t = 100.0f;
    ads.RecordInterstitialPerformed();
    for (const Case c : {Case{134.0f, false}, Case{135.0f, true}})
    {
        t = c.at;
        EXPECT_EQ(ads.CanShowInterstitial(), c.allowed) << "34/35 s after an interstitial, t=" << c.at;
    }

    // 200 + 45 = 245. The interstitial recorded at 100 s ran out at 135 s and no longer plays a
    // part.
    t = 200.0f;
    ads.RecordRewardedPerformed();
    for (const Case c : {Case{244.0f, false}, Case{245.0f, true}})
    {
        t = c.at;
        EXPECT_EQ(ads.CanShowInterstitial(), c.allowed) << "44/45 s after a rewarded ad, t=" << c.at;
    }
}

TEST_F(AdsTest, RefusedInterstitialAnswersFalseAtOnceAndForcedShowIgnoresTheGate)
{
    MarkKitReady();
    StartSlots();
    // 40 s satisfies the start rule (30) and the interstitial wait (35) but not the rewarded wait
    // (45), so the gate is closed.
    float t = 40.0f;
    AdsService::ApplovinMaxAdsService ads(false, true, data, [&t] { return t; });

    std::vector<bool> answers;
    ads.ShowInterstitial("inter_level_between", [&](bool aOk) { answers.push_back(aOk); });
    // The answer is checked before a frame has run: a refusal calls back inside the call itself.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(mediation().CountCalls("ShowInterstitial"), 0u) << "a refused show asks the SDK for nothing";
    EXPECT_EQ(analytics->Count<AdRequestEvent>(), 0u);

    ads.ShowInterstitialForced("forced", [&](bool aOk) { answers.push_back(aOk); });
    EXPECT_EQ(mediation().CountCalls("ShowInterstitial"), 1u);
    // Unlike a refusal, a real show needs frames to pass before its dismissal is reported.
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(ads.LastInterstitialPerformedAt(), 40.0f) << "the dismissal is the new cooldown start";

    // 74 s is 34 s after the forced show at 40 s and beyond the 45 s of the rewarded wait, so the
    // refusal comes from the cooldown that the forced show started.
    t = 74.0f;
    ads.ShowInterstitial("again", [&](bool aOk) { answers.push_back(aOk); });
    EXPECT_EQ(answers.back(), false);
}

// ---- reloads ----

TEST_F(AdsTest, FailedLoadsBackOffInGameTimeAndStandStillAtTimeScaleZero)
{
    MarkKitReady();
    // SetScript answers each load this way until it is replaced, where QueueScript is used for
    // single answers.
    mediation().SetScript("LoadInterstitial", SdkScript::Now(false));
    auto* slots = kitObject->AddComponent<ApplovinMax>();

    // Game time of each failure and of each load call that follows it.
    std::vector<float> failedAt;
    mediation().OnInterstitialLoadFailed.Subscribe(
        [&](const std::string&, const platform::MediationErrorInfo&) { failedAt.push_back(platform::Time::time()); });
    std::vector<float> loadAt;
    size_t loads = 0;
    const auto step = [&] {
        // A reload is noticed at the end of the frame that made it, so the times recorded are
        // exact to one step of 0.25 s. That is why the comparison below allows 0.26.
        engine->RunFrame(0.25f);
        if (mediation().CountCalls("LoadInterstitial") != loads)
        {
            loads = mediation().CountCalls("LoadInterstitial");
            loadAt.push_back(platform::Time::time());
        }
    };
    // The seven pauses add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, well inside the limit of
    // 400 s, which keeps the loop from running forever when a reload does not come.
    while (loadAt.size() < 8 && platform::Time::time() < 400.0f)
        step();
    ASSERT_EQ(loadAt.size(), 8u);
    const float expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i)
    {
        // Eight loads have seven gaps between them; each is measured from the failure to the next
        // load, not from load to load.
        EXPECT_NEAR(loadAt[i + 1] - failedAt[i], expected[i], 0.26f) << "retry " << i + 1;
    }
    EXPECT_EQ(slots->InterstitialRetryCount(), 7);

    // Frozen time: the pending retry waits.
    platform::Time::SetTimeScale(0.0f);
    // 400 steps of 0.25 s are 100 s, longer than the longest pause of 64 s, so a timer that
    // ignored the time scale would have fired.
    for (int i = 0; i < 400; ++i)
        step();
    EXPECT_EQ(loadAt.size(), 8u) << "no reload while the time scale is 0";
    platform::Time::SetTimeScale(1.0f);

    // A success resets the sequence: the next failure waits 2 s again.
    mediation().SetScript("LoadInterstitial", SdkScript::Now(true));
    while (loadAt.size() < 9 && platform::Time::time() < 1000.0f)
        step();
    // The ninth load has been asked for; these frames let its success arrive and clear the retry
    // count.
    Frames(2);
    EXPECT_EQ(slots->InterstitialRetryCount(), 0);
    EXPECT_TRUE(ApplovinMax::IsInterstitialReady());
}

// The delay is 2 to the power n, held at 64 from n = 6 on. The component's first retry uses n = 1,
// which is why its pauses begin at 2 s.
TEST(ApplovinMaxRetry, DelayDoublesUpToSixtyFourSeconds)
{
    const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(ApplovinMax::RetryDelaySeconds(n), expected[n]) << n;
    // A huge count must stay at the cap and not overflow.
    EXPECT_EQ(ApplovinMax::RetryDelaySeconds(1 << 30), 64.0f);
}

// ---- one answer per show ----

TEST_F(AdsTest, EveryShowGetsExactlyOneAnswer)
{
    MarkKitReady();
    // The component is kept for all cases, so each case has to leave both units loaded for the
    // next one.
    ApplovinMax* slots = StartSlots();

    struct Case
    {
        const char* name;
        bool rewarded;
        bool ready;     // the unit is loaded when asked
        bool displays;  // false: the SDK reports a display failure
        bool reward;    // the reward notification comes before the close
        // An interstitial's callback has no argument and just says that the game may go on, so
        // true here means that it was called, even with no ad or a failed display.
        bool answer;
    };
    const Case cases[] = {
        {"interstitial no fill", false, false, true, false, true},
        {"interstitial hidden", false, true, true, false, true},
        {"interstitial display failed", false, true, false, false, true},
        {"rewarded no fill", true, false, true, false, false},
        {"rewarded reward then close", true, true, true, true, true},
        {"rewarded close before reward", true, true, true, false, false},
        {"rewarded display failed", true, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const char* show = c.rewarded ? "ShowRewardedAd" : "ShowInterstitial";
        if (!c.ready)
        {
            // Use the loaded ad up and keep the unit empty.
            mediation().QueueScript(show, SdkScript::Now(false));
            mediation().QueueScript(c.rewarded ? "LoadRewardedAd" : "LoadInterstitial", SdkScript::Never());
            if (c.rewarded)
                ApplovinMax::ShowRewardedAd("drain", nullptr);
            else
                ApplovinMax::ShowInterstitial("drain", nullptr);
            Frames(3);
        }
        ASSERT_EQ(c.rewarded ? ApplovinMax::IsRewardedAdReady() : ApplovinMax::IsInterstitialReady(), c.ready);
        // Cleared after the draining, so that the counts below belong to the show under test.
        analytics->events.clear();
        // A script is queued only where this case will use it up; one left over would decide the
        // outcome of a later case.
        if (c.ready)
            mediation().QueueScript(show, SdkScript::Now(c.displays));
        if (c.ready && c.displays && c.rewarded)
            mediation().QueueScript("Reward", SdkScript::Now(c.reward));

        std::vector<bool> answers;
        if (c.rewarded)
            ApplovinMax::ShowRewardedAd("place", [&](bool aOk) { answers.push_back(aOk); });
        else
            ApplovinMax::ShowInterstitial("place", [&] { answers.push_back(true); });
        Frames(5);
        // Comparing the whole list after five frames catches a missing answer as well as a second
        // one that comes late.
        EXPECT_EQ(answers, std::vector<bool>{c.answer});

        // Every show counts as a request. Without a loaded ad a no-fill follows, with one a start
        // follows, and the shown event comes only after a display that was closed.
        EXPECT_EQ(analytics->Count<AdRequestEvent>(), 1u);
        EXPECT_EQ(analytics->Count<AdNoFillEvent>(), c.ready ? 0u : 1u);
        EXPECT_EQ(analytics->Count<AdStartEvent>(), c.ready ? 1u : 0u);
        const auto shown = analytics->Of<AdShownEvent>();
        const bool closed = c.ready && c.displays;
        ASSERT_EQ(shown.size(), closed ? 1u : 0u);
        if (closed)
        {
            EXPECT_EQ(shown[0]->AdvertisementType, c.rewarded ? AdType::Rewarded : AdType::Interstitial);
            EXPECT_EQ(shown[0]->PlacementId, "place");
            // For a rewarded ad, success means that the reward was earned: closed before the
            // reward, it is still reported as shown, but with Success false.
            EXPECT_EQ(shown[0]->Success, c.answer);
        }
        // Loaded again for the next case.
        slots->LoadInterstitial();
        slots->LoadRewardedAd();
        Frames(3);
    }
}

TEST_F(AdsTest, SecondShowWhileAnAdIsOnScreenIsAnsweredAtOnceAndKeepsTheFirstCaller)
{
    MarkKitReady();
    StartSlots();
    // Three frames on screen leave room for a second call before the first ad closes.
    mediation().QueueScript("ShowRewardedAd", SdkScript::Later(3));
    mediation().QueueScript("ShowInterstitial", SdkScript::Later(3));

    std::vector<std::string> answers;
    ApplovinMax::ShowRewardedAd("first", [&](bool aOk) { answers.push_back(std::string("first ") + (aOk ? "1" : "0")); });
    Frames(1);
    ApplovinMax::ShowRewardedAd("second", [&](bool aOk) { answers.push_back(std::string("second ") + (aOk ? "1" : "0")); });
    // The refused caller hears false straight away, and the first caller's callback stays in
    // place.
    EXPECT_EQ(answers, std::vector<std::string>{"second 0"});

    // Interstitial and rewarded ads are tracked separately: i1 is shown although the rewarded ad
    // is still up, and i2 is turned away because of i1 alone.
    ApplovinMax::ShowInterstitial("i1", [&] { answers.push_back("i1"); });
    ApplovinMax::ShowInterstitial("i2", [&] { answers.push_back("i2"); });
    EXPECT_EQ(answers.back(), "i2") << "the second interstitial is dismissed at once";
    Frames(6);
    // The rewarded ad started one frame before i1, so its close comes first.
    EXPECT_EQ(answers, (std::vector<std::string>{"second 0", "i2", "first 1", "i1"}));
}

TEST_F(AdsTest, StaleRewardNeverPaysTheNextAd)
{
    MarkKitReady();
    StartSlots();
    // A reward notification that arrives without a close (as after a display failure of an SDK that
    // rewarded first) must not carry over.
    mediation().QueueScript("ShowRewardedAd", SdkScript::Now(false));
    std::vector<bool> answers;
    ApplovinMax::ShowRewardedAd("a", [&](bool aOk) { answers.push_back(aOk); });
    // The reward is raised by hand before the frames that deliver the display failure, so it
    // arrives while show "a" is still open.
    mediation().OnRewardedReceivedReward.Raise(std::string("reward-1"), platform::MediationReward{"coins", 1},
                                               platform::MediationAdInfo{});
    Frames(4);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "display failed";

    // Ad "b" displays and closes without a reward of its own. A true here could only come from the
    // reward left over from "a".
    mediation().QueueScript("Reward", SdkScript::Now(false));
    ApplovinMax::ShowRewardedAd("b", [&](bool aOk) { answers.push_back(aOk); });
    Frames(4);
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "closed early; the earlier reward is gone";
}

TEST_F(AdsTest, SwitchedOffSlotsAnswerAtOnceAndTrackNothing)
{
    // The slots are switched off before the component is added, since the loads to be prevented
    // start in its first frames.
    data->record.adConfig.adSlots.interEnabled = false;
    data->record.adConfig.adSlots.rewardEnabled = false;
    MarkKitReady();
    platform::LogCapture log;
    kitObject->AddComponent<ApplovinMax>();
    Frames(5);
    EXPECT_TRUE(log.Contains("AD Interstitial slot disabled", platform::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("AD Rewarded slot disabled", platform::LogLevel::Warning));
    EXPECT_EQ(mediation().CountCalls("LoadInterstitial"), 0u);

    // Events from the start are dropped, so the list shows what the two calls alone produce.
    analytics->events.clear();
    int dismissed = 0;
    std::vector<bool> rewarded;
    ApplovinMax::ShowInterstitial("p", [&] { ++dismissed; });
    ApplovinMax::ShowRewardedAd("p", [&](bool aOk) { rewarded.push_back(aOk); });
    // No frame runs between the calls and these checks: each caller is answered inside the call,
    // so a game waiting for its ad does not hang.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    EXPECT_TRUE(analytics->events.empty());
}

// ---- reports ----

TEST_F(AdsTest, RevenueAtOrBelowZeroIsOnlyLogged)
{
    MarkKitReady();
    StartSlots();
    // Zero is the boundary and counts as illegal; 0.25 shows that a positive amount goes through.
    for (const double revenue : {0.0, -1.0, 0.25})
    {
        SCOPED_TRACE(revenue);
        analytics->events.clear();
        platform::LogCapture log;
        mediation().SimulateMRecRevenue("mrec-1", revenue);
        // The report is given frames to arrive before either outcome is checked.
        Frames(2);
        const auto paid = analytics->Of<AdRevenuePaidEvent>();
        if (revenue <= 0.0)
        {
            EXPECT_TRUE(paid.empty());
            EXPECT_TRUE(log.Contains(revenue == 0.0 ? "Illegal revenue [0]" : "Illegal revenue [-1]",
                                     platform::LogLevel::Warning));
        }
        else
        {
            ASSERT_EQ(paid.size(), 1u);
            EXPECT_EQ(paid[0]->AdvertisementType, AdType::MRec);
            EXPECT_EQ(paid[0]->AdUnitId, "mrec-1");
        }
    }
}

TEST_F(AdsTest, LoadResultsAreReportedPerFormat)
{
    MarkKitReady();
    // One refusal is queued for the rewarded load, while the banner and the interstitial load
    // normally in the same run.
    mediation().QueueScript("LoadRewardedAd", SdkScript::Now(false));
    kitObject->AddComponent<ApplovinMax>();
    Frames(5);
    bool banner = false, inter = false;
    // The loop looks for the two expected events among all that were loaded, so their order does
    // not matter.
    for (const AdLoadedEvent* e : analytics->Of<AdLoadedEvent>())
    {
        banner |= e->AdvertisementType == AdType::Banner && e->AdUnitId == "banner-1";
        inter |= e->AdvertisementType == AdType::Interstitial && e->AdUnitId == "inter-1";
    }
    EXPECT_TRUE(banner);
    EXPECT_TRUE(inter);
    const auto failed = analytics->Of<AdLoadFailedEvent>();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]->AdvertisementType, AdType::Rewarded);
    EXPECT_EQ(failed[0]->MaxSdkErrorInfo.code, 204);
}

TEST_F(AdsTest, BannerBeforeTheFirstFrameDoesNothing)
{
    MarkKitReady();
    kitObject->AddComponent<ApplovinMax>();
    // The component exists but has not run a frame, so this call must neither reach the SDK nor
    // mark the banner as shown.
    ApplovinMax::ShowBanner();
    EXPECT_FALSE(ApplovinMax::IsBannerShown());
    EXPECT_EQ(mediation().CountCalls("ShowBanner"), 0u);
    Frames(3);
    ApplovinMax::ShowBanner();
    EXPECT_TRUE(ApplovinMax::IsBannerShown());
    EXPECT_TRUE(mediation().IsBannerVisible("banner-1"));
}

TEST_F(AdsTest, DuplicateSlotsComponentRemovesOnlyItself)
{
    MarkKitReady();
    auto* first = kitObject->AddComponent<ApplovinMax>();
    Frames(2);
    // A Ref compares equal to nullptr once its object has been destroyed, which makes the checks
    // below possible where a raw pointer would dangle.
    const platform::Ref<ApplovinMax> second(kitObject->AddComponent<ApplovinMax>());
    const platform::Ref<platform::GameObject> kit(kitObject);
    const platform::Ref<ApplovinMax> firstSlots(first);
    // The duplicate removes itself while these frames run.
    Frames(2);
    EXPECT_NE(kit, nullptr) << "the kit object stays";
    EXPECT_NE(firstSlots, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(kitObject->GetComponents<ApplovinMax>().size(), 1u);
    EXPECT_EQ(ApplovinMax::Instance(), first);
    // The duplicate must be gone before it starts the SDK a second time.
    EXPECT_EQ(mediation().CountCalls("InitializeSdk"), 1u);
}

TEST_F(AdsTest, HeaderBiddingPreBidsCarryTheirResultToTheLoad)
{
    // The settings name a phone banner slot but no tablet slot. They are set before the facade is
    // reset and the kit marked ready, so that the kit works with these keys.
    settingsText = R"({"android":{"googlePlay":{"applovin":{"sdkKey":"key","adUnitBanner":"banner-1",)"
                   R"("adUnitInterstitial":"inter-1","adUnitRewarded":"reward-1"},"amazon":{"sdkKey":"aps",)"
                   R"("bannerMobile":"b-phone","interstitialStatic":"i-static","rewarded":"r-video"}}}})";
    ResetKitFacade();
    MarkKitReady();
    platform::HeaderBiddingStandIn& bidding = platform::Sdk::StandIns().headerBidding;
    // The interstitial pre-bid is refused, while the banner and the rewarded video get their bids.
    bidding.QueueScript("RequestStaticInterstitial", SdkScript::Now(false));
    // Has to come before StartSlots, because the banner slot is chosen when the pre-bid is
    // requested.
    mediation().SetTablet(true);
    StartSlots();

    const platform::SdkCall* banner = bidding.LastCall("RequestBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Arg("slotId"), "b-phone") << "a tablet without a tablet slot uses the phone slot";
    EXPECT_EQ(banner->Arg("width"), "320");
    // The bid is attached to the mediation ad unit as a local extra parameter; a refused bid goes
    // under a separate error key instead.
    EXPECT_EQ(mediation().LocalExtraParameter("banner-1", ApplovinMax::AmazonAdResponseKey), "bid:b-phone:t1x");
    EXPECT_EQ(mediation().LocalExtraParameter("inter-1", ApplovinMax::AmazonAdErrorKey), "error:i-static:204")
        << "a refused pre-bid still loads, with the error attached";
    const platform::SdkCall* video = bidding.LastCall("RequestVideo");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Arg("slotId"), "r-video");
    EXPECT_EQ(video->Arg("height"), "480");
}

TEST_F(AdsTest, NoPreBidWithoutAHeaderBiddingKey)
{
    MarkKitReady();
    StartSlots();
    // The fixture's usual settings have no header bidding key, so not even one request may be
    // made.
    EXPECT_TRUE(platform::Sdk::StandIns().headerBidding.Calls().empty());
}

TEST_F(AdsTest, SlotsRemovedWithAnAdOnScreenStillAnswerItOnce)
{
    MarkKitReady();
    ApplovinMax* slots = StartSlots();
    mediation().QueueScript("ShowRewardedAd", SdkScript::Later(5));
    mediation().QueueScript("ShowInterstitial", SdkScript::Later(5));
    std::vector<std::string> answers;
    ApplovinMax::ShowRewardedAd("r", [&](bool aOk) { answers.push_back(aOk ? "r1" : "r0"); });
    ApplovinMax::ShowInterstitial("i", [&] { answers.push_back("i"); });
    // Both ads are still on screen and no frame has run since the shows. Removing the component
    // has to answer the callers itself: the interstitial as dismissed, the rewarded ad as not
    // earned.
    platform::Object::Destroy(slots);
    // Ten frames go past the fifth, where the SDK reports the closes; a late close must not call
    // the callbacks again.
    Frames(10);
    EXPECT_EQ(answers, (std::vector<std::string>{"i", "r0"}));
    EXPECT_EQ(ApplovinMax::Instance(), nullptr);
}
