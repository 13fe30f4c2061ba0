// What every stand-in shares: scripted timing and outcome, answers never inside the call, the call log.

#include "SdkFixture.h"

#include <nlohmann/json.hpp>
#include <platform/core/Log.h>
#include <platform/io/FileIO.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace
{

// Runs five scripts through the same interstitial load. Now answers on frame 1, Later(4) on frame
// 4, and Never leaves both counters at zero. Success or failure picks which of the two events
// fires, and readiness must agree with it.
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
        // The limit of 10 lies well past the latest scripted answer, frame 4, so -1 here means
        // that no answer came at all rather than that the wait was too short.
        const int frame = FramesUntil([&] { return loaded + failed > 0; }, 10);
        EXPECT_EQ(frame, c.frame);
        if (c.frame > 0)
        {
            EXPECT_EQ(loaded, c.script.success ? 1 : 0);
            EXPECT_EQ(failed, c.script.success ? 0 : 1);
            EXPECT_EQ(ads.IsInterstitialReady("inter-unit"), c.script.success);
        }
        // This holds for Never as well: a load that will get no answer does not count as pending,
        // so the number cannot be used to detect one.
        EXPECT_EQ(ads.PendingAnswers(), 0);
    }
}

// The standing script is set before the queued ones, yet the first two loads take the queued
// failures and the third falls back to the standing success. A queued script serves one call and
// is then used up.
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
        // One frame per load lets each answer arrive before the next load is made, so the order of
        // outcomes is the order of the loads.
        Frames(1);
    }
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, true}));
}

TEST_F(SdkTest, AnswersOfADestroyedStandInAreDropped)
{
    // The counter is declared outside the inner block so that a late answer would still have a
    // live variable to count in, and would show up as a failed expectation.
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
    // This stops the test on a wrong count, because the lines below index up to all[3].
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

    // Lines reach the file from another thread, so reading without the flush could find only some
    // of the four calls.
    SdkCallLog::Flush();
    const auto file = FileIO::Read(_dir / "sdk-calls.jsonl");
    ASSERT_TRUE(file.Ok());
    // The raw text is searched rather than single fields, so the secret would be found under
    // whatever name or in whatever line it appeared.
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
    // The file must be unchanged byte for byte since the earlier read, while the memory log grows
    // from four calls to five.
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
    // Arguments are held as text: the event's name comes first, then the parameters in the order
    // given, with 12.5 written as "12.5" and no padding zeros.
    EXPECT_EQ(all[0].args, (SdkArgs{{"name", "level_complete"},
                                    {"level_num", "4"},
                                    {"duration_sec", "12.5"},
                                    {"game_type", "main"}}));
    EXPECT_EQ(all[1].call, "SendEvent");
    EXPECT_EQ(all[1].Arg("level"), "4");
    EXPECT_EQ(all[1].Arg("context"), "{}");
    EXPECT_EQ(all[2].sdk, "attribution");
    // A callback parameter is listed under its key with "callback." in front, so k becomes
    // "callback.k". The event has no partner parameters, and none are listed.
    EXPECT_EQ(all[2].args,
              (SdkArgs{{"eventToken", "tok"}, {"revenue", "0.25"}, {"currency", "EUR"}, {"callback.k", "v"}}));

    // The plugin's list was never cleared, so it must still have its call after the log is
    // emptied. The next LogEvent then makes a log of one call but an event list of two.
    SdkCallLog::Clear();
    EXPECT_TRUE(SdkCallLog::All().empty());
    ASSERT_EQ(plugin.Calls().size(), 1u);
    EXPECT_EQ(plugin.LastCall("SendEvent")->Arg("eventName"), "level_complete");
    analytics.LogEvent("level_start", {});
    EXPECT_EQ(SdkCallLog::All().size(), 1u);
    ASSERT_EQ(analytics.Events().size(), 2u);
    // The first event must still have its three parameters although both the call list and the log
    // that showed the same call have been cleared.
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
        // The survivor's numbers run from 100 to 199, so index 0 must give "100" and index 99
        // "199". Both the text of the call and the typed value of the event are compared, since
        // each is read through its own view.
        EXPECT_EQ(calls[i].Arg("i"), std::to_string(100 + i));
        EXPECT_EQ(std::get<std::int64_t>(events[i].parameters.at(0).value), static_cast<std::int64_t>(100 + i));
    }
    EXPECT_EQ(SdkCallLog::All().size(), 50u);
}

