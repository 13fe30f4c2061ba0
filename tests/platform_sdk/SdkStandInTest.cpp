// What every stand-in shares: scripted timing and outcome, answers never inside the call, the call log.

#include "SdkFixture.h"

#include <nlohmann/json.hpp>
#include <platform/io/FileIO.h>

#include <fstream>
#include <thread>

using namespace platform;

namespace
{

TEST_F(SdkTest, ScriptedTimingAndOutcomeDecideWhenAndHowALoadAnswers)
{
    struct Case
    {
        SdkScript script;
        int frame; // the frame the answer arrives on; -1 for never
    };
    const Case cases[] = {
        {SdkScript::Now(true), 1},        {SdkScript::Now(false), 1},      {SdkScript::Later(4, true), 4},
        {SdkScript::Later(4, false), 4}, {SdkScript::Never(), -1},
    };
    for (const Case& c : cases)
    {
        Sdk::ResetStandIns();
        auto& ads = StandIns().mediation;
        int loaded = 0;
        int failed = 0;
        ads.OnInterstitialLoaded.Subscribe([&](const std::string&, const MediationAdInfo&) { ++loaded; });
        ads.OnInterstitialLoadFailed.Subscribe([&](const std::string& aUnit, const MediationErrorInfo& aError)
                                               {
                                                   EXPECT_EQ(aUnit, "inter-unit");
                                                   EXPECT_NE(aError.code, 0);
                                                   ++failed;
                                               });
        ads.SetScript("LoadInterstitial", c.script);
        ads.LoadInterstitial("inter-unit");
        EXPECT_EQ(loaded + failed, 0) << "never inside the call";
        const int frame = FramesUntil([&] { return loaded + failed > 0; }, 10);
        EXPECT_EQ(frame, c.frame);
        if (c.frame > 0)
        {
            EXPECT_EQ(loaded, c.script.success ? 1 : 0);
            EXPECT_EQ(failed, c.script.success ? 0 : 1);
            EXPECT_EQ(ads.IsInterstitialReady("inter-unit"), c.script.success);
        }
        EXPECT_EQ(ads.PendingAnswers(), 0);
    }
}

TEST_F(SdkTest, QueuedScriptsComeFirstThenTheStandingOne)
{
    auto& ads = StandIns().mediation;
    std::vector<bool> outcomes;
    ads.OnRewardedLoaded.Subscribe([&](const std::string&, const MediationAdInfo&) { outcomes.push_back(true); });
    ads.OnRewardedLoadFailed.Subscribe([&](const std::string&, const MediationErrorInfo&) { outcomes.push_back(false); });
    ads.SetScript("LoadRewardedAd", SdkScript::Now(true));
    ads.QueueScript("LoadRewardedAd", SdkScript::Now(false));
    ads.QueueScript("LoadRewardedAd", SdkScript::Now(false));
    for (int i = 0; i < 3; ++i)
    {
        ads.LoadRewardedAd("rw");
        Frames(1);
    }
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, true}));
}

TEST_F(SdkTest, AnswersOfADestroyedStandInAreDropped)
{
    int answers = 0;
    {
        MediationStandIn ads;
        ads.OnInterstitialLoaded.Subscribe([&](const std::string&, const MediationAdInfo&) { ++answers; });
        ads.SetScript("LoadInterstitial", SdkScript::Later(2));
        ads.LoadInterstitial("unit");
        EXPECT_EQ(ads.PendingAnswers(), 1);
    }
    Frames(5);
    EXPECT_EQ(answers, 0);
}

