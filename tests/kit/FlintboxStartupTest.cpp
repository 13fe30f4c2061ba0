#include "KitStatics.h"
#include "AdsFixture.h"

#include <publisher_kit/analytics/AdEvents.h>
#include <publisher_kit/analytics/ConsentEvents.h>
#include <publisher_kit/analytics/SessionEvents.h>

#include <publisher_kit/DataService.h>

#include <platform/core/Engine.h>

#include <algorithm>

namespace
{
// %WATCHDOG% is filled in by SetWatchdog. Tests rely on the other values: the timeout of 4000, the
// session gap of 120 seconds, the level list and the version.
const char* kDocument = R"({"game_config":{"Levels":["L_1"],"anrWatchdog":{"enabled":%WATCHDOG%,"timeout":4000},)"
                        R"("sessionTracking":{"minimalGapBetweenSessions":120}},"version":"v7"})";

// Replaces the engine made by the base fixture and puts a recorder in place of the kit's
// analytics.
class StartupTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // An engine whose wall clock the test moves.
        engine.reset();
        // The previous engine is already destroyed here, so two engines do not exist side by side.
        // The new one keeps a pointer to wallClock.
        platform::EngineSettings settings;
        settings.wallClock = &wallClock;
        engine = std::make_unique<platform::Engine>(settings);
        platform::Sdk::ResetStandIns();
        platform::SdkCallLog::Clear();
        settingsText = R"({"configServiceUrl":"http://127.0.0.1:9","appToken":"start-token","android":{"googlePlay":{"tolvarenGameId":"egg-test",)"
                       R"("applovin":{"sdkKey":"key","adUnitBanner":"banner-1","adUnitInterstitial":"inter-1",)"
                       R"("adUnitRewarded":"reward-1"}}}})";
        ResetKitFacade();
        SetWatchdog(false);
        // The factory must be in place before a kit is created. It captures this fixture, so
        // TearDown has to clear it.
        Flintbox::CreateAnalytics = [this](const IDataService&) { return analytics; };
    }

    void TearDown() override
    {
        // The engine belongs to the base class and would outlive wallClock, a member of this
        // class, so it is destroyed here by hand while the clock still exists.
        engine.reset();
        Flintbox::CreateAnalytics = nullptr;
        platform::Sdk::ResetStandIns();
        KitTest::TearDown();
    }

    // Starts from the untouched text each time, so the placeholder is there again and the function
    // can be called repeatedly. The 10 is the length of %WATCHDOG%. Call it before CreateKit, so
    // the kit finds the finished document.
    void SetWatchdog(bool aEnabled)
    {
        std::string text = kDocument;
        text.replace(text.find("%WATCHDOG%"), 10, aEnabled ? "true" : "false");
        buildCopy = text;
    }

    // Each call makes a new object, also when a kit already exists; the duplicate test depends on
    // this. The kit is not ready on return, since its start-up needs frames to run.
    Flintbox* CreateKit()
    {
        return platform::GameObject::Create("Flintbox")->AddComponent<Flintbox>();
    }

    // The sequence number of the first call of aSdk.aCall (with an optional argument value), or 0.
    static std::uint64_t Seq(std::string_view aSdk, std::string_view aCall, std::string_view aArg = {},
                             std::string_view aValue = {})
    {
        // The log is searched from its start, so the first match wins. An empty aArg matches any
        // arguments. Zero can mean "not found" only because real calls have other numbers.
        for (const platform::SdkCall& call : platform::SdkCallLog::All())
            if (call.sdk == aSdk && call.call == aCall && (aArg.empty() || call.Arg(aArg) == aValue))
                return call.seq;
        return 0;
    }

    // Keeps the order of arrival, which the counts alone cannot show.
    std::vector<std::type_index> EventTypes() const
    {
        std::vector<std::type_index> types;
        for (const auto& e : analytics->events)
            types.push_back(e.type);
        return types;
    }

    // Starts 50 years of 365 days after the clock's zero, so time stamps taken in the tests are
    // far from zero.
    platform::ManualWallClock wallClock{platform::UtcTime{} + std::chrono::hours(24 * 365 * 50)};
    // Shared with the kit through the factory, so the test can still read the events once the kit
    // is gone.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};
} // namespace

