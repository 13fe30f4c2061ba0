// The calls and callbacks of each outside SDK as the game uses them, through the desktop stand-ins.

#include "SdkFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;

namespace
{

struct AdEvents
{
    std::vector<std::string> seen;

    // Interstitial and rewarded ads write the same words for displayed, hidden and failed, so a
    // list is only clear when a test shows one kind of ad. The placement is added to interstitial
    // revenue only, the amount to rewards.
    void Watch(IMediationSdk& aAds)
    {
        aAds.OnInterstitialDisplayed.Subscribe([this](auto&, auto&) { seen.push_back("displayed"); });
        aAds.OnInterstitialRevenuePaid.Subscribe([this](auto&, const MediationAdInfo& aInfo)
                                                 { seen.push_back("revenue " + aInfo.placement); });
        aAds.OnInterstitialHidden.Subscribe([this](auto&, auto&) { seen.push_back("hidden"); });
        aAds.OnInterstitialDisplayFailed.Subscribe([this](auto&, auto&, auto&) { seen.push_back("failed"); });
        aAds.OnRewardedDisplayed.Subscribe([this](auto&, auto&) { seen.push_back("displayed"); });
        aAds.OnRewardedRevenuePaid.Subscribe([this](auto&, auto&) { seen.push_back("revenue"); });
        aAds.OnRewardedReceivedReward.Subscribe([this](auto&, const MediationReward& aReward, auto&)
                                                { seen.push_back("reward " + std::to_string(aReward.amount)); });
        aAds.OnRewardedHidden.Subscribe([this](auto&, auto&) { seen.push_back("hidden"); });
        aAds.OnRewardedDisplayFailed.Subscribe([this](auto&, auto&, auto&) { seen.push_back("failed"); });
    }
};

TEST_F(SdkTest, MediationStartsAndReportsCountryAndConsent)
{
    auto& ads = StandIns().mediation;
    std::vector<MediationSdkConfiguration> configurations;
    ads.OnSdkInitialized.Subscribe([&](const MediationSdkConfiguration& aConfiguration)
                                   { configurations.push_back(aConfiguration); });
    ads.SetHasUserConsent(true);
    EXPECT_TRUE(ads.HasUserConsent()) << "consent takes effect at once";
    // Has to be set before the start, whose answer carries it.
    ads.SetCountryCode("DE");
    ads.InitializeSdk();
    // The start only queues its answer. The callback comes with the next drained frame, not inside
    // the call.
    EXPECT_TRUE(configurations.empty());
    Frames(1);
    ASSERT_EQ(configurations.size(), 1u);
    EXPECT_TRUE(configurations[0].isSuccessfullyInitialized);
    EXPECT_EQ(configurations[0].countryCode, "DE");

    Sdk::ResetStandIns();
    auto& failing = StandIns().mediation;
    failing.SetScript("InitializeSdk", SdkScript::Later(2, false));
    // Starts out true, so only a delivered failure can turn it false. A callback that never came
    // would fail the check.
    bool ok = true;
    failing.OnSdkInitialized.Subscribe([&](const MediationSdkConfiguration& aC) { ok = aC.isSuccessfullyInitialized; });
    failing.InitializeSdk();
    Frames(2);
    EXPECT_FALSE(ok);
    // A failed start still calls back, but leaves the SDK not initialized.
    EXPECT_FALSE(failing.IsInitialized());
}

TEST_F(SdkTest, InterstitialShowRunsDisplayedRevenueHiddenAndUsesTheAdUp)
{
    auto& ads = StandIns().mediation;
    AdEvents events;
    events.Watch(ads);
    ads.LoadInterstitial("inter");
    // Loading takes a frame as well, so an ad is not ready straight after the load call.
    Frames(1);
    ASSERT_TRUE(ads.IsInterstitialReady("inter"));
    ads.ShowInterstitial("inter", "inter_level_fail");
    EXPECT_TRUE(events.seen.empty());
    // The ad is used up by the show call itself, before its displayed event has come. A second
    // show needs a new load.
    EXPECT_FALSE(ads.IsInterstitialReady("inter"));
    Frames(1);
    // All three events come in the same frame and in this order, with the placement from the show
    // call passed on to the revenue.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"displayed", "revenue inter_level_fail", "hidden"}));

    // Not ready: a display failure on the next frame, never a silent drop.
    events.seen.clear();
    ads.ShowInterstitial("inter", "inter_level_between");
    Frames(1);
    EXPECT_EQ(events.seen, std::vector<std::string>{"failed"});

    // Scripted display failure of a ready ad.
    events.seen.clear();
    // Loads a new ad first, so that the failure below comes from the script and not from a missing
    // ad.
    ads.LoadInterstitial("inter");
    Frames(1);
    ads.SetScript("ShowInterstitial", SdkScript::Later(3, false));
    ads.ShowInterstitial("inter", "inter_level_between");
    // Later(3) counts drained frames from the call: two pass in silence and the third brings the
    // failure.
    Frames(2);
    EXPECT_TRUE(events.seen.empty());
    Frames(1);
    EXPECT_EQ(events.seen, std::vector<std::string>{"failed"});
}

TEST_F(SdkTest, RewardedAdPaysOnlyWhenWatchedToTheEnd)
{
    struct Case
    {
        bool watched;
        std::vector<std::string> expected;
    };
    // Revenue is paid in both cases, as the ad was displayed. Only the reward depends on watching
    // to the end.
    const Case cases[] = {
        {true, {"displayed", "revenue", "reward 5", "hidden"}},
        {false, {"displayed", "revenue", "hidden"}},
    };
    for (const Case& c : cases)
    {
        Sdk::ResetStandIns();
        auto& ads = StandIns().mediation;
        ads.SetReward({"coins", 5});
        AdEvents events;
        events.Watch(ads);
        ads.LoadRewardedAd("rw");
        Frames(1);
        ASSERT_TRUE(ads.IsRewardedAdReady("rw"));
        // This script does not belong to a call: its success flag says whether the ad was watched
        // to the end. The show itself succeeds in both cases.
        ads.QueueScript("Reward", SdkScript::Now(c.watched));
        ads.ShowRewardedAd("rw", "reward_debriefing_coins");
        Frames(1);
        EXPECT_EQ(events.seen, c.expected);
    }
}

// Showing and hiding take effect at once, while the loaded event waits for a frame.
TEST_F(SdkTest, BannerAndLocalExtrasAreKeptPerUnit)
{
    auto& ads = StandIns().mediation;
    int loaded = 0;
    ads.OnBannerLoaded.Subscribe([&](auto&, auto&) { ++loaded; });
    ads.SetBannerLocalExtraParameter("banner", "amazon_ad_response", "bid:slot");
    ads.CreateBanner("banner", BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor("banner", Color{0, 0, 0, 0});
    // Creating a banner does not show it.
    EXPECT_FALSE(ads.IsBannerVisible("banner"));
    ads.ShowBanner("banner");
    EXPECT_TRUE(ads.IsBannerVisible("banner"));
    ads.HideBanner("banner");
    EXPECT_FALSE(ads.IsBannerVisible("banner"));
    Frames(1);
    // One create gives one load, however often the banner is shown or hidden in between.
    EXPECT_EQ(loaded, 1);
    // Read back with the same unit and key it was stored under before the banner was created.
    EXPECT_EQ(ads.LocalExtraParameter("banner", "amazon_ad_response"), "bid:slot");
    EXPECT_EQ(ads.LastCall("CreateBanner")->Arg("position"), "BottomCenter");
}

TEST_F(SdkTest, HeaderBiddingAnswersExactlyOnceWithBidOrError)
{
    auto& bids = StandIns().headerBidding;
    bids.Initialize("aps-key");
    EXPECT_TRUE(bids.IsInitialized());
    // The key reaches the log only in redacted form, so the test compares it with the same
    // redaction instead of the plain text.
    EXPECT_EQ(bids.LastCall("Initialize")->Arg("appKey"), RedactSecret("aps-key"));
    std::vector<std::string> answers;
    // Both kinds of answer go into one list, so its size shows whether each request was answered
    // exactly once.
    auto onBid = [&](const BidResponse& aBid) { answers.push_back("bid " + aBid.pricePoint); };
    auto onError = [&](const BidError& aError) { answers.push_back("error " + std::to_string(aError.code)); };
    bids.SetPricePoint("t2");
    bids.RequestBanner("banner-slot", 320, 50, onBid, onError);
    // Scripts are kept per call name, so only the video request is late and fails. The banner and
    // the static interstitial answer on the next frame.
    bids.SetScript("RequestVideo", SdkScript::Later(2, false));
    bids.RequestVideo("video-slot", 320, 480, onBid, onError);
    bids.RequestStaticInterstitial("static-slot", onBid, onError);
    EXPECT_TRUE(answers.empty());
    Frames(1);
    // Both bids carry the price point set above. The video has not answered yet.
    EXPECT_EQ(answers, (std::vector<std::string>{"bid t2", "bid t2"}));
    Frames(1);
    EXPECT_EQ(answers.back(), "error 204");
    // Three requests, three answers: none got both a bid and an error.
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(bids.LastCall("RequestVideo")->Arg("height"), "480");
}

TEST_F(SdkTest, ConsentUpdateThenFormObtainsConsent)
{
    auto& consent = StandIns().consent;
    consent.SetInvokeCallbacksOnMainThread(true);
    std::vector<std::string> answers;
    // An empty optional means success, so both outcomes of either call can go through this one
    // recorder.
    auto record = [&](const std::optional<ConsentError>& aError)
    { answers.push_back(aError ? "error " + std::to_string(aError->errorCode) : "ok"); };

    consent.RequestConsentInfoUpdate({false}, record);
    // The status changes with the answer, not with the call: Unknown, then Required after the
    // update, then Obtained after the form.
    EXPECT_EQ(consent.Status(), ConsentStatus::Unknown);
    Frames(1);
    EXPECT_EQ(consent.Status(), ConsentStatus::Required);
    consent.LoadAndShowConsentFormIfRequired(record);
    Frames(1);
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);
    EXPECT_STREQ(ConsentStatusName(consent.Status()), "Obtained");

    consent.SetScript("RequestConsentInfoUpdate", SdkScript::Now(false));
    // The script goes by LoadAndShowConsentForm, without the IfRequired of the method it steers.
    consent.SetScript("LoadAndShowConsentForm", SdkScript::Now(false));
    consent.RequestConsentInfoUpdate({false}, record);
    consent.LoadAndShowConsentFormIfRequired(record);
    // One frame brings both answers in the order of the calls: error 1 from the update and error 3
    // from the form.
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "ok", "error 1", "error 3"}));

    // A consent SDK that never answers.
    consent.SetScript("RequestConsentInfoUpdate", SdkScript::Never());
    consent.RequestConsentInfoUpdate({false}, record);
    Frames(10);
    // Ten frames add nothing to the four answers, so a caller that waits on this callback needs a
    // way out of its own.
    EXPECT_EQ(answers.size(), 4u);
}