// A store of five calls over three stand-ins, read now and then so that the copies made by earlier reads
// must drop the calls that left.
TEST_F(SdkTest, ABoundedStoreKeepsTheNewestCallsInOrderInEveryView)
{
    SdkCallLog::SetFileEnabled(false);
    SdkCallLog::SetCapacity(5);
    auto& analytics = StandIns().analytics;
    auto& plugin = StandIns().publisherPlugin;
    auto& haptics = StandIns().haptics;
    std::vector<std::string> made; // every call, as "sdk.call i"
    const auto call = [&](int aIndex)
    {
        switch (aIndex % 3)
        {
        case 0:
            analytics.LogEvent("e", {{"i", std::int64_t{aIndex}}});
            made.push_back("analytics.LogEvent " + std::to_string(aIndex));
            break;
        case 1:
        {
            PublisherEvent event;
            event.eventName = "p";
            event.level = aIndex;
            plugin.SendEvent(event);
            made.push_back("publisherPlugin.SendEvent " + std::to_string(aIndex));
            break;
        }
        default:
            // PlayPreset has no argument to carry the index, which is why haptics is compared by
            // number of calls only.
            haptics.PlayPreset(HapticPreset::Success);
            made.push_back("haptics.PlayPreset " + std::to_string(aIndex));
            break;
        }
    };
    const auto newest = [&](std::string_view aSdk)
    {
        std::vector<std::string> kept;
        // The size is tested before subtracting because it is unsigned: with fewer than five
        // calls, size - 5 would wrap to a huge start index and the loop would see nothing.
        for (std::size_t i = made.size() > 5 ? made.size() - 5 : 0; i < made.size(); ++i)
        {
            if (made[i].starts_with(aSdk))
            {
                kept.push_back(made[i].substr(made[i].rfind(' ') + 1));
            }
        }
        return kept;
    };
    const auto numbers = [](const std::vector<SdkCall>& aCalls, const char* aArg)
    {
        std::vector<std::string> out;
        for (const SdkCall& c : aCalls)
        {
            out.emplace_back(c.Arg(aArg));
        }
        return out;
    };

    for (int i = 0; i < 23; ++i)
    {
        call(i);
        // Reads happen after calls 0, 4, 8 and so on up to 20, then after 22. Up to four calls
        // pass between them, so a view read before has both calls to drop and calls to add.
        if (i % 4 == 0 || i == 22) // read at different fill levels of the views
        {
            SCOPED_TRACE(i);
            const auto all = SdkCallLog::All();
            ASSERT_EQ(all.size(), std::min<std::size_t>(made.size(), 5));
            for (std::size_t k = 1; k < all.size(); ++k)
            {
                // Calls leave only at the old end, so the numbers of those that remain have no
                // gaps.
                EXPECT_EQ(all[k].seq, all[k - 1].seq + 1);
            }
            EXPECT_EQ(all.back().sdk + "." + all.back().call, made.back().substr(0, made.back().find(' ')));
            EXPECT_EQ(numbers(analytics.Calls(), "i"), newest("analytics"));
            std::vector<std::string> events;
            for (const AnalyticsEvent& e : analytics.Events())
            {
                events.push_back(std::to_string(std::get<std::int64_t>(e.parameters.at(0).value)));
            }
            EXPECT_EQ(events, newest("analytics"));
            std::vector<std::string> sent;
            for (const PublisherEvent& e : plugin.Events())
            {
                sent.push_back(std::to_string(e.level));
            }
            EXPECT_EQ(sent, newest("publisherPlugin"));
            EXPECT_EQ(numbers(plugin.Calls(), "level"), newest("publisherPlugin"));
            EXPECT_EQ(haptics.CountCalls("PlayPreset"), newest("haptics").size());
            const SdkCall* last = plugin.LastCall("SendEvent");
            // At the first read only an analytics call has been made, so the plugin has no last
            // call and the pointer must be null. From then on five calls in a cycle of three
            // include at least one of the plugin's.
            ASSERT_EQ(last == nullptr, newest("publisherPlugin").empty());
            if (last)
            {
                EXPECT_EQ(last->Arg("level"), newest("publisherPlugin").back());
            }
        }
    }

    // Cleared views start again from the next call; the process-wide log is not cleared by them.
    analytics.ClearCalls();
    // Index 24 is used because 24 % 3 is 0, which makes it an analytics call; 23 would go to
    // haptics and leave the cleared view empty.
    call(24);
    EXPECT_EQ(numbers(analytics.Calls(), "i"), std::vector<std::string>{"24"});
    EXPECT_EQ(SdkCallLog::All().size(), 5u);
}

