#include "AnalyticsFixture.h"

#include <functional>
#include <stdexcept>

namespace
{
// Nearly every field has its own text, so two swapped fields show up in a comparison. The revenue
// 0.25 is exact in binary and therefore prints as "0.25f" without rounding digits.
platform::MediationAdInfo SampleAdInfo()
{
    platform::MediationAdInfo info;
    info.adUnitIdentifier = "unit-i";
    info.adFormat = "INTER";
    info.networkName = "NetA";
    info.networkPlacement = "np-1";
    info.placement = "inter_level_between";
    info.creativeIdentifier = "cr-9";
    info.revenue = 0.25;
    info.revenuePrecision = "exact";
    info.waterfallInfo = {"wf", "wf-test", 120, 3};
    return info;
}

// The empty test name and the zero response count are deliberate edge values: the load failure
// case expects both to be sent, as "" and "0i", and not left out. The code and the message appear
// in none of the expected parameters.
platform::MediationErrorInfo SampleErrorInfo()
{
    platform::MediationErrorInfo info;
    info.code = -5001;
    info.message = "no fill";
    info.waterfallInfo = {"wf-b", "", 40, 0};
    return info;
}

// Counts pieces, not bytes: a two-byte character repeated 100 times gives 200 bytes. Zero or a
// negative count gives an empty string.
std::string Repeat(const std::string& aPiece, int aTimes)
{
    std::string out;
    for (int i = 0; i < aTimes; ++i)
        out += aPiece;
    return out;
}

// One tracked event and what must come of it. The names list the analytics events in the order
// they are sent, and the expected parameters hold for each of them, so the revenue case has two
// names and one list.
struct HandlerCase
{
    const char* what;
    std::function<void(AnalyticsService&)> track;
    std::vector<std::string> names;
    // Block markers "C", "M", "P", "TS" expand to their parameters; a value "*" matches any value.
    Params expected;
};
} // namespace

class AnalyticsEventsTest : public AnalyticsTest
{
protected:
    // Call it after the event was tracked and before the next one: the session event id, session
    // id and current level are read from the service at the time of the call. The value beside a
    // marker is ignored, which is why the cases leave it empty.
    Params Expand(const Params& aSpec)
    {
        const AnalyticsGameContext context = service->Context();
        Params out;
        for (const auto& [name, value] : aSpec)
        {
            if (name == "C")
            {
                // The two config versions are the ones MakeService passes to the service. Integers
                // get the "i" ending that ParamsOf writes, so an id sent as text would not match.
                out.insert(out.end(), {{"initial_config_version", "init-3"},
                                       {"current_config_version", "cur-7"},
                                       {"adjust_id", "0123456789abcdef0123456789abcdef"},
                                       {"ua_campaign_type", "Organic"},
                                       {"session_event_id", std::to_string(context.SessionEventId) + "i"},
                                       {"session_id", std::to_string(context.SessionId) + "i"}});
            }
            else if (name == "M")
                out.emplace_back("main_level_num", std::to_string(context.CurrentLevel) + "i");
            else if (name == "P")
                out.emplace_back("ad_platform", "applovinmax");
            else if (name == "TS")
                out.emplace_back("time_since_start", "*");
            else
                out.emplace_back(name, value);
        }
        return out;
    }

    // Compares names and values in order, so the right parameters in the wrong places fail. A
    // different length stops only this helper, as a fatal assertion returns from the function it
    // stands in; the calling loop goes on with its next case.
    static void ExpectParams(const Params& aActual, const Params& aExpected)
    {
        ASSERT_EQ(aActual.size(), aExpected.size()) << ::testing::PrintToString(aActual);
        for (std::size_t i = 0; i < aActual.size(); ++i)
        {
            EXPECT_EQ(aActual[i].first, aExpected[i].first) << "parameter " << i;
            // The wildcard is for times, which differ from run to run. The name at that position
            // has been checked already.
            if (aExpected[i].second != "*")
            {
                EXPECT_EQ(aActual[i].second, aExpected[i].second) << aActual[i].first;
            }
        }
    }
};

