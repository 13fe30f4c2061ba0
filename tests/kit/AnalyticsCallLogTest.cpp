#include "AnalyticsFixture.h"

#include <nlohmann/json.hpp>

#include <sstream>

TEST_F(AnalyticsTest, TheCallLogFileShowsALevelStartAndALevelCompleteInOrder)
{
    const auto file = dataDir / "sdk-calls.jsonl";
    platform::SdkCallLog::SetFile(file);
    // Must come before MakeService: the first four expected entries are attribution calls caused
    // by the service and its start, and they would be missing from a file opened later.
    platform::SdkCallLog::SetFileEnabled(true);

    MakeService({{"level_completed", 0, "tok-level"}});
    RunFrames();
    MarkKitReady();
    service->TrackEvent(LevelStartEvent(1));
    service->TrackEvent(LevelCompleteEvent(1));
    platform::SdkCallLog::SetFileEnabled(false);

    std::vector<std::string> calls;
    std::istringstream lines(ReadWholeFile(file));
    // The file holds one JSON object per line, so each line is parsed on its own.
    for (std::string line; std::getline(lines, line);)
    {
        const auto entry = nlohmann::json::parse(line);
        const std::string sdk = entry.at("sdk");
        // Calls to other SDKs are dropped, so they cannot disturb the order compared below.
        if (sdk != "analytics" && sdk != "attribution")
            continue;
        const auto& args = entry.at("args");
        std::string text = sdk + "." + entry.at("call").get<std::string>();
        // Only the keys a call has are added, in this order. LogEvent with the name level_start
        // becomes "analytics.LogEvent level_start".
        for (const char* key : {"name", "key", "eventToken", "environment"})
            if (args.contains(key))
                text += " " + args.at(key).get<std::string>();
        calls.push_back(text);
    }
    // Session parameters and the start come with the service; the milestone of the completion goes out
    // before the completion's own analytics event.
    EXPECT_EQ(calls, (std::vector<std::string>{"attribution.AddSessionCallbackParameter config_version_initial",
                                               "attribution.AddSessionCallbackParameter config_version_current",
                                               "attribution.AddSessionCallbackParameter session_id",
                                               "attribution.Start production",
                                               "analytics.LogEvent level_start",
                                               "attribution.TrackEvent tok-level",
                                               "analytics.LogEvent level_complete"}));
}

TEST_F(AnalyticsTest, AnAttributionChangeReachesThePublisherAndTheSdkWithIdsRedactedInLogs)
{
    std::vector<std::string> crashLog;
    Flintbox::CrashReporterLog = [&](std::string_view aLine) { crashLog.emplace_back(aLine); };
    Kit().remote.debug = true;
    platform::AttributionRecord record;
    record.network = "NetworkX";
    record.campaign = "Spring";
    record.creative = "cr";
    record.adgroup = "ag";
    record.trackerToken = "trk12345";
    record.costAmount = 0.75;
    record.costCurrency = "EUR";
    attributionSdk().SetAttribution(record);
    attributionSdk().SetAdid("feedfacefeedface");

    // Created before the service, so that lines written during its creation and the two frames are
    // captured too.
    platform::LogCapture log;
    MakeService();
    RunFrames();

    const std::string expectedLine = "Adjust attribution change network:NetworkX campaign:Spring creative:cr "
                                     "adid:<secret: 16 chars> adgroup:ag tracker_token:<secret: 8 chars> "
                                     "cost:0.75 currency:EUR";
    EXPECT_TRUE(log.Contains(expectedLine));
    // "feedface" is half of the adid, so an id that is only partly masked fails as well.
    for (const auto& line : log.Lines())
    {
        EXPECT_EQ(line.message.find("feedface"), std::string::npos);
        EXPECT_EQ(line.message.find("trk12345"), std::string::npos);
    }
    ASSERT_FALSE(crashLog.empty());
    EXPECT_EQ(crashLog.back(), expectedLine);

    // Unlike the log line, the plugin call and the analytics event carry both ids in full.
    const auto* sent = plugin.LastCall("SendEvent");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Arg("eventName"), "conversion_data");
    // The text itself: the receiver reads the keys in this order.
    EXPECT_EQ(std::string(sent->Arg("context")),
              R"({"adid":"feedfacefeedface","network":"NetworkX","campaign":"Spring","adgroup":"ag",)"
              R"("creative":"cr","trackerToken":"trk12345","currency":"EUR","cost":0.75})");

    ASSERT_EQ(EventNames(), std::vector<std::string>{"attribution_change"});
    const Params params = ParamsOf(analyticsSdk().Events()[0]);
    // Skips six parameters, the size of the common block that "C" stands for in
    // AnalyticsEventsTest; the event's own values start after it.
    const Params tail(params.begin() + 6, params.end());
    EXPECT_EQ(tail, (Params{{"main_level_num", "0i"},
                            {"att_network", "NetworkX"},
                            {"att_campaign", "Spring"},
                            {"att_creative", "cr"},
                            {"att_adid", "feedfacefeedface"},
                            {"att_adgroup", "ag"},
                            {"att_tracker_token", "trk12345"},
                            {"cost", "0.75f"},
                            {"currency", "EUR"}}));
    EXPECT_EQ(service->Context().SessionEventId, 0) << "the attribution event takes no event id";
}
