#include "KitStatics.h"
#include "KitFixture.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>

namespace
{
// Keeps the order in which the plugin received the events, so back() is the name of the latest
// one.
std::vector<std::string> EventNames(const platform::PublisherPluginStandIn& aPlugin)
{
    std::vector<std::string> names;
    for (const auto& e : aPlugin.Events())
        names.push_back(e.eventName);
    return names;
}
} // namespace

class TolvarenClient : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The loopback address keeps the client's requests on this machine.
        SetServiceUrl("http://127.0.0.1:1");
        engine->SetWallClock(&wallClock);
    }
    void TearDown() override
    {
        // The engine holds a pointer to wallClock, a member of this class that is destroyed before
        // the members of KitTest, so the pointer is withdrawn first.
        engine->SetWallClock(nullptr);
        KitTest::TearDown();
    }
    // Init returns before the client is ready, so frames are run until the state says so. A failed
    // ASSERT_TRUE leaves this helper only; the calling test goes on.
    void StartClient()
    {
        Tolvaren::Init(ClientSettings());
        ASSERT_TRUE(RunUntil([] { return Tolvaren::CurrentState == Tolvaren::State::Initialized; }));
    }
    std::filesystem::path SettingsPath() const { return dataDir / "TolvarenSettings.json"; }

    platform::ManualWallClock wallClock{platform::UtcTime(std::chrono::seconds(1'700'000'000))};
};

TEST_F(TolvarenClient, FirstStartWritesTheSettingsFileWithANewDeviceId)
{
    device.deviceId = "11111111-2222-4333-8444-555555555555";
    StartClient();
    const auto saved = nlohmann::json::parse(ReadWholeFile(SettingsPath()));
    EXPECT_EQ(saved["deviceId"], device.deviceId);
    EXPECT_EQ(saved["source"], "");
    EXPECT_EQ(saved["level"], 0);
    EXPECT_EQ(saved["trackingPopupShown"], false);
    EXPECT_EQ(Tolvaren::deviceId, device.deviceId);
    EXPECT_EQ(Tolvaren::deviceOS, device.operatingSystem);
    EXPECT_EQ(Tolvaren::deviceIDFA, plugin.advertisingId());
}

TEST_F(TolvarenClient, SavedDeviceIdSurvivesRestartsAndATruncatedFile)
{
    // The text breaks off inside the third key, so it does not parse as JSON, but the deviceId
    // pair before the cut is complete and can still be recovered.
    WriteWholeFile(SettingsPath(), R"({"deviceId":"kept-id","source":"net","campa)");
    // The capture has to exist before the start, because the error is logged while the save file
    // is read.
    platform::LogCapture log;
    StartClient();
    EXPECT_TRUE(log.Contains("Tolvaren save file was invalid!", platform::LogLevel::Error));
    EXPECT_EQ(Tolvaren::deviceId, "kept-id") << "a cut-short file must not mint a new device id";
    EXPECT_TRUE(std::filesystem::exists(dataDir / "TolvarenSettings.json.corrupt"));
    // That this parses at all shows the settings file was written anew, with the recovered id,
    // after the damaged one was set aside.
    EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(SettingsPath()))["deviceId"], "kept-id");
}

TEST_F(TolvarenClient, AppStartIsTheFirstEventAndEarlierEventsNeverArrive)
{
    Tolvaren::Init(ClientSettings());
    // Sent while Init is still under way: the call is dropped, not queued, which the loop at the
    // end checks over the whole event list.
    Tolvaren::LevelStart(3);
    ASSERT_TRUE(RunUntil([] { return Tolvaren::CurrentState == Tolvaren::State::Initialized; }));
    ASSERT_FALSE(plugin.Events().empty());
    EXPECT_EQ(plugin.Events().front().eventName, "app_start");
    EXPECT_EQ(plugin.InitCount(), 1);
    EXPECT_EQ(plugin.GameId(), "egg-test");
    for (const auto& e : plugin.Events())
        EXPECT_NE(e.eventName, "level_start");
}

TEST_F(TolvarenClient, ConfigurationVersionReplacesTheAppVersionOfEvents)
{
    buildCopy = R"({"game_config":{"Levels":["L_1"]},"version":"cfg-9"})";
    StartClient();
    EXPECT_EQ(plugin.Events().front().appVersion, "cfg-9");

    // The second start must not find the first one's client or configuration. The clock is handed
    // over again below because it was set on the engine being replaced.
    ResetKitClient();
    ResetKitRemote();
    buildCopy = R"({"game_config":{"Levels":["L_1"]},"version":""})";
    engine = std::make_unique<platform::Engine>();
    engine->SetWallClock(&wallClock);
    StartClient();
    // An empty version counts as none, so the app's own version stays. Reading back() keeps events
    // of the first start from answering for the second.
    EXPECT_EQ(plugin.Events().back().appVersion, "1.2.3");
}

