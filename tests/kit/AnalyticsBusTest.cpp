#include "KitStatics.h"
#include "AnalyticsFixture.h"

#include <platform/core/GameObject.h>
#include <publisher_kit/analytics/AnalyticsStartup.h>
#include <publisher_kit/analytics/FirebaseInit.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

TEST_F(AnalyticsTest, EventsWaitForTheKitAndReplayInTrackingOrderOnTheNextTrack)
{
    // A milestone on every new highest level: the replayed completion fires it from inside its dispatch.
    MakeService({{"level_completed", 0, "tok-level"}});
    // The attribution SDK has to be enabled before the events go out. Otherwise its sink is
    // skipped and the "cpa:tok-level" entry expected below would never appear.
    RunFrames();
    ASSERT_TRUE(attributionSdk().IsEnabled());

    service->TrackEvent(FirstGameStartEvent{});
    service->TrackEvent(GameStartEvent(7));
    service->TrackEvent(LevelStartEvent(3));
    service->TrackEvent(LevelCompleteEvent(3));
    service->TrackEvent(LevelStartEvent(4));
    EXPECT_EQ(service->QueuedEvents(), 5u);
    EXPECT_TRUE(analyticsSdk().Events().empty());

    MarkKitReady();
    RunFrames();
    EXPECT_EQ(service->QueuedEvents(), 5u) << "nothing replays the queue until the next event is tracked";

    // Empties the shared call log, so the order rebuilt below holds only calls made by the replay
    // and the event that triggers it.
    platform::SdkCallLog::Clear();
    service->TrackEvent(LevelFailEvent(4));
    EXPECT_EQ(service->QueuedEvents(), 0u);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"first_game_start", "game_start", "level_start",
                                                      "level_complete", "level_start", "level_fail"}));

    // The milestone goes out inside the completion's dispatch, before the completion's own sinks.
    std::vector<std::string> order;
    // One log holds the calls to all SDKs in sequence, which makes the order between analytics and
    // attribution visible. EventNames() alone could not show that the milestone precedes the
    // completion.
    for (const auto& call : platform::SdkCallLog::All())
    {
        if (call.sdk == "analytics" && call.call == "LogEvent")
            order.emplace_back(call.Arg("name"));
        if (call.sdk == "attribution" && call.call == "TrackEvent")
            order.push_back("cpa:" + std::string(call.Arg("eventToken")));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first_game_start", "game_start", "level_start", "cpa:tok-level",
                                               "level_complete", "level_start", "level_fail"}));

    // Session ids: the first start comes before any game start; the game start itself is event 1; the
    // nested milestone took event 3, so the completion carries 4.
    const std::vector<std::pair<std::string, std::string>> ids = {
        {"1i", "0i"}, {"1i", "7i"}, {"2i", "7i"}, {"4i", "7i"}, {"5i", "7i"}, {"6i", "7i"}};
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        EXPECT_EQ(Param(i, "session_event_id"), ids[i].first) << EventNames()[i];
        EXPECT_EQ(Param(i, "session_id"), ids[i].second) << EventNames()[i];
    }
    // Index 2 is the first level_start, with level 3, and index 5 is the level_fail, with level 4.
    // Numeric parameters read back with a trailing "i", so level 3 appears as "3i".
    EXPECT_EQ(Param(2, "main_level_num"), "3i") << "level_start carries its own level as the main level";
    EXPECT_EQ(Param(2, "level_num"), "3i");
    EXPECT_EQ(Param(5, "main_level_num"), "4i");
}

TEST_F(AnalyticsTest, RegistrationIsOncePerClassAndUnhandledEventsAreReportedNotSent)
{
    MakeService();
    MarkKitReady();
    service->RegisterEventHandler(std::make_shared<ChallengeLevelEventHandler>());
    try
    {
        service->RegisterEventHandler(std::make_shared<ChallengeLevelEventHandler>());
        // Reached only if the second registration returns normally. An exception of another type
        // is not caught below and fails the test as well.
        FAIL() << "a second handler for the same class must be refused";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_EQ(std::string(e.what()), "Event handler already registered for ChallengeLevelEventHandler");
    }

    platform::LogCapture log;
    service->TrackEvent(EntryPointToShopEvent("Selector", 4));
    EXPECT_TRUE(log.Contains("No event handler found for [EntryPointToShopEvent]", platform::LogLevel::Error));
    // The report itself is an "exception" event; the unhandled event sends nothing of its own.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"exception"});
    EXPECT_EQ(Param(0, "message"), "No event handler found for [EntryPointToShopEvent]");

    // The refused duplicate and the unhandled event must leave the service usable: the handler
    // registered first still delivers its event.
    service->TrackEvent(ChallengeLevelEvent("HardLevel", 2, "Purchase"));
    EXPECT_EQ(EventNames().back(), "challenge_level");
}