TEST_F(SdkTest, AnalyticsDependencyCheckOnMainOrWorkerThread)
{
    auto& analytics = StandIns().analytics;
    // Stays empty until the callback runs, which tells no answer yet apart from any real status.
    std::optional<DependencyStatus> status;
    std::thread::id thread;
    analytics.CheckAndFixDependencies([&](DependencyStatus aStatus)
                                      {
                                          status = aStatus;
                                          thread = std::this_thread::get_id();
                                      });
    EXPECT_FALSE(status);
    Frames(1);
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_EQ(thread, std::this_thread::get_id());

    // Written on the worker and read on the test's thread, hence atomic. -1 means no answer yet.
    std::atomic<int> worker{-1};
    std::atomic<bool> otherThread{false};
    // Taken out here, since inside the callback the same call would give the worker's id.
    const auto mainId = std::this_thread::get_id();
    analytics.SetCompleteOnWorkerThread(true);
    // Only reported because the script below makes the check fail.
    analytics.SetFailureStatus(DependencyStatus::UnavailableUpdateRequired);
    analytics.SetScript("CheckAndFixDependencies", SdkScript::Now(false));
    analytics.CheckAndFixDependencies([&](DependencyStatus aStatus)
                                      {
                                          // Stored before worker, on which the loop below waits,
                                          // so it is already in place once the wait ends.
                                          otherThread = std::this_thread::get_id() != mainId;
                                          worker = static_cast<int>(aStatus);
                                      });
    Frames(1);
    // The worker answers when the machine gets to it; only one that never does reaches the minute.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (worker < 0 && std::chrono::steady_clock::now() < giveUp)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // If the wait gives up, worker is still -1 and this check fails instead of the test hanging.
    EXPECT_EQ(worker, static_cast<int>(DependencyStatus::UnavailableUpdateRequired));
    EXPECT_TRUE(otherThread);
    EXPECT_STREQ(DependencyStatusName(DependencyStatus::UnavailableUpdateRequired), "UnavailableUpdateRequired");
}