TEST_F(SdkTest, StoresOfNoneOrOneCallAndALoweredCapacity)
{
    struct Case
    {
        std::size_t capacity;
        std::size_t lowerTo; // after the calls; kUnbounded: not lowered
        std::vector<std::string> kept;
    };
    // Four calls numbered 0 to 3 are made in each case. The first two rows limit the store from
    // the start; the last two let it hold all four and then lower the limit, which must trim it at
    // once, to "2" and "3" or to nothing.
    const Case cases[] = {
        {0, SdkCallLog::kUnbounded, {}},
        {1, SdkCallLog::kUnbounded, {"3"}},
        {SdkCallLog::kUnbounded, 2, {"2", "3"}},
        {SdkCallLog::kUnbounded, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.capacity << " then " << c.lowerTo);
        Sdk::ResetStandIns();
        // The distance from the start of the array is the case's index, giving calls-0 to calls-3.
        // Each case needs its own file, or the count of lines below would include those of earlier
        // cases. It works only while c is a reference into the array.
        SdkCallLog::SetFile(_dir / ("calls-" + std::to_string(&c - cases) + ".jsonl"));
        SdkCallLog::SetCapacity(c.capacity);
        SdkCallLog::Clear();
        auto& analytics = StandIns().analytics;
        for (int i = 0; i < 4; ++i)
        {
            analytics.LogEvent("e", {{"i", std::int64_t{i}}});
        }
        if (c.lowerTo != SdkCallLog::kUnbounded)
        {
            SdkCallLog::SetCapacity(c.lowerTo);
        }
        std::vector<std::string> calls;
        for (const SdkCall& call : analytics.Calls())
        {
            calls.emplace_back(call.Arg("i"));
        }
        EXPECT_EQ(calls, c.kept);
        EXPECT_EQ(analytics.Events().size(), c.kept.size());
        EXPECT_EQ(SdkCallLog::All().size(), c.kept.size());
        EXPECT_EQ(analytics.LastCall("LogEvent") == nullptr, c.kept.empty());
        analytics.LogEvent("e", {{"i", std::int64_t{4}}});
        // One more call adds to what was kept unless the lower of the two limits is reached. With
        // a capacity lowered to 2, min(3, 2) leaves two calls; with a capacity of 0 the new call
        // is not kept either.
        EXPECT_EQ(analytics.Calls().size(), std::min<std::size_t>(c.kept.size() + 1, std::min(c.capacity, c.lowerTo)));

        // The file has every call, whatever the store keeps.
        SdkCallLog::Flush();
        const auto file = FileIO::Read(SdkCallLog::File());
        ASSERT_TRUE(file.Ok());
        // Four calls from the loop and the one made after the limit was lowered, each ending in a
        // newline.
        EXPECT_EQ(std::count(file.data.begin(), file.data.end(), '\n'), 5);
        EXPECT_NE(file.data.find(R"("i":"4")"), std::string::npos);
    }
    SdkCallLog::SetFile({});
}

