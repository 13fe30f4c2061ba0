#include "KitStatics.h"
#include "AnalyticsFixture.h"

#include <sstream>

namespace
{
struct CpaCase
{
    const char* what;
    // A record reads type, target, token: {"level_count", 5, "lc5"} sends lc5 once level 5 is
    // reached. Kinds that fire on every occurrence carry a target of 0.
    std::vector<CpaEvent> records;
    // Steps: "L5" completes level 5, "I" closes an interstitial, "R" a rewarded ad with its reward, "r" one
    // without, "restart" starts a new process on the same store.
    std::vector<std::string> steps;
    std::vector<std::string> sent; // attribution event tokens, in order
};

// Splits on whitespace. Runs of blanks give no empty words, and a blank text gives an empty list.
std::vector<std::string> Split(const std::string& aText)
{
    std::istringstream in(aText);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}
} // namespace

class CpaEventsTest : public AnalyticsTest
{
protected:
    // A started process: service made, attribution enabled, kit ready.
    void StartProcess(const std::vector<CpaEvent>& aRecords)
    {
        ResetKitFacade();
        // The old service goes before the new one is made. The store is left alone, so counters
        // and sent marks carry over as they would in a real restart.
        service.reset();
        MakeService(aRecords);
        RunFrames();
        // The event tracked next is neither a level nor an ad, so it releases the queue without
        // moving a counter.
        MarkKitReady();
        // Replays whatever the construction queued (milestones reached by stored counters).
        service->TrackEvent(ConsentGrantedEvent{});
    }

    // "L12" gives level 12, because everything after the letter is parsed as the number. A step
    // that matches no branch does nothing, so a mistyped one shows up only as a wrong token list.
    void Step(const std::string& aStep, const std::vector<CpaEvent>& aRecords)
    {
        if (aStep == "restart")
            StartProcess(aRecords);
        else if (aStep[0] == 'L')
            service->TrackEvent(LevelCompleteEvent(std::stoi(aStep.substr(1))));
        else if (aStep == "I")
            service->TrackEvent(AdShownEvent(AdType::Interstitial, "inter", true));
        else if (aStep == "R")
            service->TrackEvent(AdShownEvent(AdType::Rewarded, "rew", true));
        else if (aStep == "r")
            service->TrackEvent(AdShownEvent(AdType::Rewarded, "rew", false));
    }
};