namespace
{
// Carries no data and belongs to this test alone, so no handler takes it until a ProbeHandler is
// registered.
struct ProbeEvent : IAnalyticsEvent
{
};

// Records which sinks ran; the one numbered failing throws.
class ProbeHandler : public AnalyticsEventHandler<ProbeEvent>,
                     public IDebugEventHandler<ProbeEvent>,
                     public IFirebaseEventHandler<ProbeEvent>,
                     public ITolvarenEventHandler<ProbeEvent>,
                     public IAdjustEventHandler<ProbeEvent>
{
public:
    // aFailing is the sink number that throws, 0 to 3, and -1 lets all four run. aRan is kept by
    // reference and belongs to the test.
    ProbeHandler(int aFailing, std::vector<std::string>& aRan) : _failing(aFailing), _ran(aRan) {}

    void TrackDebugEvent(const ProbeEvent&, const AnalyticsGameContext&) const override { Run(0, "debug"); }
    void TrackFirebaseEvent(const ProbeEvent&, const AnalyticsGameContext&,
                            const IAnalyticsEvent::IExtender*) const override
    {
        Run(1, "firebase");
    }
    void TrackTolvarenEvent(const ProbeEvent&, const AnalyticsGameContext&) const override { Run(2, "tolvaren"); }
    void TrackAdjustEvent(const ProbeEvent&, const AnalyticsGameContext&) const override { Run(3, "adjust"); }

private:
    // Throws before recording, so a failing sink leaves no name behind. The method can append
    // although it is const, because const covers the reference member and not the vector it refers
    // to.
    void Run(int aSink, const char* aName) const
    {
        if (aSink == _failing)
            throw std::runtime_error("sink down");
        _ran.emplace_back(aName);
    }
    int _failing;
    // Refers to a vector local to the test, so no ProbeEvent may be tracked through this handler
    // once that vector is gone.
    std::vector<std::string>& _ran;
};
} // namespace

TEST_F(AnalyticsTest, OneFailingSinkLeavesTheOtherThreeServed)
{
    // The first value is both the number the sink passes to Run and its position in the list of
    // names below. These three orders have to stay in step.
    const std::vector<std::pair<int, const char*>> cases = {{0, "Failure while tracking debug event"},
                                                            {1, "Failure while tracking firebase event"},
                                                            {2, "Failure while tracking tolvaren event"},
                                                            {3, "Failure while tracking adjust event"}};
    const std::vector<std::string> all = {"debug", "firebase", "tolvaren", "adjust"};
    // Makes this a debug device. Without it the console sink is skipped and "debug" would be
    // missing in the cases where it should run.
    Kit().remote.debug = true;
    for (const auto& [failing, text] : cases)
    {
        SCOPED_TRACE(text);
        ResetKitFacade();
        // A handler class can be registered only once per service, so each case starts with a new
        // service and registers its own ProbeHandler.
        MakeService();
        RunFrames();
        MarkKitReady();
        std::vector<std::string> ran;
        service->RegisterEventHandler(std::make_shared<ProbeHandler>(failing, ran));
        platform::LogCapture log;
        service->TrackEvent(ProbeEvent{});
        std::vector<std::string> expected = all;
        // Removes the failing sink by position: with failing = 1 the expected list is debug,
        // tolvaren, adjust.
        expected.erase(expected.begin() + failing);
        EXPECT_EQ(ran, expected);
        EXPECT_TRUE(log.Contains(text, platform::LogLevel::Error));
    }
}

TEST_F(AnalyticsTest, TheConsoleSinkNeedsADebugDeviceAndTheAttributionSinkAnEnabledSdk)
{
    // Makes the attribution SDK's start fail. The script has to be in place before the service is
    // made and the frames run, since the SDK is started there. The debug flag is left unset, so
    // two of the four sinks should stay silent.
    attributionSdk().SetScript("Start", platform::SdkScript::Now(false));
    MakeService();
    RunFrames();
    MarkKitReady();
    std::vector<std::string> ran;
    service->RegisterEventHandler(std::make_shared<ProbeHandler>(-1, ran));
    service->TrackEvent(ProbeEvent{});
    EXPECT_EQ(ran, (std::vector<std::string>{"firebase", "tolvaren"}));
}