TEST_F(StartupTest, StartUpRunsItsStepsInOrderToReadiness)
{
    platform::LogCapture log;
    Flintbox* kit = CreateKit();
    EXPECT_FALSE(Flintbox::Initialized());
    ASSERT_TRUE(RunUntil([] { return Flintbox::Initialized(); }, 500));
    // Readiness comes before the ad slots have loaded, so they get a wait of their own.
    ASSERT_TRUE(RunUntil([] { return ApplovinMax::IsInterstitialReady() && ApplovinMax::IsRewardedAdReady(); }, 20));

    // Publisher client (advertising id, then the plugin's start), consent, the mediation SDK told the
    // consent, readiness; the ads component starts the SDK on its first frame and loads the slots.
    const std::vector<std::uint64_t> order = {
        Seq("publisherPlugin", "DetermineAdvertisingInfo"),
        Seq("publisherPlugin", "Init"),
        Seq("consent", "SetInvokeCallbacksOnMainThread"),
        Seq("consent", "RequestConsentInfoUpdate"),
        Seq("consent", "LoadAndShowConsentFormIfRequired"),
        Seq("mediation", "SetHasUserConsent", "consent", "true"),
        Seq("crashReporter", "SetCustomKey", "key", "Flintbox 0.27"),
        Seq("mediation", "SetSdkKey"),
        Seq("mediation", "InitializeSdk"),
        Seq("mediation", "CreateBanner"),
        Seq("mediation", "LoadInterstitial"),
        Seq("mediation", "LoadRewardedAd"),
    };
    // The check against zero is needed beside the comparison: an absent step has number 0, which
    // is less than its successor, so the comparison with the next step would pass. For the first
    // step it is the only check that could fail.
    for (size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_NE(order[i], 0u) << "step " << i << " is missing from the call log";
        if (i > 0)
        {
            EXPECT_LT(order[i - 1], order[i]) << "step " << i << " came too early";
        }
    }
    // The mediation SDK must not hear a provisional "false" before the player's grant.
    EXPECT_EQ(Seq("mediation", "SetHasUserConsent", "consent", "false"), 0u);

    for (const char* line : {"CMP enabled", "CMP consent status : Required", "CMP consent granted",
                             "ApplovinMax initialized", "Flintbox initialized", "AD slots initialized"})
        EXPECT_TRUE(log.Contains(line, platform::LogLevel::Info)) << line;

    // The first start queues the first-start and the game-start events once, before anything else.
    const std::vector<std::type_index> types = EventTypes();
    // Stops the test here if there are too few events, because the next lines index the list.
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[0], typeid(FirstGameStartEvent));
    EXPECT_EQ(types[1], typeid(GameStartEvent));
    EXPECT_EQ(analytics->Count<FirstGameStartEvent>(), 1u);
    EXPECT_EQ(analytics->Count<GameStartEvent>(), 1u);
    EXPECT_EQ(analytics->Of<GameStartEvent>()[0]->SessionId, 1);
    EXPECT_EQ(Flintbox::Data().CurrentConfigVersion(), "v7");
    EXPECT_EQ(Flintbox::Data().GameConfig().Levels, std::vector<std::string>{"L_1"});

    // The facade gave the client its settings.
    EXPECT_TRUE(plugin.HasAppToken());
    EXPECT_EQ(plugin.GameId(), "egg-test");

    // The services are served now, and the kit object survives scene loads.
    EXPECT_NO_THROW(Flintbox::Ads());
    EXPECT_EQ(&kit->gameObject().scene(), &engine->persistentScene());
}

TEST_F(StartupTest, LaterStartQueuesOnlyTheGameStart)
{
    // A stored initial version marks the game as started before, and session 4 makes this start
    // session 5. Both must be written before the kit is created, as it reads them while starting.
    platform::PlayerPrefs::SetString(DataKeys::InitialVersion, "v1");
    platform::PlayerPrefs::SetInt(DataKeys::SessionNumber, 4);
    CreateKit();
    ASSERT_TRUE(RunUntil([] { return Flintbox::Initialized(); }, 500));
    EXPECT_EQ(analytics->Count<FirstGameStartEvent>(), 0u);
    ASSERT_EQ(analytics->Count<GameStartEvent>(), 1u);
    EXPECT_EQ(analytics->Of<GameStartEvent>()[0]->SessionId, 5);
    EXPECT_EQ(EventTypes().front(), typeid(GameStartEvent));
}