// The file's lines are written straight from the records: byte for byte what the JSON library makes of the
// call as the memory log lists it, for texts that need escapes, broken UTF-8 and names that repeat.
TEST_F(SdkTest, CallLogLinesAreTheLibrarysJsonOfEachCall)
{
    // Mixes a quote, a backslash, control characters, a valid two-byte character and the bytes ff
    // and fe, which are never valid in UTF-8. The spaces after the hex escapes matter: an escape
    // takes in every hex digit that follows, so "\x1fd" would be read as one number.
    const std::string odd = std::string("q\"b\\n\nt\tc\x01\x1f d\x7f e\xc3\xa9 ") + "bad\xff\xfe end";
    StandIns().analytics.LogEvent("ev\"nt", {{"text", odd},
                                             {"plain", "abc/def"},
                                             {"n", std::int64_t{-42}},
                                             {"x", 0.1},
                                             {"name", "a parameter named like the event's own argument"},
                                             {"n", std::int64_t{7}}});
    StandIns().analytics.LogEvent("level_complete", {{"level_num", std::int64_t{4}}, {"big", 1e300}});
    AttributionEvent attribution;
    attribution.eventToken = "tok";
    attribution.revenue = 0.125;
    attribution.currency = "EUR";
    attribution.callbackParameters = {{"k\"", "v\n"}, {"k2", "\xe2\x82\xac"}};
    attribution.partnerParameters = {{"p", "1"}, {"p", "2"}};
    StandIns().attribution.TrackEvent(attribution);
    attribution.partnerParameters.clear();
    StandIns().attribution.TrackEvent(attribution);
    PublisherEvent sent;
    sent.eventName = "level_complete";
    sent.level = -3;
    sent.context = R"({"a":"b\"c"})";
    sent.device = odd;
    StandIns().publisherPlugin.SendEvent(sent);
    StandIns().mediation.ShowInterstitial("unit\t1", odd);
    // A byte to escape at each place of an 8-byte word, and texts around that length.
    SdkArgs spread;
    // Each "a" text is 18 bytes long, two whole words and two bytes over, with a control character
    // at even places and a quote at odd ones. The "b" texts need no escapes and run from empty to
    // 17 bytes.
    for (std::size_t at = 0; at < 18; ++at)
    {
        spread.emplace_back("a" + std::to_string(at), std::string(at, 'x') + (at % 2 ? "\"" : "\x1f") + std::string(17 - at, 'y'));
        spread.emplace_back("b" + std::to_string(at), std::string(at, 'z'));
    }
    spread.emplace_back("utf8 late", std::string(20, 'x') + "\xc3\xa9");
    // Texts shorter than a word, and just over one, with one byte to escape (or outside ASCII) at each
    // place: their last bytes are checked apart from the whole words.
    for (std::size_t length = 1; length <= 9; ++length)
    {
        for (std::size_t at = 0; at < length; ++at)
        {
            const char odd[] = {'"', '\\', '\n', '\x1f', '\x7f', '\xc3'};
            std::string text(length, 'k');
            // The sum of length and place rotates through the six bytes: length 3 and place 2 give
            // index 5, the byte c3. That starts a two-byte character which nothing completes, so
            // it must be replaced rather than copied.
            text[at] = odd[(length + at) % std::size(odd)];
            spread.emplace_back("s" + std::to_string(length) + "_" + std::to_string(at), text);
        }
        spread.emplace_back("p" + std::to_string(length), std::string(length, ' '));
    }
    // Deriving makes Record callable from the test, so that arbitrary names and texts can be
    // logged without a matching SDK call.
    struct OpenStandIn : SdkStandIn
    {
        OpenStandIn() : SdkStandIn("open") {}
        using SdkStandIn::Record;
    } open;
    open.Record("Spread", spread);
    open.Record("NoArguments");

    SdkCallLog::Flush();
    std::istringstream lines(FileIO::Read(_dir / "sdk-calls.jsonl").data);
    const auto all = SdkCallLog::All();
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count)
    {
        ASSERT_LT(count, all.size());
        nlohmann::ordered_json expected;
        expected["seq"] = all[count].seq;
        expected["sdk"] = all[count].sdk;
        expected["call"] = all[count].call;
        // Made an object explicitly because a default JSON value is null. The call without
        // arguments must give an empty object.
        nlohmann::ordered_json args = nlohmann::ordered_json::object();
        for (const auto& [name, value] : all[count].args)
        {
            // Assigning by name settles repeated arguments: the name keeps its first place and
            // takes the last value. The parameter "n" therefore appears once, where -42 stood,
            // with the value "7".
            args[name] = value;
        }
        expected["args"] = std::move(args);
        // The arguments ask for compact output, leave valid non-ASCII characters as they are and
        // put the replacement character in place of broken UTF-8. With the library's default error
        // handling, the broken texts would throw instead.
        EXPECT_EQ(line, expected.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    EXPECT_EQ(count, all.size());
    // Two LogEvent calls, two TrackEvent calls, one SendEvent, one ShowInterstitial and two direct
    // records. Without this count, an empty file and an empty log would agree and pass.
    EXPECT_EQ(count, 8u);
}

// The seq of every line of a call-log file, in file order.
std::vector<std::uint64_t> LineSeqs(const std::filesystem::path& aFile)
{
    std::vector<std::uint64_t> seqs;
    std::istringstream lines(FileIO::Read(aFile).data);
    for (std::string line; std::getline(lines, line);)
    {
        // A line that is cut short or has no seq throws here, so damage to the file fails the test
        // instead of shortening the result.
        seqs.push_back(nlohmann::json::parse(line).at("seq").get<std::uint64_t>());
    }
    return seqs;
}

// True for an empty list and for a single number, so callers check the size as well.
bool Consecutive(const std::vector<std::uint64_t>& aSeqs)
{
    for (std::size_t i = 1; i < aSeqs.size(); ++i)
    {
        if (aSeqs[i] != aSeqs[i - 1] + 1)
        {
            return false;
        }
    }
    return true;
}

// The lines are written off the calling thread: after Flush every call is in the file, in order, and a
// change of data folder sends the calls made before it to the old folder's file and the next to the new.
TEST_F(SdkTest, TheCallLogFileHasEveryCallInOrderAfterFlushAndFollowsTheDataFolder)
{
    auto& analytics = StandIns().analytics;
    auto& attribution = StandIns().attribution;
    const std::string padding(200, 'x');
    constexpr int kCalls = 1000; // about 250 KB of lines, several batches and buffers
    for (int i = 0; i < kCalls; ++i)
    {
        analytics.LogEvent("e", {{"i", std::int64_t{i}}, {"padding", padding}});
    }
    TempDir other;
    // There is deliberately no flush before the switch: lines may still be waiting, and they must
    // go to the file that was in force when their calls were made.
    DataFolder::Set(other.Path());
    for (int i = 0; i < 3; ++i)
    {
        attribution.TrackEvent({"moved", std::nullopt, "", {}, {}});
    }
    SdkCallLog::Flush();
    const auto first = LineSeqs(_dir / "sdk-calls.jsonl");
    const auto moved = LineSeqs(other.Path() / "sdk-calls.jsonl");
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kCalls));
    EXPECT_TRUE(Consecutive(first));
    ASSERT_EQ(moved.size(), 3u);
    // Numbering belongs to the log and not to the file, so the new file goes on one past the last
    // line of the old one.
    EXPECT_EQ(moved.front(), first.back() + 1);
    EXPECT_TRUE(Consecutive(moved));
    // The store saw them all as well, in the same order.
    const auto all = SdkCallLog::All();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kCalls + 3));
    EXPECT_EQ(all.front().seq, first.front());
    EXPECT_EQ(all.back().seq, moved.back());
    SdkCallLog::SetFileEnabled(false);
    // The other folder's object ends with this test, so the data folder must not be left pointing
    // there.
    DataFolder::Set(_dir);
}