TEST_F(SdkTest, AnalyticsEventsKeepTypedParametersInOrder)
{
    auto& analytics = StandIns().analytics;
    analytics.CreateDefaultApp();
    analytics.SetLogLevel(AnalyticsLogLevel::Debug);
    // The integer is spelled as a 64-bit one because the checks below read back that exact type:
    // std::get throws if the variant holds another.
    analytics.LogEvent("level_complete", {{"game_type", "main"}, {"level_num", std::int64_t{12}}, {"duration_sec", 3.5}});
    ASSERT_EQ(analytics.Events().size(), 1u);
    const auto& event = analytics.Events()[0];
    EXPECT_EQ(event.name, "level_complete");
    ASSERT_EQ(event.parameters.size(), 3u);
    EXPECT_EQ(std::get<std::string>(event.parameters[0].value), "main");
    EXPECT_EQ(std::get<std::int64_t>(event.parameters[1].value), 12);
    EXPECT_EQ(std::get<double>(event.parameters[2].value), 3.5);
    // The event keeps the typed value, while the call log holds it as text.
    EXPECT_EQ(analytics.LastCall("LogEvent")->Arg("level_num"), "12");
    EXPECT_TRUE(analytics.HasDefaultApp());
    EXPECT_EQ(analytics.logLevel(), AnalyticsLogLevel::Debug);

    auto& crash = StandIns().crashReporter;
    crash.SetCustomKey("CMP", "Required");
    // Setting a key again replaces its value; the check below finds only the second one.
    crash.SetCustomKey("CMP", "Obtained");
    crash.Log("Flintbox initialized");
    crash.RecordException("InvalidOperation", "boom", "at Foo()");
    EXPECT_EQ(crash.CustomKey("CMP"), "Obtained");
    EXPECT_EQ(crash.LogLines(), std::vector<std::string>{"Flintbox initialized"});
    ASSERT_EQ(crash.Exceptions().size(), 1u);
    EXPECT_EQ(crash.Exceptions()[0].message, "boom");
    EXPECT_TRUE(crash.IsCrashlyticsCollectionEnabled());
}

