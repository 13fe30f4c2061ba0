#include "KitFixture.h"

#include <publisher_kit/SdkStandInSettings.h>

TEST(DesktopSdkSettings, TheBuildsFileScriptsANormalRun)
{
    platform::Sdk::ResetStandIns();
    const std::string text = ReadWholeFile(std::filesystem::path(GAME_SOURCE_DIR) / "content/resources/Flintbox/DesktopSdk.json");
    // ReadWholeFile returns an empty string for a file it cannot open, so this catches a wrong
    // path before the settings are judged.
    ASSERT_FALSE(text.empty());
    platform::LogCapture log;
    EXPECT_TRUE(ApplySdkStandInSettings(text, "Flintbox/DesktopSdk"));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);

    platform::SdkStandIns& s = platform::Sdk::StandIns();
    EXPECT_EQ(s.consent.statusAfterUpdate(), platform::ConsentStatus::Required) << "consent is asked for";
    EXPECT_TRUE(s.consent.NextScript("LoadAndShowConsentForm").success) << "and granted";
    const platform::SdkScript load = s.mediation.NextScript("LoadInterstitial");
    EXPECT_TRUE(load.success);
    // The frame count has a meaning only with Later; other timings are counted as one frame.
    EXPECT_LE(load.timing == platform::SdkTiming::Later ? load.frames : 1, 2) << "ads ready after a frame or two";
    EXPECT_TRUE(s.mediation.NextScript("Reward").success) << "rewarded ads pay";
    for (const char* operation : {"InitializeSdk", "LoadRewardedAd", "ShowInterstitial", "ShowRewardedAd"})
        EXPECT_NE(s.mediation.NextScript(operation).timing, platform::SdkTiming::Never) << operation;
    EXPECT_NE(platform::SdkCallLog::Capacity(), platform::SdkCallLog::kUnbounded) << "a long run keeps a bounded log";
    EXPECT_GT(platform::SdkCallLog::Capacity(), 0u);
    platform::SdkCallLog::SetCapacity(platform::SdkCallLog::kDefaultCapacity);
    platform::Sdk::ResetStandIns();
}

TEST(DesktopSdkSettings, BadEntriesAreLoggedAndTheRestApplies)
{
    struct Case
    {
        const char* text;
        const char* error; // part of the one logged error
    };
    // Each text holds exactly one fault, since the loop expects exactly one logged error. The
    // misspelt "mediaton" is an input: an unknown section is an error and is not skipped silently.
    // For the capacity, -1 and 2000000 are out of range, and "all" is not an accepted word, while
    // "unbounded" is.
    const Case cases[] = {
        {R"([1,2])", "not a JSON object"},
        {R"({"mediaton":{}})", "mediaton: no SDK stand-in"},
        {R"({"mediation":{"scripts":{"LoadInterstitial":{"timing":"soon"}}}})", "mediation.scripts.LoadInterstitial.timing"},
        {R"({"mediation":{"scripts":{"LoadInterstitial":{"timing":"later","frames":0}}}})", ".frames"},
        {R"({"mediation":{"scripts":{"LoadInterstitial":{"success":"yes"}}}})", ".success"},
        {R"({"consent":{"statusAfterUpdate":"Maybe"}})", "unknown status"},
        {R"({"inGameAds":{"balanceSats":-5}})", "inGameAds.balanceSats"},
        {R"({"callLog":64})", "callLog: must be an object"},
        {R"({"callLog":{"capacity":-1}})", "callLog.capacity"},
        {R"({"callLog":{"capacity":"all"}})", "callLog.capacity"},
        {R"({"callLog":{"capacity":2000000}})", "callLog.capacity"},
    };
    platform::SdkCallLog::SetCapacity(77);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        platform::Sdk::ResetStandIns();
        platform::LogCapture log;
        EXPECT_FALSE(ApplySdkStandInSettings(c.text, "test"));
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.error, platform::LogLevel::Error));
        EXPECT_EQ(platform::Sdk::StandIns().mediation.NextScript("LoadInterstitial").timing, platform::SdkTiming::Now)
            << "a bad script leaves the default";
        EXPECT_EQ(platform::SdkCallLog::Capacity(), 77u);
    }
    EXPECT_TRUE(ApplySdkStandInSettings(R"({"callLog":{"capacity":"unbounded"}})", "test"));
    EXPECT_EQ(platform::SdkCallLog::Capacity(), platform::SdkCallLog::kUnbounded);
    // Zero is a valid capacity of its own and does not mean unbounded.
    EXPECT_TRUE(ApplySdkStandInSettings(R"({"callLog":{"capacity":0}})", "test"));
    EXPECT_EQ(platform::SdkCallLog::Capacity(), 0u);
    platform::SdkCallLog::SetCapacity(platform::SdkCallLog::kDefaultCapacity);

    platform::Sdk::ResetStandIns();
    // The bad revenue makes the result false although the script beside it takes effect, so false
    // means that something was refused, not that nothing was applied.
    EXPECT_FALSE(ApplySdkStandInSettings(
        R"({"mediation":{"revenue":"x","scripts":{"LoadRewardedAd":{"timing":"never"}}}})", "test"));
    EXPECT_EQ(platform::Sdk::StandIns().mediation.NextScript("LoadRewardedAd").timing, platform::SdkTiming::Never)
        << "the good entries beside a bad one still apply";
    platform::Sdk::ResetStandIns();
}