// Lines are made off the calling thread from a ring of copies, which a long stream wraps more than once;
// a call too large for the ring is written by its caller, still in its place among the others.
TEST_F(SdkTest, ALongStreamAndACallTooLargeForTheWritersRingKeepTheirOrderInTheFile)
{
    auto& analytics = StandIns().analytics;
    const std::string padding(300, 'p');
    const std::string large(200 * 1024, 'L');
    constexpr int kCalls = 20000; // about 7 MB of lines
    for (int i = 0; i < kCalls; ++i)
    {
        // The oversized call sits at i = 10000, with ordinary calls on both sides, so writing it
        // too early or too late would break the run of numbers checked below.
        analytics.LogEvent("e", {{"i", std::int64_t{i}}, {"padding", i == kCalls / 2 ? large : padding}});
    }
    SdkCallLog::Flush();
    const auto seqs = LineSeqs(_dir / "sdk-calls.jsonl");
    ASSERT_EQ(seqs.size(), static_cast<std::size_t>(kCalls));
    EXPECT_TRUE(Consecutive(seqs));
    const std::string file = FileIO::Read(_dir / "sdk-calls.jsonl").data;
    // Matches the large text whole, together with its index before it and the closing braces and
    // newline after it. The check on the numbers alone would not notice a shortened value.
    EXPECT_NE(file.find(R"("i":")" + std::to_string(kCalls / 2) + R"(","padding":")" + large + "\"}}\n"), std::string::npos);
    EXPECT_EQ(analytics.CountCalls("LogEvent"), static_cast<std::size_t>(kCalls));
}