TEST_F(StartupTest, SecondKitObjectDestroysItselfWhileLoadingAndAfterReadiness)
{
    Flintbox* first = CreateKit();
    Flintbox* loadingDuplicate = CreateKit();
    // A Ref compares equal to null once its object is destroyed, whereas the raw pointer could no
    // longer be used. It is therefore taken before the frame in which the duplicate removes
    // itself.
    const platform::Ref<platform::GameObject> duplicateObject(&loadingDuplicate->gameObject());
    engine->RunFrame(0.05f);
    EXPECT_EQ(duplicateObject, nullptr);
    ASSERT_TRUE(RunUntil([] { return Flintbox::Initialized(); }, 500));

    Flintbox* lateDuplicate = CreateKit();
    const platform::Ref<platform::GameObject> lateObject(&lateDuplicate->gameObject());
    const platform::Ref<Flintbox> firstKit(first);
    engine->RunFrame(0.05f);
    EXPECT_EQ(lateObject, nullptr);
    EXPECT_NE(firstKit, nullptr);
    // A second component on the kit's own object goes alone.
    const platform::Ref<Flintbox> sameObject(first->gameObject().AddComponent<Flintbox>());
    engine->RunFrame(0.05f);
    EXPECT_EQ(sameObject, nullptr);
    EXPECT_NE(firstKit, nullptr);

    // The duplicates must not have begun a start-up of their own: one consent request, one id
    // lookup and one game start for all the kits created.
    EXPECT_EQ(platform::Sdk::StandIns().consent.CountCalls("RequestConsentInfoUpdate"), 1u);
    EXPECT_EQ(plugin.CountCalls("DetermineAdvertisingInfo"), 1u);
    EXPECT_EQ(analytics->Count<GameStartEvent>(), 1u);
}

TEST_F(StartupTest, PauseOfTheSessionGapOrMoreStartsANewSession)
{
    // Focus lost before the kit is ready: no session, and the stamp is cleared.
    CreateKit();
    engine->SetApplicationFocus(false);
    wallClock.Advance(std::chrono::seconds(500));
    engine->SetApplicationFocus(true);
    ASSERT_TRUE(RunUntil([] { return Flintbox::Initialized(); }, 500));
    // The 500 seconds are well past the gap of 120, yet they add no session because the kit was
    // not ready when focus was lost.
    EXPECT_EQ(analytics->Count<GameStartEvent>(), 1u);

    // The local clock jumps an hour (a daylight-saving change) during a short pause: no new session.
    int64_t local = 1'000'000;
    // The two clocks disagree on purpose: the wall clock moves 10 seconds and this one 3610 or so
    // less than an hour and a half would suggest matters not; only the wall clock's 10 seconds
    // count against the gap.
    Flintbox::Clock = [&local] { return local; };
    {
        const size_t before = analytics->Count<GameStartEvent>();
        engine->SetApplicationFocus(false);
        wallClock.Advance(std::chrono::seconds(10));
        local += 3600;
        engine->SetApplicationFocus(true);
        EXPECT_EQ(analytics->Count<GameStartEvent>(), before);
    }
    // Cleared because the lambda refers to a local variable of this test.
    Flintbox::Clock = nullptr;

    struct Case
    {
        int seconds;
        bool newSession;
        bool viaPause;
    };
    int32_t expectedSession = 1;
    // The gap itself is enough: 119 seconds keep the session and 120 start a new one. The expected
    // session number thus goes 1, 2, 2, 3 over the four cases.
    for (const Case c : {Case{119, false, false}, Case{120, true, false}, Case{119, false, true}, Case{121, true, true}})
    {
        SCOPED_TRACE(c.seconds);
        const size_t before = analytics->Count<GameStartEvent>();
        // A real pause brings both signals, pause and focus, on the way out and on the way back.
        // Together they must count as one absence, so 121 seconds add one session and not two.
        if (c.viaPause)
            engine->SetApplicationPause(true);
        engine->SetApplicationFocus(false);
        wallClock.Advance(std::chrono::seconds(c.seconds));
        if (c.viaPause)
            engine->SetApplicationPause(false);
        engine->SetApplicationFocus(true);
        engine->RunFrame(0.05f);
        ASSERT_EQ(analytics->Count<GameStartEvent>(), before + (c.newSession ? 1 : 0));
        if (c.newSession)
        {
            ++expectedSession;
            EXPECT_EQ(analytics->Of<GameStartEvent>().back()->SessionId, expectedSession);
            EXPECT_EQ(Flintbox::Data().SessionSerialNumber(), expectedSession);
        }
    }
}