TEST_F(SdkTest, EveryCallIsLoggedInMemoryAndAsJsonLinesWithSecretsRedacted)
{
    const std::string secret = "sdk-key-0123456789abcdef";
    auto& ads = StandIns().mediation;
    ads.SetSdkKey(secret);
    ads.ShowInterstitial("inter-unit", "inter_level_between");
    StandIns().haptics.PlayPreset(HapticPreset::LightImpact);
    StandIns().publisherPlugin.Init(secret, "42");

    const auto all = SdkCallLog::All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].call, "SetSdkKey");
    EXPECT_EQ(all[1].sdk, "mediation");
    EXPECT_EQ(all[1].Arg("placement"), "inter_level_between");
    EXPECT_EQ(all[2].sdk, "haptics");
    EXPECT_EQ(all[3].Arg("gameId"), "42");
    for (std::size_t i = 1; i < all.size(); ++i)
    {
        EXPECT_LT(all[i - 1].seq, all[i].seq);
    }
    EXPECT_EQ(ads.CountCalls("ShowInterstitial"), 1u);
    EXPECT_EQ(ads.LastCall("SetSdkKey")->Arg("key"), RedactSecret(secret));

    const auto file = FileIO::Read(_dir / "sdk-calls.jsonl");
    ASSERT_TRUE(file.Ok());
    EXPECT_EQ(file.data.find(secret), std::string::npos) << "secrets never reach the log";
    std::istringstream lines(file.data);
    std::string line;
    std::vector<nlohmann::json> parsed;
    while (std::getline(lines, line))
    {
        parsed.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(parsed.size(), 4u);
    EXPECT_EQ(parsed[1]["sdk"], "mediation");
    EXPECT_EQ(parsed[1]["call"], "ShowInterstitial");
    EXPECT_EQ(parsed[1]["args"]["adUnitId"], "inter-unit");
    EXPECT_EQ(parsed[3]["args"]["appToken"], RedactSecret(secret));
    EXPECT_EQ(parsed[0]["seq"].get<std::uint64_t>(), all[0].seq);

    // Tests may switch the file off; memory still records.
    SdkCallLog::SetFileEnabled(false);
    StandIns().haptics.PlayPreset(HapticPreset::Success);
    EXPECT_EQ(FileIO::Read(_dir / "sdk-calls.jsonl").data, file.data);
    EXPECT_EQ(SdkCallLog::All().size(), 5u);
}

TEST_F(SdkTest, TheCallLogAndEachStandInsCallsClearApartAndOutliveTheStandIn)
{
    SdkCallLog::SetFileEnabled(false);
    auto& analytics = StandIns().analytics;
    auto& plugin = StandIns().publisherPlugin;
    analytics.LogEvent("level_complete",
                       {{"level_num", std::int64_t{4}}, {"duration_sec", 12.5}, {"game_type", "main"}});
    PublisherEvent sent;
    sent.eventName = "level_complete";
    sent.level = 4;
    sent.context = "{}";
    plugin.SendEvent(sent);
    {
        AttributionStandIn attribution; // gone before its call is read
        AttributionEvent event;
        event.eventToken = "tok";
        event.revenue = 0.25;
        event.currency = "EUR";
        event.callbackParameters = {{"k", "v"}};
        attribution.TrackEvent(event);
    }
    analytics.ClearCalls();
    EXPECT_TRUE(analytics.Calls().empty());
    EXPECT_EQ(analytics.Events().size(), 1u) << "the event list is not the call list";

    const auto all = SdkCallLog::All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].call, "LogEvent");
    EXPECT_EQ(all[0].args, (SdkArgs{{"name", "level_complete"},
                                    {"level_num", "4"},
                                    {"duration_sec", "12.5"},
                                    {"game_type", "main"}}));
    EXPECT_EQ(all[1].call, "SendEvent");
    EXPECT_EQ(all[1].Arg("level"), "4");
    EXPECT_EQ(all[1].Arg("context"), "{}");
    EXPECT_EQ(all[2].sdk, "attribution");
    EXPECT_EQ(all[2].args,
              (SdkArgs{{"eventToken", "tok"}, {"revenue", "0.25"}, {"currency", "EUR"}, {"callback.k", "v"}}));

    SdkCallLog::Clear();
    EXPECT_TRUE(SdkCallLog::All().empty());
    ASSERT_EQ(plugin.Calls().size(), 1u);
    EXPECT_EQ(plugin.LastCall("SendEvent")->Arg("eventName"), "level_complete");
    analytics.LogEvent("level_start", {});
    EXPECT_EQ(SdkCallLog::All().size(), 1u);
    ASSERT_EQ(analytics.Events().size(), 2u);
    EXPECT_EQ(analytics.Events()[0].parameters.size(), 3u);
    EXPECT_EQ(analytics.Events()[1].name, "level_start");
}

TEST_F(SdkTest, CallsKeepTheirRecordsWhenOlderCallsAreDropped)
{
    SdkCallLog::SetFileEnabled(false);
    auto& kept = StandIns().analytics;
    {
        AnalyticsStandIn gone;
        for (int i = 0; i < 150; ++i)
        {
            gone.LogEvent("gone", {{"i", std::int64_t{i}}});
            if (i >= 100)
            {
                kept.LogEvent("kept", {{"i", std::int64_t{i}}});
            }
        }
    }
    SdkCallLog::Clear(); // nothing needs the calls before the first kept one any more
    for (int i = 150; i < 200; ++i)
    {
        kept.LogEvent("kept", {{"i", std::int64_t{i}}});
    }
    const auto& calls = kept.Calls();
    const auto& events = kept.Events();
    ASSERT_EQ(calls.size(), 100u);
    ASSERT_EQ(events.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i)
    {
        EXPECT_EQ(calls[i].Arg("i"), std::to_string(100 + i));
        EXPECT_EQ(std::get<std::int64_t>(events[i].parameters.at(0).value), static_cast<std::int64_t>(100 + i));
    }
    EXPECT_EQ(SdkCallLog::All().size(), 50u);
}