TEST_F(TolvarenClient, LevelStartFlushesThePingWithLevelZero)
{
    StartClient();
    // Five ticks of the ping with no level running, then a level starts.
    engine->RunFrames(100, 0.05f);
    // Remembers where the list ends, so that only events from the level start onwards are
    // searched.
    const size_t before = plugin.Events().size();
    Tolvaren::LevelStart(7);
    // 21 frames of 0.05 s make 1.05 s, just over one of the ping's one-second ticks.
    engine->RunFrames(21, 0.05f);
    std::vector<platform::PublisherEvent> pings;
    for (size_t i = before; i < plugin.Events().size(); ++i)
        if (plugin.Events()[i].eventName == "ping")
            pings.push_back(plugin.Events()[i]);
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(pings[0].level, 0);
    EXPECT_EQ(pings[0].stage, 0);
    const auto samples = nlohmann::json::parse(pings[0].fps);
    // Five seconds give five samples; four are accepted because summed frame times can put a tick
    // on either side of the edge.
    EXPECT_GE(samples.size(), 4u) << pings[0].fps;
    EXPECT_LE(samples.size(), 5u) << pings[0].fps;
    // A frame of 0.05 s is 1 / 0.05 = 20 frames per second; the tolerance of 1 absorbs rounding.
    for (const auto& fps : samples)
        EXPECT_NEAR(fps.get<int>(), 20, 1);
}

TEST_F(TolvarenClient, PingEveryTwentySecondsCarriesTheSamplesOfThoseSeconds)
{
    StartClient();
    // 820 frames of 0.05 s are 41 s, so the pings at 20 s and 40 s have both gone out with a
    // second to spare. The first carries ticks 1 to 19, the second ticks 20 to 39.
    engine->RunFrames(41 * 20, 0.05f);
    std::vector<std::string> lists;
    for (const auto& e : plugin.Events())
        if (e.eventName == "ping")
            lists.push_back(e.fps);
    ASSERT_EQ(lists.size(), 2u);
    // The tick that sends belongs to the next ping, so only the first ping is one sample short.
    EXPECT_EQ(nlohmann::json::parse(lists[0]).size(), 19u) << lists[0];
    EXPECT_EQ(nlohmann::json::parse(lists[1]).size(), 20u) << lists[1];
}

TEST_F(TolvarenClient, LongPauseRestartsThePlugin)
{
    StartClient();
    // The limit is inclusive: 119 s away keeps the plugin running, 120 s starts it again.
    // expectedInits includes the init of StartClient, hence the minus one in the check below.
    const struct
    {
        int pauseSeconds;
        int expectedInits;
    } cases[] = {{119, 1}, {120, 2}};
    for (const auto& c : cases)
    {
        // Zeroed so that nothing the previous case left here counts towards this pause.
        Kit().client.timePause = 0;
        const int initsBefore = plugin.InitCount();
        const size_t eventsBefore = plugin.Events().size();
        engine->SetApplicationFocus(false);
        // No frame runs between losing and regaining the focus, so the pause exists on the wall
        // clock alone.
        wallClock.Advance(std::chrono::seconds(c.pauseSeconds));
        engine->SetApplicationFocus(true);
        EXPECT_EQ(plugin.InitCount() - initsBefore, c.expectedInits - 1) << c.pauseSeconds;
        // The size is compared first, because the app_start sent by StartClient could otherwise
        // pass for a new one.
        const bool sentAppStart = plugin.Events().size() > eventsBefore && EventNames(plugin).back() == "app_start";
        EXPECT_EQ(sentAppStart, c.expectedInits == 2) << c.pauseSeconds;
    }
}

TEST_F(TolvarenClient, ExceptionEntriesBecomeExceptionReports)
{
    StartClient();
    Tolvaren::instance->LogCallback("plain line", "", Tolvaren::LogKind::Error);
    Tolvaren::instance->LogCallback("NullReference", "at Egg.Smash()", Tolvaren::LogKind::Exception);
    const auto& last = plugin.Events().back();
    EXPECT_EQ(last.eventName, "unity_exception");
    // ordered_json keeps the keys as they stand in the text, where plain json would sort them, so
    // the dump also checks their order.
    const auto report = nlohmann::ordered_json::parse(last.context);
    // The js delimiter is needed because the stack trace contains a bracket followed by a quote,
    // which would end a plain raw string.
    EXPECT_EQ(report.dump(), R"js({"scene":"Untitled","exception":"NullReference","stackTrace":"at Egg.Smash()"})js");
}