TEST_F(AnalyticsTest, FailureReportsReachTheCrashReporterOnlyOnceTheAnalyticsSdkIsReady)
{
    auto& crashReporter = platform::Sdk::StandIns().crashReporter;
    MakeService();
    MarkKitReady();
    // Takes back the builder's ready state, so the first failure is tracked while the analytics
    // SDK counts as not ready.
    FirebaseEventBuilder::ResetForTests();
    service->TrackEvent(FlintboxExceptionEvent(std::make_exception_ptr(std::runtime_error("early")), "early"));
    EXPECT_TRUE(crashReporter.Exceptions().empty());

    FirebaseEventBuilder::MarkFirebaseReady();
    service->TrackEvent(FlintboxExceptionEvent(std::make_exception_ptr(std::out_of_range("late")), "late text"));
    // One record, and it is the late one: the early failure is not delivered to the crash reporter
    // afterwards. The type and message come from the exception object, while the separate text
    // becomes the log line.
    ASSERT_EQ(crashReporter.Exceptions().size(), 1u);
    EXPECT_EQ(crashReporter.Exceptions()[0].type, "std::out_of_range");
    EXPECT_EQ(crashReporter.Exceptions()[0].message, "late");
    EXPECT_EQ(crashReporter.LogLines(), std::vector<std::string>{"late text"});

    crashReporter.SetCollectionEnabled(false);
    service->TrackEvent(FlintboxExceptionEvent(std::make_exception_ptr(std::runtime_error("off")), "off"));
    EXPECT_EQ(crashReporter.Exceptions().size(), 1u);
}

namespace
{
class FixedData : public IDataService
{
public:
    explicit FixedData(bool aFirstStart) : _first(aFirstStart) {}
    const std::string& InitialConfigVersion() const override { return _initial; }
    const std::string& CurrentConfigVersion() const override { return _current; }
    int32_t SessionSerialNumber() const override { return 4; }
    bool IsFirstGameStart() const override { return _first; }
    // The leading :: is needed because the member function of the same name hides the type inside
    // the class.
    const ::AdConfig& AdConfig() const override { return _config.adConfig; }
    const FlintboxConfig& GameConfig() const override { return _config; }
    const std::vector<CpaEvent>& CpaEvents() const override { return _config.cpaEvents; }
    const ::SessionTracking& SessionTracking() const override { return _config.sessionTracking; }
    const ::AnrWatchdogConfig& AnrWatchdogConfig() const override { return _config.anrWatchdog; }
    const ::CmpConfig& CmpConfig() const override { return _config.cmp; }

private:
    bool _first;
    // The two versions differ so that a test can tell which one an event carries.
    std::string _initial = "i1";
    std::string _current = "c2";
    RemoteGameConfig _config;
};
} // namespace

TEST_F(AnalyticsTest, TheStartUpStepQueuesTheFirstStartOnlyOnTheFirstStart)
{
    for (const bool first : {true, false})
    {
        SCOPED_TRACE(first ? "first start" : "later start");
        ResetKitFacade();
        FirebaseEventBuilder::ResetForTests();
        platform::Sdk::ResetStandIns();
        auto* kit = platform::GameObject::Create("[Flintbox]");
        // The FixedData temporary ends with this statement, so whatever is needed from it later
        // has to be read or copied during the call.
        service = InitAnalytics(*kit, FixedData(first));
        // A first start queues first_game_start and game_start, a later one game_start alone. The
        // kit is not ready yet, so both counts are of waiting events.
        EXPECT_EQ(service->QueuedEvents(), first ? 2u : 1u);
        RunFrames(3); // FirebaseInit starts and the analytics SDK becomes ready
        EXPECT_TRUE(FirebaseEventBuilder::FirebaseReady());
        MarkKitReady();
        service->TrackEvent(LevelStartEvent(1));
        const std::vector<std::string> expected =
            first ? std::vector<std::string>{"first_game_start", "game_start", "firebase_init", "level_start"}
                  : std::vector<std::string>{"game_start", "firebase_init", "level_start"};
        EXPECT_EQ(EventNames(), expected);
        // The last event is the level_start, at index 3 on a first start and 2 otherwise. It
        // carries session 4, the serial number FixedData returns.
        EXPECT_EQ(Param(expected.size() - 1, "session_id"), "4i");
        EXPECT_EQ(Param(0, "current_config_version"), "c2");
        // Removes the object with its components, so the second pass starts with only its own
        // FirebaseInit.
        platform::Object::Destroy(kit);
    }
}