TEST_F(SdkTest, AttributionReportsOnALaterFrameAfterAGoodStart)
{
    struct Case
    {
        SdkScript script;
        bool attributed;
    };
    // A good start answers on the second frame with a report. A failed one answers on the first
    // and never reports, so two frames cover both.
    for (const Case& c : {Case{SdkScript::Later(2, true), true}, Case{SdkScript::Now(false), false}})
    {
        Sdk::ResetStandIns();
        auto& attribution = StandIns().attribution;
        AttributionRecord record;
        record.network = "SampleNetwork";
        record.campaign = "eggs_CPI_US";
        record.costAmount = 0.25;
        // Set before Start, whose success delivers this record to the callback.
        attribution.SetAttribution(record);
        std::vector<AttributionRecord> reports;
        attribution.AddSessionCallbackParameter("session_id", "1");
        attribution.SetScript("Start", c.script);
        attribution.Start({"adjust-token", AttributionEnvironment::Production,
                           [&](const AttributionRecord& aRecord) { reports.push_back(aRecord); }});
        EXPECT_TRUE(reports.empty());
        // The id does not exist until the start has succeeded.
        EXPECT_EQ(attribution.GetAdid(), "");
        Frames(2);
        EXPECT_EQ(attribution.IsEnabled(), c.attributed);
        // Ends the test on a wrong count before reports[0] is read below.
        ASSERT_EQ(reports.size(), c.attributed ? 1u : 0u);
        if (c.attributed)
        {
            EXPECT_EQ(reports[0].campaign, "eggs_CPI_US");
            EXPECT_EQ(reports[0].adid, attribution.GetAdid());
            EXPECT_EQ(attribution.GetAttribution()->network, "SampleNetwork");
            attribution.TrackEvent({"tok123", std::nullopt, "", {}, {}});
            EXPECT_EQ(attribution.TrackedEvents().size(), 1u);
        }
        // Holds for both cases: the call is logged whether or not the start succeeds, and its
        // token only in redacted form.
        EXPECT_EQ(attribution.LastCall("Start")->Arg("appToken"), RedactSecret("adjust-token"));
    }
}

