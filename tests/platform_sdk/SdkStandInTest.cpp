// What every stand-in shares: scripted timing and outcome, answers never inside the call, the call log.

#include "SdkFixture.h"

#include <nlohmann/json.hpp>
#include <platform/io/FileIO.h>

#include <fstream>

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