TEST_F(SdkTest, CallsFromWorkerThreadsAreEachRecordedOnceInOneOrder)
{
    SdkCallLog::SetFileEnabled(false);
    // Two stand-ins whose only state is what they record.
    auto& analytics = StandIns().analytics;
    auto& attribution = StandIns().attribution;
    constexpr int kThreads = 4;
    constexpr int kCalls = 300;
    const std::string padding(40, 'x');
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
    {
        workers.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kCalls; ++i)
                {
                    analytics.LogEvent("worker",
                                       {{"thread", std::int64_t{t}}, {"i", std::int64_t{i}}, {"padding", padding}});
                    attribution.TrackEvent({std::to_string(t) + "/" + std::to_string(i), std::nullopt, "", {}, {}});
                }
            });
    }
    // The main thread reads while the workers write.
    for (int read = 0; read < 100; ++read)
    {
        EXPECT_LE(analytics.CountCalls("LogEvent"), static_cast<std::size_t>(kThreads * kCalls));
        EXPECT_LE(analytics.Events().size(), static_cast<std::size_t>(kThreads * kCalls));
    }
    for (auto& worker : workers)
    {
        worker.join();
    }

    const auto all = SdkCallLog::All();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(2 * kThreads * kCalls));
    int next[2][kThreads] = {};
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        if (i > 0)
        {
            ASSERT_LT(all[i - 1].seq, all[i].seq);
        }
        if (all[i].call == "LogEvent")
        {
            const int t = std::stoi(std::string(all[i].Arg("thread")));
            ASSERT_EQ(all[i].Arg("i"), std::to_string(next[0][t]++));
            ASSERT_EQ(all[i].Arg("padding"), padding);
        }
        else
        {
            ASSERT_EQ(all[i].call, "TrackEvent");
            const std::string token(all[i].Arg("eventToken"));
            const int t = std::stoi(token);
            ASSERT_EQ(token, std::to_string(t) + "/" + std::to_string(next[1][t]++));
        }
    }
    EXPECT_EQ(analytics.Calls().size(), static_cast<std::size_t>(kThreads * kCalls));
    EXPECT_EQ(analytics.Events().size(), static_cast<std::size_t>(kThreads * kCalls));
    EXPECT_EQ(attribution.Calls().size(), static_cast<std::size_t>(kThreads * kCalls));
    EXPECT_TRUE(attribution.TrackedEvents().empty()) << "not started, so nothing is tracked";
}

TEST_F(SdkTest, SecretsComeFromTheEnvironmentBeforeSettings)
{
    ::unsetenv("GAME_TEST_SDK_KEY");
    EXPECT_EQ(ReadSecret("GAME_TEST_SDK_KEY", "from-settings"), "from-settings");
    ::setenv("GAME_TEST_SDK_KEY", "from-env", 1);
    EXPECT_EQ(ReadSecret("GAME_TEST_SDK_KEY", "from-settings"), "from-env");
    ::setenv("GAME_TEST_SDK_KEY", "", 1);
    EXPECT_EQ(ReadSecret("GAME_TEST_SDK_KEY", "from-settings"), "from-settings");
    ::unsetenv("GAME_TEST_SDK_KEY");
}

TEST_F(SdkTest, TestsCanSubstituteAnImplementation)
{
    struct QuietHaptics : IHaptics
    {
        int plays = 0;
        void SetHapticsActive(bool) override {}
        bool HapticsActive() const override { return true; }
        void PlayPreset(HapticPreset) override { ++plays; }
    } quiet;
    Sdk::Set(&quiet);
    Sdk::Haptics().PlayPreset(HapticPreset::SoftImpact);
    EXPECT_EQ(quiet.plays, 1);
    EXPECT_TRUE(StandIns().haptics.Calls().empty());
    Sdk::Set(static_cast<IHaptics*>(nullptr));
    Sdk::Haptics().PlayPreset(HapticPreset::SoftImpact);
    EXPECT_EQ(StandIns().haptics.Calls().size(), 1u);
}

} // namespace