TEST_F(SdkTest, PublisherPluginAdvertisingIdLookupEndsOnALaterFrame)
{
    struct Case
    {
        SdkScript script;
        int frame; // when CheckIdfa turns false; -1 never
        std::string idfa;
    };
    // The frame is what FramesUntil returns, counted from 1. A failed lookup ends too, but with an
    // empty id, while one that never answers runs into the limit of 8 and gives -1.
    const Case cases[] = {{SdkScript::Later(3, true), 3, "3f2504e0-4f89-41d3-9a0c-0305e82c3301"},
                          {SdkScript::Now(false), 1, ""},
                          {SdkScript::Never(), -1, ""}};
    for (const Case& c : cases)
    {
        Sdk::ResetStandIns();
        auto& plugin = StandIns().publisherPlugin;
        plugin.SetScript("DetermineAdvertisingInfo", c.script);
        plugin.DetermineAdvertisingInfo();
        // True means the lookup is still running, so the caller polls until it turns false and
        // only then reads the id.
        EXPECT_TRUE(plugin.CheckIdfa());
        EXPECT_EQ(FramesUntil([&] { return !plugin.CheckIdfa(); }, 8), c.frame);
        EXPECT_EQ(plugin.Idfa(), c.idfa);
    }

    // This is the plugin from the last pass, whose lookup never ended. Init and SendEvent do not
    // wait for it.
    auto& plugin = StandIns().publisherPlugin;
    plugin.Init("token", "42");
    PublisherEvent event;
    event.eventName = "app_start";
    event.deviceId = "dev";
    plugin.SendEvent(event);
    EXPECT_EQ(plugin.InitCount(), 1);
    ASSERT_EQ(plugin.Events().size(), 1u);
    EXPECT_EQ(plugin.LastCall("SendEvent")->Arg("eventName"), "app_start");

    auto& watchdog = StandIns().anrWatchdog;
    // The result says whether a hang was reported, not whether the start worked, so false is the
    // normal case. The script turns this round: a scripted failure gives true.
    EXPECT_FALSE(watchdog.Initialize(5000));
    watchdog.QueueScript("Initialize", SdkScript::Now(false));
    EXPECT_TRUE(watchdog.Initialize(5000)) << "a scripted ANR report";
    EXPECT_EQ(watchdog.LastTimeout(), 5000);
}

TEST_F(SdkTest, NotificationsScheduleCancelAndClearOnInitialize)
{
    auto& notifications = StandIns().notifications;
    ASSERT_TRUE(notifications.Initialize(true));
    EXPECT_TRUE(notifications.CreateChannel({"reminders", "Reminders", "", NotificationImportance::Default}));
    LocalNotification daily;
    daily.title = "\xE2\x8F\xB0 What Time Is It? \xE2\x8F\xB0";
    daily.delay = std::chrono::hours(24);
    daily.intentData = "long_notify";
    // A copy that differs only in delay and intent data. Despite its name it is due later, after
    // 144 hours against 24.
    LocalNotification early = daily;
    early.delay = std::chrono::hours(144);
    early.intentData = "short_notify";
    const int first = notifications.Schedule(early);
    const int second = notifications.Schedule(daily);
    EXPECT_NE(first, second);
    ASSERT_EQ(notifications.Pending().size(), 2u);
    // Pending keeps the order of scheduling, not of due time, so index 1 is the daily one,
    // scheduled second.
    const auto due = notifications.Pending()[1].fireTime - std::chrono::system_clock::now();
    using Hours = std::chrono::duration<double, std::ratio<3600>>;
    // A little time has passed since scheduling, so slightly less than 24 hours remain. The
    // tolerance of 0.01 hours is 36 seconds.
    EXPECT_NEAR(Hours(due).count(), 24.0, 0.01);
    EXPECT_TRUE(notifications.Cancel(first));
    // The id is no longer pending after the first cancel, so a second one reports false.
    EXPECT_FALSE(notifications.Cancel(first));
    EXPECT_EQ(notifications.Pending().size(), 1u);
    ASSERT_TRUE(notifications.Initialize(true)) << "the game's return clears what is pending";
    EXPECT_TRUE(notifications.Pending().empty());

    notifications.QueueScript("Schedule", SdkScript::Now(false));
    // A failed schedule gives -1 in place of an id and leaves nothing pending, but the call is
    // still logged with its delay of 24 * 3600 seconds.
    EXPECT_EQ(notifications.Schedule(daily), -1);
    EXPECT_TRUE(notifications.Pending().empty());
    EXPECT_EQ(notifications.LastCall("Schedule")->Arg("delaySeconds"), "86400");
}