// Failures caught at the top (the game loop, the kit's error path) reach the exception report, at most
// one per five seconds; the report carries the scene and the failure, never the client's token.
TEST_F(TolvarenClient, CaughtFailuresReachTheExceptionReportAtMostOncePerFiveSeconds)
{
    StartClient();
    double now = 100.0;
    // The clock reads now through a reference, so adding to now moves the limiter's time without
    // running frames.
    Tolvaren::instance->ExceptionClock = [&now] { return now; };
    const auto reports = [this] {
        std::vector<std::string> contexts;
        for (const auto& e : plugin.Events())
            if (e.eventName == "unity_exception")
                contexts.push_back(e.context);
        return contexts;
    };
    engine->ReportException("vector::at out of range");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports().back(), R"js({"scene":"Untitled","exception":"vector::at out of range","stackTrace":""})js");

    now += 4.9;
    Flintbox::LogError("Failure while tracking", std::make_exception_ptr(std::runtime_error("bad handler")));
    EXPECT_EQ(reports().size(), 1u) << "under five seconds after the last";
    // Now 5.1 s after the report at 100.0. The suppressed failure at 104.9 must not have restarted
    // the five seconds, or this one would be held back too.
    now += 0.2;
    Flintbox::LogError("Failure while tracking", std::make_exception_ptr(std::runtime_error("bad handler")));
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_NE(reports().back().find("Failure while tracking: bad handler"), std::string::npos);
    Flintbox::LogError("no failure object", nullptr);
    // The first call without a failure object fell inside the five seconds and proves little. Ten
    // seconds later the limiter can no longer be the reason for the silence.
    now += 10.0;
    Flintbox::LogError("still none", nullptr);
    EXPECT_EQ(reports().size(), 2u) << "an error without a failure is no exception";

    for (const auto& e : plugin.Events())
        for (const std::string* field : {&e.context, &e.source, &e.campaign, &e.deviceId})
            EXPECT_EQ(field->find("test-bearer-token"), std::string::npos) << e.eventName;

    // A client switched off hears nothing.
    Tolvaren::instance->gameObject().SetActive(false);
    // The last report is 10 s old, so it is the inactive object that keeps this one out, not the
    // limiter.
    engine->ReportException("late");
    EXPECT_EQ(reports().size(), 2u);
    Tolvaren::instance->gameObject().SetActive(true);
}

TEST_F(TolvarenClient, AttributionWaitsForTheClientAndIsSaved)
{
    Tolvaren::Init(ClientSettings());
    Tolvaren::SendAttribution("net", "camp_CPI_", "cr", "trk", "ext", "grp");
    EXPECT_EQ(Tolvaren::source, "");
    ASSERT_TRUE(RunUntil([] { return Tolvaren::CurrentState == Tolvaren::State::Initialized; }));
    // The attribution held back during the start is applied by the end of this frame, so source is
    // not read before it.
    engine->RunFrame(0.05f);
    EXPECT_EQ(Tolvaren::source, "net");
    const auto saved = nlohmann::json::parse(ReadWholeFile(SettingsPath()));
    EXPECT_EQ(saved["campaign"], "camp_CPI_");
    // The last argument of SendAttribution is the one saved as sourceAppId.
    EXPECT_EQ(saved["sourceAppId"], "grp");
    Tolvaren::LevelStart(2);
    EXPECT_EQ(plugin.Events().back().source, "net");
    EXPECT_EQ(plugin.Events().back().campaign, "camp_CPI_");
}

TEST_F(TolvarenClient, IncomeContextIsCompactJsonInKeyOrder)
{
    StartClient();
    Tolvaren::SoftIncome(5, 105, "win");
    EXPECT_EQ(plugin.Events().back().eventName, "soft_income");
    // Comparing the text itself, not parsed JSON, fixes the key order and the absence of spaces.
    EXPECT_EQ(plugin.Events().back().context, R"({"amount":5,"total":105,"place":"win"})");
}

TEST_F(TolvarenClient, InstanceReadsNullOnceItsObjectIsDestroyed)
{
    StartClient();
    ASSERT_NE(Tolvaren::instance, nullptr);
    platform::Object::Destroy(&Tolvaren::instance->gameObject());
    // No frame has run since Destroy, so code later in the same frame already sees null here.
    EXPECT_EQ(Tolvaren::instance, nullptr) << "at once, before the end of the frame";
    engine->RunFrame(0.05f);
    EXPECT_EQ(Tolvaren::instance, nullptr);
}