TEST_F(AnalyticsEventsTest, EachHandlerSendsItsNameAndParametersInOrder)
{
    MakeService();
    RunFrames();
    MarkKitReady();
    // Shows up as country_code in the ad cases. The fixture resets the builder in its set-up and
    // tear-down, so the code does not leak into other tests.
    FirebaseEventBuilder::SetMediationCountryCode("DE");
    // The entry point and challenge cases at the end of the table rely on these three handlers, so
    // they are registered before any case runs.
    service->RegisterEventHandler(std::make_shared<EntryPointToChallengeEventHandler>());
    service->RegisterEventHandler(std::make_shared<EntryPointToShopEventHandler>());
    service->RegisterEventHandler(std::make_shared<ChallengeLevelEventHandler>());

    // The block shared by the reward and revenue cases. The network name is expected twice, as
    // ad_source and as network_name. The placement of the sample is absent: placement_id in the
    // reward case is "hint", which comes from the event and not from the ad info.
    const Params AI = {{"ad_source", "NetA"},        {"ad_unit_name", "unit-i"}, {"ad_format", "INTER"},
                       {"country_code", "DE"},       {"network_name", "NetA"},   {"network_placement", "np-1"},
                       {"waterfall_name", "wf"},     {"waterfall_test_name", "wf-test"},
                       {"creative_id", "cr-9"},      {"currency", "USD"},        {"value", "0.25f"}};
    // Joins head, shared block and rest in that order. The head is taken by value and extended, so
    // AI stays unchanged for its second use.
    auto with = [](Params aHead, const Params& aTail, Params aRest = {})
    {
        aHead.insert(aHead.end(), aTail.begin(), aTail.end());
        aHead.insert(aHead.end(), aRest.begin(), aRest.end());
        return aHead;
    };
    // Both texts are exactly at the limit of 100 units. A cut that counted bytes would pass the
    // first and halve the second.
    const std::string a100 = Repeat("a", 100);
    const std::string e100 = Repeat("\xC3\xA9", 100); // 100 units in 200 bytes

    // Level start spells out its level, 3, where the other level cases use "M" and so take
    // whatever the context holds. In the last case 99 letters are followed by a character outside
    // the basic plane, which needs two UTF-16 units: 101 in total. Cutting at 100 would keep half
    // of the pair, so the whole character goes and 99 letters remain.
    const std::vector<HandlerCase> cases = {
        {"first start", [](auto& s) { s.TrackEvent(FirstGameStartEvent{}); }, {"first_game_start"},
         {{"C", ""}, {"M", ""}, {"TS", ""}}},
        {"game start", [](auto& s) { s.TrackEvent(GameStartEvent(5)); }, {"game_start"},
         {{"C", ""}, {"M", ""}, {"TS", ""}, {"flintbox_version", "0.27"}}},
        {"level start", [](auto& s) { s.TrackEvent(LevelStartEvent(3)); }, {"level_start"},
         {{"C", ""}, {"main_level_num", "3i"}, {"game_type", "main"}, {"level_num", "3i"}}},
        {"level restart", [](auto& s) { s.TrackEvent(LevelRestartEvent(3)); }, {"level_restart"},
         {{"C", ""}, {"M", ""}, {"game_type", "main"}, {"level_num", "3i"}}},
        {"level complete, no progress", [](auto& s) { s.TrackEvent(LevelCompleteEvent(4)); }, {"level_complete"},
         {{"C", ""}, {"M", ""}, {"game_type", "main"}, {"level_num", "4i"}}},
        {"level complete with progress",
         [](auto& s) { s.TrackEvent(LevelCompleteEvent(5, LevelProgress{12.5f, 3})); }, {"level_complete"},
         {{"C", ""}, {"M", ""}, {"game_type", "main"}, {"level_num", "5i"}, {"duration_sec", "12.5f"},
          {"move_count", "3i"}}},
        {"level fail", [](auto& s) { s.TrackEvent(LevelFailEvent(5, LevelProgress{1.5f, 2})); }, {"level_fail"},
         {{"C", ""}, {"M", ""}, {"game_type", "main"}, {"level_num", "5i"}, {"duration_sec", "1.5f"},
          {"move_count", "2i"}}},
        {"ad request", [](auto& s) { s.TrackEvent(AdRequestEvent(AdType::Interstitial, "inter_level_between")); },
         {"ad_request"},
         {{"C", ""}, {"M", ""}, {"P", ""}, {"ad_type", "interstitial"}, {"placement_id", "inter_level_between"}}},
        {"ad start", [](auto& s) { s.TrackEvent(AdStartEvent(AdType::Rewarded, "hint")); }, {"ad_start"},
         {{"C", ""}, {"M", ""}, {"P", ""}, {"ad_type", "rewarded"}, {"placement_id", "hint"}}},
        {"ad shown", [](auto& s) { s.TrackEvent(AdShownEvent(AdType::Rewarded, "hint", true)); }, {"ad_complete"},
         {{"C", ""}, {"M", ""}, {"P", ""}, {"ad_type", "rewarded"}, {"placement_id", "hint"}}},
        {"ad no fill: no platform", [](auto& s) { s.TrackEvent(AdNoFillEvent(AdType::Rewarded, "hint")); },
         {"ad_nofill"}, {{"C", ""}, {"M", ""}, {"ad_type", "rewarded"}, {"placement_id", "hint"}}},
        {"reward received: no ad type",
         [](auto& s) { s.TrackEvent(AdRewardReceivedEvent(AdType::Rewarded, "hint", "unit-i", SampleAdInfo())); },
         {"ad_reward_received"}, with({{"C", ""}, {"P", ""}}, AI, {{"placement_id", "hint"}})},
        {"revenue: two events, same parameters",
         [](auto& s) { s.TrackEvent(AdRevenuePaidEvent(AdType::Interstitial, "unit-i", SampleAdInfo())); },
         {"ad_revenue", "ad_impression"}, with({{"C", ""}, {"P", ""}, {"ad_type", "interstitial"}}, AI)},
        {"ad loaded", [](auto& s) { s.TrackEvent(AdLoadedEvent(AdType::Interstitial, "unit-i", SampleAdInfo())); },
         {"ad_load_ok"},
         {{"C", ""}, {"P", ""}, {"ad_type", "interstitial"}, {"country_code", "DE"}, {"waterfall_name", "wf"},
          {"waterfall_test_name", "wf-test"}, {"waterfall_latency", "120i"}, {"waterfall_response_count", "3i"},
          {"network_name", "NetA"}, {"network_placement", "np-1"}, {"ad_revenue", "0.25f"},
          {"ad_unit", "unit-i"}}},
        {"ad load failed: no context",
         [](auto& s) { s.TrackEvent(AdLoadFailedEvent(AdType::Banner, "unit-b", SampleErrorInfo())); },
         {"ad_load_failed"},
         {{"P", ""}, {"ad_type", "banner"}, {"country_code", "DE"}, {"waterfall_name", "wf-b"},
          {"waterfall_test_name", ""}, {"waterfall_latency", "40i"}, {"waterfall_response_count", "0i"}}},
        {"consent init", [](auto& s) { s.TrackEvent(ConsentInitEvent("UMP")); }, {"consent_init"},
         {{"C", ""}, {"TS", ""}, {"consent_type", "UMP"}}},
        {"consent status", [](auto& s) { s.TrackEvent(ConsentStatusEvent(platform::ConsentStatus::Obtained)); },
         {"consent_status"}, {{"C", ""}, {"TS", ""}, {"status", "Obtained"}}},
        {"consent error", [](auto& s) { s.TrackEvent(ConsentErrorEvent("form", 7)); }, {"consent_error"},
         {{"C", ""}, {"TS", ""}, {"type", "form"}, {"error_code", "7i"}}},
        {"consent granted", [](auto& s) { s.TrackEvent(ConsentGrantedEvent{}); }, {"consent_granted"},
         {{"C", ""}, {"TS", ""}}},
        {"analytics SDK ready", [](auto& s) { s.TrackEvent(FirebaseInitEvent{}); }, {"firebase_init"},
         {{"C", ""}, {"duration", "*"}}},
        {"exception without message or cause", [](auto& s) { s.TrackEvent(FlintboxExceptionEvent(nullptr, "")); },
         {"exception"}, {{"C", ""}}},
        {"exception with both",
         [](auto& s)
         {
             // The cause's type and text are read from the exception pointer. The stack trace
             // parameter is expected even though it is empty, while the case before, with a null
             // pointer and no message, sends the common block alone.
             s.TrackEvent(
                 FlintboxExceptionEvent(std::make_exception_ptr(std::runtime_error("disk full")), "Saving failed"));
         },
         {"exception"},
         {{"C", ""}, {"message", "Saving failed"}, {"causeType", "std::runtime_error"},
          {"causeMessage", "disk full"}, {"causeStackTrace", ""}}},
        {"entry point to challenge", [](auto& s) { s.TrackEvent(EntryPointToChallengeEvent("Selector", 4)); },
         {"entry_point_to_challenge"}, {{"C", ""}, {"entry_point", "Selector"}, {"level_num", "4i"}}},
        {"entry point to shop", [](auto& s) { s.TrackEvent(EntryPointToShopEvent("Debriefing", 9)); },
         {"entry_point_to_shop"}, {{"C", ""}, {"entry_point", "Debriefing"}, {"level_num", "9i"}}},
        {"challenge level", [](auto& s) { s.TrackEvent(ChallengeLevelEvent("EpicLevel", 2, "ReplayOnWin")); },
         {"challenge_level"},
         {{"C", ""}, {"level_type", "EpicLevel"}, {"level_num", "2i"}, {"level_action", "ReplayOnWin"}}},
        // Text values are cut at 100 UTF-16 units.
        {"100 units kept", [a100](auto& s) { s.TrackEvent(ConsentInitEvent(a100)); }, {"consent_init"},
         {{"C", ""}, {"TS", ""}, {"consent_type", a100}}},
        {"101 units cut to 100", [a100](auto& s) { s.TrackEvent(ConsentInitEvent(a100 + "b")); }, {"consent_init"},
         {{"C", ""}, {"TS", ""}, {"consent_type", a100}}},
        {"100 two-byte characters kept", [e100](auto& s) { s.TrackEvent(ConsentInitEvent(e100)); },
         {"consent_init"}, {{"C", ""}, {"TS", ""}, {"consent_type", e100}}},
        {"101 two-byte characters cut to 100",
         [e100](auto& s) { s.TrackEvent(ConsentInitEvent(e100 + "\xC3\xA9")); }, {"consent_init"},
         {{"C", ""}, {"TS", ""}, {"consent_type", e100}}},
        {"a pair that would be split at unit 100 is left out whole",
         [](auto& s) { s.TrackEvent(ConsentInitEvent(Repeat("a", 99) + "\xF0\x9F\x98\x80")); }, {"consent_init"},
         {{"C", ""}, {"TS", ""}, {"consent_type", Repeat("a", 99)}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Events pile up over the cases, so the ones of this case start at the old count. With 20
        // events recorded, the two of the revenue case are at 20 and 21.
        const std::size_t before = analyticsSdk().Events().size();
        c.track(*service);
        // Compares the exact count, which also catches an extra event, and guards the indexing
        // below. A mismatch ends the whole test.
        ASSERT_EQ(analyticsSdk().Events().size(), before + c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i)
        {
            const auto& event = analyticsSdk().Events()[before + i];
            EXPECT_EQ(event.name, c.names[i]);
            ExpectParams(ParamsOf(event), Expand(c.expected));
        }
    }
    // Left behind by the consent status case, which tracks Obtained; besides its analytics event
    // it sets this crash reporter key.
    EXPECT_EQ(platform::Sdk::StandIns().crashReporter.CustomKey("CMP"), "Obtained");

    // Again with a store that recycles its records all the time: each event's list is then built over the
    // room of an earlier one, longer or shorter and with other kinds in its places, and must hold only its own.
    platform::SdkCallLog::SetCapacity(8);
    // The ids keep rising from the first pass. This still matches, as Expand reads the current
    // context and holds no fixed numbers.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("recycled: ") + c.what);
        c.track(*service);
        ASSERT_FALSE(analyticsSdk().Events().empty());
        // With records being recycled, the old count no longer tells where a new event lies, so
        // only the newest one is checked. For the revenue case that is ad_impression, the last of
        // its names.
        const auto& event = analyticsSdk().Events().back();
        EXPECT_EQ(event.name, c.names.back());
        ExpectParams(ParamsOf(event), Expand(c.expected));
    }
}

TEST_F(AnalyticsEventsTest, AdjustIdIsEmptyWhileTheAttributionSdkIsDisabled)
{
    // Scripted before the service is made, because the service starts the attribution SDK. The
    // start then answers false and the SDK does not become enabled.
    attributionSdk().SetScript("Start", platform::SdkScript::Now(false));
    MakeService();
    RunFrames();
    MarkKitReady();
    service->TrackEvent(LevelStartEvent(1));
    ASSERT_EQ(analyticsSdk().Events().size(), 1u);
    // adjust_id is the third parameter of the common block. It keeps its place with an empty
    // value, so the positions after it do not shift.
    EXPECT_EQ(ParamsOf(analyticsSdk().Events()[0]).at(2), (std::pair<std::string, std::string>{"adjust_id", ""}));
}

TEST_F(AnalyticsEventsTest, PublisherClientGetsTheLevelAndAdEventsItTakes)
{
    MakeService();
    MarkKitReady();
    struct Case
    {
        const char* what;
        std::function<void(AnalyticsService&)> track;
        // An empty list means that the plugin must get no event at all for this case.
        std::vector<std::pair<std::string, std::string>> sent; // event name, context
    };
    // The context takes several forms: JSON with numbers as text for the game start, JSON with
    // real numbers for level progress, the bare placement for ads, and an empty text for a level
    // event without progress. A missing fill is passed on for interstitials but not for rewarded
    // ads. The rewarded ad is tracked with false as its last argument and is still reported as
    // shown.
    const std::vector<Case> cases = {
        {"game start", [](auto& s) { s.TrackEvent(GameStartEvent(12)); },
         {{"game_start", R"({"load_time":"0","session_nr":"12"})"}}},
        {"level complete without progress", [](auto& s) { s.TrackEvent(LevelCompleteEvent(2)); },
         {{"level_complete", ""}}},
        {"level complete with progress", [](auto& s) { s.TrackEvent(LevelCompleteEvent(2, LevelProgress{12.5f, 3})); },
         {{"level_complete", R"({"durationSec":12.5,"moveCount":3})"}}},
        {"level fail", [](auto& s) { s.TrackEvent(LevelFailEvent(2)); }, {{"level_fail", ""}}},
        {"no fill, rewarded", [](auto& s) { s.TrackEvent(AdNoFillEvent(AdType::Rewarded, "hint")); }, {}},
        {"no fill, interstitial", [](auto& s) { s.TrackEvent(AdNoFillEvent(AdType::Interstitial, "inter_x")); },
         {{"int_nofill", "inter_x"}}},
        {"shown, banner", [](auto& s) { s.TrackEvent(AdShownEvent(AdType::Banner, "b", true)); }, {}},
        {"shown, interstitial", [](auto& s) { s.TrackEvent(AdShownEvent(AdType::Interstitial, "i", true)); },
         {{"int_shown", "i"}}},
        {"shown, rewarded", [](auto& s) { s.TrackEvent(AdShownEvent(AdType::Rewarded, "r", false)); },
         {{"rew_shown", "r"}}},
        {"ad loaded", [](auto& s) { s.TrackEvent(AdLoadedEvent(AdType::Banner, "u", SampleAdInfo())); }, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the calls of the set-up and of the previous case, so the list below belongs to
        // this event alone.
        plugin.ClearCalls();
        c.track(*service);
        std::vector<std::pair<std::string, std::string>> sent;
        // Other plugin calls are allowed and skipped; only the SendEvent calls and their order
        // count.
        for (const auto& call : plugin.Calls())
            if (call.call == "SendEvent")
                sent.emplace_back(call.Arg("eventName"), call.Arg("context"));
        EXPECT_EQ(sent, c.sent);
    }
}

TEST(AdTypeStatValue, NamesTheFourFormatsAndNothingElse)
{
    EXPECT_EQ(AdTypeExtensions::AsStatValue(AdType::Banner), "banner");
    EXPECT_EQ(AdTypeExtensions::AsStatValue(AdType::Interstitial), "interstitial");
    EXPECT_EQ(AdTypeExtensions::AsStatValue(AdType::Rewarded), "rewarded");
    EXPECT_EQ(AdTypeExtensions::AsStatValue(AdType::MRec), "mrec");
    // Values outside the four formats give an empty text, here tried with 0 and 5, and not a
    // neighbouring name.
    EXPECT_EQ(AdTypeExtensions::AsStatValue(static_cast<AdType>(0)), "");
    EXPECT_EQ(AdTypeExtensions::AsStatValue(static_cast<AdType>(5)), "");
}