TEST_F(SdkTest, ReviewFlowRequestThenLaunch)
{
    auto& review = StandIns().review;
    // No callback here: the caller keeps the returned operation and polls isDone once per frame.
    auto request = review.RequestReviewFlow();
    EXPECT_FALSE(request->isDone);
    Frames(1);
    ASSERT_TRUE(request->isDone);
    // The launch needs the info that only a successful request holds, so the test stops here
    // without it.
    ASSERT_TRUE(request->succeeded);
    auto launch = review.LaunchReviewFlow(request->info);
    EXPECT_FALSE(launch->isDone);
    Frames(1);
    EXPECT_TRUE(launch->isDone);
    EXPECT_TRUE(launch->succeeded);
    EXPECT_EQ(review.LaunchCount(), 1);

    review.SetScript("RequestReviewFlow", SdkScript::Later(2, false));
    auto failed = review.RequestReviewFlow();
    Frames(1);
    EXPECT_FALSE(failed->isDone);
    Frames(1);
    // Done covers failure as well, so succeeded has to be read after it. A failed request also
    // carries an error text.
    EXPECT_TRUE(failed->isDone);
    EXPECT_FALSE(failed->succeeded);
    EXPECT_FALSE(failed->error.empty());
}

TEST_F(SdkTest, HapticsPlayOnlyWhileActive)
{
    auto& haptics = StandIns().haptics;
    haptics.PlayPreset(HapticPreset::LightImpact);
    haptics.SetHapticsActive(false);
    haptics.PlayPreset(HapticPreset::SoftImpact);
    haptics.SetHapticsActive(true);
    haptics.PlayPreset(HapticPreset::SoftImpact);
    EXPECT_EQ(haptics.Played(), (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::SoftImpact}));
    // The log counts all three requests, while Played holds only the two made while haptics were
    // active.
    EXPECT_EQ(haptics.CountCalls("PlayPreset"), 3u);
}

TEST_F(SdkTest, InGameAdsCountImpressionsOnceReadyAndCashOut)
{
    auto& ads = StandIns().inGameAds;
    int ready = 0;
    std::vector<WalletUpdate> operations;
    ads.OnReady.Subscribe([&] { ++ready; });
    ads.OnWalletOperation.Subscribe([&](const WalletUpdate& aUpdate) { operations.push_back(aUpdate); });
    // Adds nothing to the count checked below.
    ads.SetPlaceVisible("level_board", true); // before ready: no ad shown
    ads.Initialize("game-key");
    Frames(1);
    EXPECT_EQ(ready, 1);
    // Only a change from hidden to visible counts once the SDK is ready. The second true in a row
    // changes nothing, so there is one impression.
    ads.SetPlaceVisible("level_board", false);
    ads.SetPlaceVisible("level_board", true);
    ads.SetPlaceVisible("level_board", true);
    EXPECT_EQ(ads.Impressions("level_board"), 1);

    ads.SetBalance(5000);
    ads.SetGamerTag("player1");
    ads.CashOut("player1", 2000);
    // The first cash-out leaves 5000 - 2000 = 3000. This one asks for more than that and is
    // refused, and the balance stays at 3000.
    ads.CashOut("player1", 9000);
    EXPECT_TRUE(operations.empty());
    Frames(1);
    // Both answers arrive in the same frame, in the order of the calls.
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_TRUE(operations[0].success);
    EXPECT_EQ(operations[0].balanceSats, 3000u);
    EXPECT_FALSE(operations[1].success);
    EXPECT_EQ(ads.WalletBalanceSats(), 3000u);
}

} // namespace