TEST_F(CpaEventsTest, EachTrackerKindFiresAsItsRecordSays)
{
    // level_count looks at the highest level, not at the number of completions: in "L7 L3 L8" the
    // maximum goes 7, 7, 8, so lc8 leaves on the last step. In "L1 L2 L2 L1 restart L3" only 1, 2
    // and 3 are new maxima, which gives three tokens. In "R r r I R R" the second rewarded close
    // with a reward is the fifth step, and the sixth adds nothing because the token is already
    // marked as sent.
    const std::vector<CpaCase> cases = {
        {"level count 5: once, at level 5, never again", {{"level_count", 5, "lc5"}},
         Split("L1 L2 L3 L4 L5 L6 restart L7"), {"lc5"}},
        {"an older level changes nothing", {{"level_count", 8, "lc8"}}, Split("L7 L3 L8"), {"lc8"}},
        {"level completed: every new highest level, none at start", {{"level_completed", 0, "lvl"}},
         Split("L1 L2 L2 L1 restart L3"), {"lvl", "lvl", "lvl"}},
        {"rewarded count 2: rewarded ads without reward do not count", {{"ad_rwd_count", 2, "rw2"}},
         Split("R r r I R R"), {"rw2"}},
        {"interstitial count 3", {{"ad_int_count", 3, "in3"}}, Split("I I R I I"), {"in3"}},
        {"per-ad kinds fire on every close", {{"ad_int_impression", 0, "ii"}, {"ad_rwd_impression", 0, "ri"}},
         Split("I R r I"), {"ii", "ri", "ii"}},
        {"a shared key fires once, at the lower target", {{"level_count", 3, "same"}, {"level_count", 5, "same"}},
         Split("L3 L4 L5 L6"), {"same"}},
        {"bad records become no-ops, the good one still works",
         {{"Level_Count", 3, "x"}, {"level_count", 0, "zero"}, {"level_count", 2, "  "}, {"level_count", 2, "ok"}},
         Split("L1 L2 L3"), {"ok"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Counters and sent marks of the previous case would otherwise hold back this case's
        // tokens or send them early.
        store->DeleteAll();
        attributionSdk().ClearCalls();
        StartProcess(c.records);
        std::vector<std::string> sent;
        for (const auto& step : c.steps)
        {
            // Only the tokens added by this step are collected. Those sent by the first
            // StartProcess are left out, while those sent by a "restart" step count.
            const auto before = AttributionTokens().size();
            Step(step, c.records);
            const auto tokens = AttributionTokens();
            sent.insert(sent.end(), tokens.begin() + static_cast<long>(before), tokens.end());
        }
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(CpaEventsTest, ABadRecordIsReportedWithItsTypeAsWritten)
{
    MakeService({{"Level_Count", 3, "x"}, {"level_count", -1, "neg"}});
    RunFrames();
    MarkKitReady();
    service->TrackEvent(ConsentGrantedEvent{});
    std::vector<std::string> messages;
    // Walks by index because Param looks a value up by the event's position in the same list.
    for (std::size_t i = 0; i < analyticsSdk().Events().size(); ++i)
        if (analyticsSdk().Events()[i].name == "exception")
            messages.push_back(Param(i, "message") + " | " + Param(i, "causeMessage"));
    // One report for each bad record, in the order of the records. The first fails on its type
    // although its target of 3 is valid; the second has a known type and fails on its target of
    // -1. The message names the type, the cause of the second names the token.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Failure while setup CPA event tracker @ Level_Count | Unsupported CPA event type: Level_Count",
                            "Failure while setup CPA event tracker @ level_count | targetLimit must be a positive "
                            "number for event: neg"}));
}

TEST_F(CpaEventsTest, AStoredCounterPastANewTargetFiresAtStartUpOnceTheKitIsReady)
{
    // Must be stored before the service is made, because stored counters are compared with the
    // targets during construction.
    store->SetInt(CpaEventsService::Keys::MaxCompletedLevel, 10);
    MakeService({{"level_count", 3, "lc3"}, {"level_completed", 0, "every"}});
    RunFrames();
    EXPECT_TRUE(AttributionTokens().empty()) << "queued until the kit is ready";
    EXPECT_EQ(service->QueuedEvents(), 1u) << "only the count kind replays; per-level kinds wait for a new level";
    MarkKitReady();
    // Readiness alone does not empty the queue; the next tracked event does, whatever its kind.
    service->TrackEvent(GameStartEvent(2));
    EXPECT_EQ(AttributionTokens(), std::vector<std::string>{"lc3"});
    EXPECT_TRUE(CpaEventsService::IsEventTracked("lc3"));
}

TEST_F(CpaEventsTest, AMilestoneLostBeforeTheKitWasReadyIsSentOnTheNextRun)
{
    // A counter equal to the target already counts as reached.
    store->SetInt(CpaEventsService::Keys::MaxCompletedLevel, 4);
    MakeService({{"level_count", 4, "lc4"}});
    RunFrames();
    EXPECT_EQ(service->QueuedEvents(), 1u);
    service.reset(); // the process ends before the kit is ready
    // The mark is set when the token is sent, not when it is queued. Marking it earlier would lose
    // the milestone for good in this case.
    EXPECT_FALSE(CpaEventsService::IsEventTracked("lc4"));

    attributionSdk().ClearCalls();
    StartProcess({{"level_count", 4, "lc4"}});
    EXPECT_EQ(AttributionTokens(), std::vector<std::string>{"lc4"});
    EXPECT_TRUE(CpaEventsService::IsEventTracked("lc4"));
}

TEST_F(CpaEventsTest, WithNoRecordsTheCountersAreStillKept)
{
    StartProcess({});
    service->TrackEvent(LevelCompleteEvent(6));
    service->TrackEvent(LevelCompleteEvent(2));
    service->TrackEvent(AdShownEvent(AdType::Interstitial, "i", true));
    service->TrackEvent(AdShownEvent(AdType::Rewarded, "r", true));
    service->TrackEvent(AdShownEvent(AdType::Rewarded, "r", false));
    service->TrackEvent(AdShownEvent(AdType::Banner, "b", true));
    // Level 2 after level 6 leaves the maximum at 6. The rewarded ad without a reward and the
    // banner add to neither ad counter, so both stay at 1.
    EXPECT_EQ(CpaEventsService::MaxCompletedLevel(), 6);
    EXPECT_EQ(CpaEventsService::AdImpressionsInt(), 1);
    EXPECT_EQ(CpaEventsService::AdImpressionsRwd(), 1);
    EXPECT_TRUE(AttributionTokens().empty());
}