TEST_F(StartupTest, APauseWritesOutTheBufferedSdkCallLog)
{
    const auto file = dataDir / "sdk-calls.jsonl";
    platform::SdkCallLog::SetFile(file);
    platform::SdkCallLog::SetFileEnabled(true);
    CreateKit();
    ASSERT_TRUE(RunUntil([] { return Flintbox::Initialized(); }, 500));
    // Reads the file anew on each call. The log writes one line per call, so newlines can be
    // compared with the number of calls.
    const auto lines = [&] {
        const std::string text = ReadWholeFile(file);
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    const std::size_t calls = platform::SdkCallLog::All().size();
    // With no calls at all, the next comparison would have nothing to show.
    ASSERT_GT(calls, 0u);
    EXPECT_LT(lines(), calls) << "the start's calls wait in the buffer";
    engine->SetApplicationPause(true);
    // The number of calls is read again instead of reusing the earlier count, so calls logged
    // during the pause itself are included.
    EXPECT_EQ(lines(), platform::SdkCallLog::All().size()) << "a paused app may be killed: all of them are out";
    engine->SetApplicationPause(false);
    // The call log is shared by all tests, so it must stop writing into this test's directory.
    platform::SdkCallLog::SetFileEnabled(false);
    platform::SdkCallLog::SetFile({});
}

TEST_F(StartupTest, WatchdogStartsFiveSecondsAfterThePostStartStepOnlyWhenEnabled)
{
    for (const bool enabled : {false, true})
    {
        SCOPED_TRACE(enabled);
        ResetKitFacade();
        ResetKitClient();
        ResetKitRemote();
        platform::Sdk::ResetStandIns();
        SetWatchdog(enabled);
        platform::AnrWatchdogStandIn& watchdog = platform::Sdk::StandIns().anrWatchdog;
        // The plugin reports an ANR: logged as an error.
        watchdog.QueueScript("Initialize", platform::SdkScript::Now(false));

        platform::LogCapture log;
        CreateKit();
        ASSERT_TRUE(RunUntil([] { return Flintbox::Initialized(); }, 500));
        const float readyAt = platform::Time::time();
        // The post-start step comes about 1 second after readiness. Frames of 0.05 seconds bring
        // the time to just before it and then just past it, with a margin of two frames on either
        // side.
        while (platform::Time::time() < readyAt + 0.9f)
            engine->RunFrame(0.05f);
        EXPECT_FALSE(log.Contains("ANR Watchdog disabled"));
        while (platform::Time::time() < readyAt + 1.1f)
            engine->RunFrame(0.05f);
        EXPECT_EQ(log.Contains("ANR Watchdog disabled"), !enabled);

        // 1 second plus 5 makes 6: at 5.9 the watchdog must not have started, at 6.2 it must have
        // if it is enabled.
        while (platform::Time::time() < readyAt + 5.9f)
            engine->RunFrame(0.05f);
        EXPECT_EQ(watchdog.CountCalls("Initialize"), 0u) << "not before 5 s after the post-start step";
        while (platform::Time::time() < readyAt + 6.2f)
            engine->RunFrame(0.05f);
        EXPECT_EQ(watchdog.CountCalls("Initialize"), enabled ? 1u : 0u);
        if (enabled)
        {
            // The timeout comes unchanged from the configuration document.
            EXPECT_EQ(watchdog.LastTimeout(), 4000);
            EXPECT_TRUE(log.Contains("ANR Watchdog initialized with timeout [4000]", platform::LogLevel::Info));
            EXPECT_TRUE(log.Contains("ANR Detected", platform::LogLevel::Error));
        }
        // A fresh engine for the next round.
        engine.reset();
        platform::EngineSettings settings;
        settings.wallClock = &wallClock;
        engine = std::make_unique<platform::Engine>(settings);
    }
}

TEST_F(StartupTest, WithTheKitsAnalyticsTheQueuedGameStartReachesThePublisherOnceAfterReadiness)
{
    // With no factory set, the kit builds its own analytics, so events travel the real way to the
    // publisher plugin instead of into the recorder.
    Flintbox::CreateAnalytics = nullptr;
    CreateKit();
    ASSERT_TRUE(RunUntil([] { return Flintbox::Initialized(); }, 500));
    const auto gameStarts = [this] {
        return std::count_if(plugin.Events().begin(), plugin.Events().end(),
                             [](const platform::PublisherEvent& e) { return e.eventName == "game_start"; });
    };
    EXPECT_EQ(gameStarts(), 0) << "queued until the first event after readiness";
    // The slots' load reports are the first events after readiness; they replay the queue.
    ASSERT_TRUE(RunUntil([] { return ApplovinMax::IsInterstitialReady(); }, 20));
    // The two further frames leave time for the replay, and a second sending of the same event
    // would show up in the count too.
    engine->RunFrames(2, 0.05f);
    EXPECT_EQ(gameStarts(), 1);
}