namespace
{
// An analytics SDK whose every LogEvent fails.
class BrokenAnalyticsSdk : public platform::IAnalyticsSdk
{
public:
    void CheckAndFixDependencies(DependencyCallback) override {}
    void CreateDefaultApp() override {}
    void SetLogLevel(platform::AnalyticsLogLevel) override {}
    void LogEvent(const std::string& aName, std::vector<platform::AnalyticsParameter>) override
    {
        // Notes the name before throwing, so the list shows attempts, including those that failed.
        names.push_back(aName);
        throw std::runtime_error("analytics down");
    }
    std::vector<std::string> names;
};
} // namespace

TEST_F(AnalyticsTest, ASinkThatAlwaysFailsReportsOnceAndDoesNotRecurse)
{
    BrokenAnalyticsSdk broken;
    platform::Sdk::Set(&broken);
    MakeService();
    MarkKitReady();
    platform::LogCapture log;
    service->TrackEvent(LevelStartEvent(2));
    // Clears the registration before the local SDK goes out of scope. The cast picks the overload
    // of Set, which a bare nullptr would not do.
    platform::Sdk::Set(static_cast<platform::IAnalyticsSdk*>(nullptr));

    // The failure is reported as one "exception" event; that one fails too and goes to the console only.
    EXPECT_EQ(broken.names, (std::vector<std::string>{"level_start", "exception"}));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("(while reporting a failure)", platform::LogLevel::Error));
    EXPECT_EQ(plugin.CountCalls("SendEvent"), 1u) << "the publisher client still got the level start";
}

namespace
{
// A crash reporter that fails on every exception record: the exception side effect of the bus throws.
class BrokenCrashReporter : public platform::ICrashReporter
{
public:
    void SetCustomKey(const std::string&, const std::string&) override {}
    void Log(const std::string&) override {}
    void RecordException(const std::string&, const std::string&, const std::string&) override
    {
        // Counts before throwing, so the test sees how often a record was attempted.
        ++records;
        throw std::runtime_error("crash reporter down");
    }
    // Has to be true: with collection off no exception is recorded, and the failure under test
    // would never happen.
    bool IsCrashlyticsCollectionEnabled() const override { return true; }
    int records = 0;
};
} // namespace

TEST_F(AnalyticsTest, AFailingReplayedDeliveryDoesNotDropTheRestOfTheQueue)
{
    BrokenCrashReporter crashReporter;
    platform::Sdk::Set(&crashReporter);
    MakeService();
    service->TrackEvent(LevelStartEvent(1));
    // Placed between two ordinary events, so the replay has to get past the failure to reach level
    // 2.
    service->TrackEvent(FlintboxExceptionEvent(std::make_exception_ptr(std::logic_error("bad")), "bad"));
    service->TrackEvent(LevelStartEvent(2));
    MarkKitReady();
    platform::LogCapture log;
    service->TrackEvent(LevelStartEvent(3));
    platform::Sdk::Set(static_cast<platform::ICrashReporter*>(nullptr));

    // No "exception" event appears: the crash reporter throws before the event's own sinks run,
    // both for the replayed event and for the report of its failure.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"level_start", "level_start", "level_start"}));
    EXPECT_EQ(Param(1, "level_num"), "2i");
    EXPECT_TRUE(log.Contains("Failure while tracking event", platform::LogLevel::Error));
    // The report of that failure fails the same way and stops at the console.
    EXPECT_EQ(crashReporter.records, 2);
}

TEST_F(AnalyticsTest, BothQueuesAreCappedDroppingTheOldestWithOneWarning)
{
    MakeService();
    {
        platform::LogCapture log;
        // Tracks ten events more than the queue holds. Levels 1 to 10 are dropped, with one
        // warning for all ten drops.
        for (int level = 1; level <= static_cast<int>(AnalyticsService::MaxQueuedEvents) + 10; ++level)
            service->TrackEvent(LevelRestartEvent(level));
        EXPECT_EQ(service->QueuedEvents(), AnalyticsService::MaxQueuedEvents);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    }
    FirebaseEventBuilder::ResetForTests(); // the analytics SDK is not ready: the second queue fills too
    MarkKitReady();
    {
        platform::LogCapture log;
        service->TrackEvent(LevelRestartEvent(1000));
        EXPECT_EQ(FirebaseEventBuilder::QueuedEvents(), FirebaseEventBuilder::MaxQueuedEvents);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    }
    FirebaseEventBuilder::MarkFirebaseReady();
    service->TrackEvent(LevelRestartEvent(1001));
    // The builder's full queue goes out first, followed by level 1001, which makes one more than
    // the cap.
    ASSERT_EQ(analyticsSdk().Events().size(), FirebaseEventBuilder::MaxQueuedEvents + 1);
    // The bus kept levels 11-510; those 500 and level 1000 reached the builder, which dropped one more.
    EXPECT_EQ(Param(0, "level_num"), "12i");
    EXPECT_EQ(Param(FirebaseEventBuilder::MaxQueuedEvents, "level_num"), "1001i");
}