// A file that cannot be written costs one warning, however many calls find it so; memory records on.
TEST_F(SdkTest, ACallLogFileThatCannotBeOpenedIsReportedOnceAndMemoryRecordsOn)
{
    SdkCallLog::SetFile(_dir / "missing" / "sdk-calls.jsonl");
    LogCapture log;
    auto& analytics = StandIns().analytics;
    const std::string padding(200, 'x');
    for (int i = 0; i < 2000; ++i) // enough to wake the writer several times
    {
        analytics.LogEvent("e", {{"i", std::int64_t{i}}, {"padding", padding}});
    }
    SdkCallLog::Flush();
    // This call comes after the flush, when the failure has already been met, and must not cause a
    // second warning.
    analytics.LogEvent("after", {});
    SdkCallLog::Flush();
    std::size_t warnings = 0;
    for (const auto& line : log.Lines())
    {
        warnings += line.message.find("cannot write the SDK call log: cannot open") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(analytics.CountCalls("LogEvent"), 2001u);
    // The missing parent folder must not be created as a side effect of trying to open the file.
    EXPECT_FALSE(std::filesystem::exists(_dir / "missing"));
    SdkCallLog::SetFile({});
}

// A fork finds every call of the parent written; the child numbers on and writes its own calls through
// its own writer.
TEST_F(SdkTest, BeforeAForkEveryCallIsWrittenAndTheChildWritesItsOwn)
{
    auto& analytics = StandIns().analytics;
    constexpr int kParent = 500;
    constexpr int kChild = 300;
    for (int i = 0; i < kParent; ++i)
    {
        analytics.LogEvent("parent", {{"i", std::int64_t{i}}});
    }
    const auto file = _dir / "sdk-calls.jsonl";
    // No flush comes before the fork. The child reads the file before making any call of its own,
    // so finding all 500 lines shows that forking itself waited for them.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Exit codes tell the parent what went wrong.
        if (LineSeqs(file).size() != static_cast<std::size_t>(kParent))
        {
            ::_exit(2);
        }
        for (int i = 0; i < kChild; ++i)
        {
            analytics.LogEvent("child", {{"i", std::int64_t{i}}});
        }
        // The child leaves through _exit, which runs no exit handlers or static destructors, so
        // its lines must be flushed by hand. A plain exit would also run the copied test program's
        // clean-up.
        SdkCallLog::Flush();
        ::_exit(analytics.CountCalls("LogEvent") == static_cast<std::size_t>(kParent + kChild) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 2 means that the child did not find the parent's 500 lines; 3 means that its memory log did
    // not hold 800 calls, the 500 inherited and its own 300.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto seqs = LineSeqs(file);
    ASSERT_EQ(seqs.size(), static_cast<std::size_t>(kParent + kChild));
    EXPECT_TRUE(Consecutive(seqs));
    // The parent goes on with its own writer, from where it was.
    analytics.LogEvent("after", {});
    SdkCallLog::Flush();
    // The parent's counter knows nothing of the child's calls, so its next number is one past its
    // own 500th and repeats the child's first. That is why the check for consecutive numbers comes
    // before this call.
    EXPECT_EQ(LineSeqs(file).back(), seqs[kParent - 1] + 1);
    EXPECT_EQ(analytics.CountCalls("LogEvent"), static_cast<std::size_t>(kParent + 1));
}

TEST_F(SdkTest, CallsFromWorkerThreadsAreEachRecordedOnceInOneOrder)
{
    constexpr int kThreads = 4;
    constexpr int kCalls = 300;
    constexpr std::size_t kTotal = 2 * kThreads * kCalls;
    // Unbounded, then a store that recycles its records all the time while the threads write.
    for (const std::size_t capacity : {SdkCallLog::kUnbounded, std::size_t{64}})
    {
        SCOPED_TRACE(capacity);
        Sdk::ResetStandIns();
        SdkCallLog::SetCapacity(capacity);
        SdkCallLog::Clear();
        // The remainder only keeps the name short, and gives workers-64.jsonl for the bounded
        // pass. Each pass needs its own file because the lines are counted at the end.
        const auto file = _dir / ("workers-" + std::to_string(capacity % 1000) + ".jsonl");
        SdkCallLog::SetFile(file);
        // Two stand-ins whose only state is what they record.
        auto& analytics = StandIns().analytics;
        auto& attribution = StandIns().attribution;
        const std::string padding(40, 'x');
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
        {
            // The thread number is captured by value, since the loop variable changes and ends
            // while the workers run. Everything else is shared by reference and outlives the
            // joins.
            workers.emplace_back(
                [&, t]
                {
                    for (int i = 0; i < kCalls; ++i)
                    {
                        analytics.LogEvent("worker", {{"thread", std::int64_t{t}},
                                                      {"i", std::int64_t{i}},
                                                      {"padding", padding}});
                        // The token carries both numbers, such as "2/17" for thread 2 and call 17,
                        // and is taken apart again when the log is checked.
                        attribution.TrackEvent({std::to_string(t) + "/" + std::to_string(i), std::nullopt, "", {}, {}});
                    }
                });
        }
        // The main thread reads while the workers write.
        for (int read = 0; read < 100; ++read)
        {
            // Only an upper bound can be checked while the workers run. These reads are there to
            // overlap with recording, when views are built as records arrive and, in the second
            // pass, are recycled.
            EXPECT_LE(analytics.CountCalls("LogEvent"), std::min<std::size_t>(capacity, kThreads * kCalls));
            EXPECT_LE(analytics.Events().size(), std::min<std::size_t>(capacity, kThreads * kCalls));
            EXPECT_LE(attribution.Calls().size(), std::min<std::size_t>(capacity, kThreads * kCalls));
        }
        for (auto& worker : workers)
        {
            worker.join();
        }

        // What is kept is the newest of each thread's calls: consecutive, up to its last one.
        const auto all = SdkCallLog::All();
        ASSERT_EQ(all.size(), std::min(capacity, kTotal));
        // Holds the index expected next for each kind of call and each thread; -1 means that none
        // has been seen yet.
        int next[2][kThreads];
        std::fill(&next[0][0], &next[0][0] + 2 * kThreads, -1);
        std::size_t logged = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
        {
            if (i > 0)
            {
                ASSERT_LT(all[i - 1].seq, all[i].seq);
            }
            const bool isEvent = all[i].call == "LogEvent";
            ASSERT_TRUE(isEvent || all[i].call == "TrackEvent");
            const std::string token(all[i].Arg("eventToken"));
            // Conversion stops at the first character that is not a digit, so "2/17" gives thread
            // 2 here; the part after the slash gives the call's index.
            const int t = isEvent ? std::stoi(std::string(all[i].Arg("thread"))) : std::stoi(token);
            const int at = isEvent ? std::stoi(std::string(all[i].Arg("i"))) : std::stoi(token.substr(token.find('/') + 1));
            int& expected = next[isEvent ? 0 : 1][t];
            // In an unbounded store a thread's first call must be number 0, which max(-1, 0)
            // supplies. In a bounded one the older calls may be gone, so the first one found is
            // accepted and only those after it must follow on.
            if (expected >= 0 || capacity == SdkCallLog::kUnbounded)
            {
                ASSERT_EQ(at, std::max(expected, 0));
            }
            expected = at + 1;
            if (isEvent)
            {
                ASSERT_EQ(all[i].Arg("padding"), padding);
                ++logged;
            }
        }
        for (int t = 0; t < kThreads; ++t)
        {
            // A store of 64 may hold nothing from a thread that finished early, hence -1. If it
            // holds any of a thread's calls, the run must reach the last, number 299, leaving 300
            // as the next.
            EXPECT_TRUE(next[0][t] == -1 || next[0][t] == kCalls);
            EXPECT_TRUE(next[1][t] == -1 || next[1][t] == kCalls);
        }
        EXPECT_EQ(analytics.Calls().size(), logged);
        EXPECT_EQ(analytics.Events().size(), logged);
        EXPECT_EQ(attribution.Calls().size(), all.size() - logged);
        EXPECT_TRUE(attribution.TrackedEvents().empty()) << "not started, so nothing is tracked";

        // The file has every call, one whole line each, in the one order.
        SdkCallLog::SetFileEnabled(false);
        // No flush is made here: the count below relies on switching the file off to have left
        // every earlier call written.
        std::istringstream lines(FileIO::Read(file).data);
        // Starting from 0 also requires the first number in the file to be greater than zero.
        std::uint64_t previous = 0;
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line); ++count)
        {
            const std::uint64_t seq = nlohmann::json::parse(line).at("seq");
            ASSERT_GT(seq, previous);
            previous = seq;
        }
        // All 2400 lines are expected in both passes, as the limit on the store does not apply to
        // the file.
        EXPECT_EQ(count, kTotal);
        SdkCallLog::SetFileEnabled(true);
    }
    SdkCallLog::SetFile({});
}

TEST_F(SdkTest, SecretsComeFromTheEnvironmentBeforeSettings)
{
    ::unsetenv("GAME_TEST_SDK_KEY");
    EXPECT_EQ(ReadSecret("GAME_TEST_SDK_KEY", "from-settings"), "from-settings");
    ::setenv("GAME_TEST_SDK_KEY", "from-env", 1);
    EXPECT_EQ(ReadSecret("GAME_TEST_SDK_KEY", "from-settings"), "from-env");
    ::setenv("GAME_TEST_SDK_KEY", "", 1);
    // A variable that is set but empty counts as not set, so the value from settings is used.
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
    // The object is a local and is handed over by address, so it has to be taken out again before
    // the test ends.
    Sdk::Set(&quiet);
    Sdk::Haptics().PlayPreset(HapticPreset::SoftImpact);
    EXPECT_EQ(quiet.plays, 1);
    EXPECT_TRUE(StandIns().haptics.Calls().empty());
    Sdk::Set(static_cast<IHaptics*>(nullptr));
    Sdk::Haptics().PlayPreset(HapticPreset::SoftImpact);
    EXPECT_EQ(StandIns().haptics.Calls().size(), 1u);
}

} // namespace