namespace
{
// Forwards the dependency check to the stand-in (answering on a worker thread) and notes the thread of
// every answer and every sent event.
class ThreadRecordingSdk : public platform::IAnalyticsSdk
{
public:
    explicit ThreadRecordingSdk(platform::AnalyticsStandIn& aInner) : _inner(aInner) {}
    void CheckAndFixDependencies(DependencyCallback aCallback) override
    {
        _inner.CheckAndFixDependencies(
            [this, aCallback](platform::DependencyStatus aStatus)
            {
                answerThread = std::this_thread::get_id();
                aCallback(aStatus);
            });
    }
    void CreateDefaultApp() override { _inner.CreateDefaultApp(); }
    void SetLogLevel(platform::AnalyticsLogLevel aLevel) override { _inner.SetLogLevel(aLevel); }
    void LogEvent(const std::string& aName, std::vector<platform::AnalyticsParameter> aParameters) override
    {
        // Guards logThreads, since a faulty replay could send from the worker while the test
        // thread reads the list.
        std::lock_guard lock(mutex);
        logThreads.push_back(std::this_thread::get_id());
        _inner.LogEvent(aName, aParameters);
    }

    std::mutex mutex;
    std::atomic<std::thread::id> answerThread{};
    std::vector<std::thread::id> logThreads;

private:
    platform::AnalyticsStandIn& _inner;
};
} // namespace

TEST_F(AnalyticsTest, TheWorkerThreadCompletionRunsItsReplayOnTheMainThread)
{
    FirebaseEventBuilder::ResetForTests();
    analyticsSdk().SetCompleteOnWorkerThread(true);
    ThreadRecordingSdk sdk(analyticsSdk());
    platform::Sdk::Set(&sdk);

    MakeService();
    auto* kit = platform::GameObject::Create("[Flintbox]");
    // The service is assigned before any frame runs, because the component starts in the first
    // frame and tracks firebase_init through it.
    kit->AddComponent<FirebaseInit>()->analyticsService = service;
    MarkKitReady();
    service->TrackEvent(LevelStartEvent(1));
    service->TrackEvent(LevelStartEvent(2));
    EXPECT_EQ(FirebaseEventBuilder::QueuedEvents(), 2u);

    const bool ready = RunUntil([&] { return FirebaseEventBuilder::FirebaseReady(); }, 500);
    // Comes before the assertion, which leaves the test on failure and would otherwise keep the
    // local SDK registered.
    platform::Sdk::Set(static_cast<platform::IAnalyticsSdk*>(nullptr));
    ASSERT_TRUE(ready);
    EXPECT_NE(sdk.answerThread.load(), std::this_thread::get_id()) << "the stand-in answered on a worker";
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"level_start", "level_start", "firebase_init"}));
    std::lock_guard lock(sdk.mutex);
    ASSERT_EQ(sdk.logThreads.size(), 3u);
    for (const auto& id : sdk.logThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AnalyticsTest, AFailedDependencyCheckKeepsTheSdkNotReady)
{
    FirebaseEventBuilder::ResetForTests();
    analyticsSdk().SetScript("CheckAndFixDependencies", platform::SdkScript::Now(false));
    MakeService();
    auto* kit = platform::GameObject::Create("[Flintbox]");
    kit->AddComponent<FirebaseInit>()->analyticsService = service;
    platform::LogCapture log;
    RunFrames(4);
    EXPECT_FALSE(FirebaseEventBuilder::FirebaseReady());
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableOther", platform::LogLevel::Error));
    MarkKitReady();
    service->TrackEvent(LevelStartEvent(1));
    EXPECT_TRUE(analyticsSdk().Events().empty());
    // Only the level_start waits. A firebase_init event would have made it two, so a failed check
    // tracks none.
    EXPECT_EQ(FirebaseEventBuilder::QueuedEvents(), 1u);
}
