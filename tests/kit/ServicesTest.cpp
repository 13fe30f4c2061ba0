/*
 * Tests the kit's services on top of the shared fixture: access before and after readiness, error
 * logging, settings, the data service, campaign names, localization and the app review flow. Most
 * tests prepare static state, such as the remote version, the settings text or the language
 * source, and then call the service that reads it. MarkInitialized is the step that opens the
 * guarded getters. Localized text follows the language picked when a document is applied, so the
 * language source must be set before that.
 */
#include "KitStatics.h"
#include "KitFixture.h"
#include "../support/RecordingAnalytics.h"

#include <publisher_kit/AppStoreService.h>
#include <publisher_kit/DataService.h>

#include <platform/core/GameObject.h>

#include <platform/core/Log.h>

#include <limits>

TEST_F(KitTest, ServiceGettersRefuseUseBeforeTheKitIsReady)
{
    EXPECT_FALSE(Flintbox::Initialized());
    try
    {
        Flintbox::Data();
        // Reached only if Data() returns. The try block is there to check the message as well as
        // the exception type.
        FAIL() << "Data() before readiness must throw";
    }
    catch (const FlintboxNotInitialized& e)
    {
        EXPECT_STREQ(e.what(), "Flintbox is not initialized");
    }
    EXPECT_THROW(Flintbox::Ads(), FlintboxNotInitialized);
    EXPECT_THROW(Flintbox::Analytics(), FlintboxNotInitialized);
    EXPECT_THROW(Flintbox::AppStore(), FlintboxNotInitialized);
    // A source without a campaign name counts as organic. This service is set by its own call and
    // does not wait for MarkInitialized.
    Flintbox::SetUAService(std::make_shared<UAService>([] { return std::nullopt; }));
    EXPECT_EQ(Flintbox::UA().GetCampaignType(), CampaignType::Organic) << "the UA service answers at any time";
}

TEST_F(KitTest, LogErrorReachesAnalyticsOnlyOnceTheKitIsReady)
{
    auto analytics = std::make_shared<RecordingAnalytics>();
    platform::LogCapture log;
    Flintbox::LogError("early", nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);

    // The third slot takes the analytics service. The "early" error is not kept for later
    // delivery, so only "late" reaches it.
    Flintbox::MarkInitialized({nullptr, nullptr, analytics, nullptr});
    Flintbox::LogError("late", std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
    std::vector<std::string> messages;
    for (const FlintboxExceptionEvent* e : analytics->Of<FlintboxExceptionEvent>())
        messages.push_back(e->Message());
    EXPECT_EQ(messages, std::vector<std::string>{"late"});
}

// The days up to 1970 cover 1969 full years: 1969 * 365 = 718685, plus 477 leap days (492 - 19 +
// 4), gives 719162.
TEST(FlintboxClock, SecondsSinceTheStartOfYearOne)
{
    EXPECT_EQ(Flintbox::SecondsSinceYearOne(1, 1, 1, 0, 0, 10), 10);
    EXPECT_EQ(Flintbox::SecondsSinceYearOne(1, 1, 2, 0, 0, 0), 86400);
    // 1970-01-01 is 719162 days after 0001-01-01.
    EXPECT_EQ(Flintbox::SecondsSinceYearOne(1970, 1, 1, 0, 0, 0), 719162LL * 86400);
    // February 29 lies between the two dates. 2000 is divisible by 400, so the rule that skips
    // leap days in century years does not apply.
    EXPECT_EQ(Flintbox::SecondsSinceYearOne(2000, 3, 1, 0, 0, 0) - Flintbox::SecondsSinceYearOne(2000, 2, 28, 0, 0, 0),
              2 * 86400) << "2000 is a leap year";
}

TEST_F(KitTest, SettingsComeFromTheResourceAndTheEnvironment)
{
    settingsText = R"({"android":{"googlePlay":{"tolvarenGameId":"g1","applovin":{"sdkKey":"k"}}},"appToken":"t"})";
    ResetKitFacade();
    EXPECT_EQ(Flintbox::CurrentPlatformSettings().tolvarenGameId, "g1");
    EXPECT_EQ(Flintbox::CurrentPlatformSettings().applovin.sdkKey, "k");
    EXPECT_EQ(Flintbox::Settings().appToken, "t");

    ::setenv("FLINTBOX_APP_TOKEN", "from-env", 1);
    // The variable is looked up when the settings are read again, and then wins over the "t" in
    // the text.
    ResetKitFacade();
    EXPECT_EQ(Flintbox::Settings().appToken, "from-env");
    ::unsetenv("FLINTBOX_APP_TOKEN");

    settingsText = "{broken";
    ResetKitFacade();
    // The capture can start after the reset because the text is parsed only at the first access,
    // on the next line.
    platform::LogCapture log;
    EXPECT_EQ(Flintbox::CurrentPlatformSettings().tolvarenGameId, "");
    EXPECT_TRUE(log.Contains("Flintbox/Settings", platform::LogLevel::Error));
}

TEST_F(KitTest, DataServiceVersionsAndSessionSerialAcrossStarts)
{
    Kit().remote.version = "3";
    {
        // Constructing the service counts as a game start: it takes the next session number and,
        // on the first start, stores the current version as the initial one.
        DataService first;
        EXPECT_TRUE(first.IsFirstGameStart());
        EXPECT_EQ(first.InitialConfigVersion(), "3");
        EXPECT_EQ(first.CurrentConfigVersion(), "3");
        EXPECT_EQ(first.SessionSerialNumber(), 1);
        EXPECT_EQ(platform::PlayerPrefs::GetString(DataKeys::InitialVersion), "3");
    }
    Kit().remote.version = "4";
    // Stands for the next start of the game. The preference store is the same, so the initial
    // version stays "3" while the current one follows the remote value.
    DataService second;
    EXPECT_FALSE(second.IsFirstGameStart());
    EXPECT_EQ(second.InitialConfigVersion(), "3");
    EXPECT_EQ(second.CurrentConfigVersion(), "4");
    EXPECT_EQ(second.SessionSerialNumber(), 2);
    EXPECT_EQ(second.GenerateNextSessionSerialNumber(), 3);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(DataKeys::SessionNumber), 3);
    EXPECT_FALSE(store->HasUnsavedChanges()) << "every change is flushed at once";

    // At the largest 32-bit value the number stays where it is instead of overflowing.
    platform::PlayerPrefs::SetInt(DataKeys::SessionNumber, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(second.GenerateNextSessionSerialNumber(), std::numeric_limits<int32_t>::max());
}

TEST_F(KitTest, DataServiceReadsTheCurrentRecordAtEachCall)
{
    DataService data;
    EXPECT_EQ(data.GameConfig().Levels.size(), 189u);
    // Applied after the service was built, so the checks below fail if it keeps a copy. The
    // document sets only skipAfterAppStart; the other ad setting keeps its default of 35.
    ASSERT_TRUE(TolvarenRemoteConfig::ApplyDocument(
        R"({"game_config":{"Levels":["A"],"adConfig":{"skipAfterAppStart":5},"cmp":{"enabled":false}}})"));
    EXPECT_EQ(data.GameConfig().Levels.size(), 1u);
    EXPECT_EQ(data.AdConfig().skipAfterAppStart, 5);
    EXPECT_EQ(data.AdConfig().skipAfterAnyInterstitial, 35);
    EXPECT_FALSE(data.CmpConfig().enabled);
}

TEST(UAServiceCampaigns, ClassifiedByMarkersOfTheUpperCasedName)
{
    // A missing and an empty name are both organic, while a name without a marker is Unknown.
    // "a_CPA_b_IAP_c" carries two markers and must come out as IAP, not as CPA_CPE.
    const std::vector<std::pair<std::optional<std::string>, CampaignType>> cases = {
        {std::nullopt, CampaignType::Organic},
        {std::string(), CampaignType::Organic},
        {std::string("summer_cpi_eu"), CampaignType::CPI_CPM},
        {std::string("X_CPM_Y"), CampaignType::CPI_CPM},
        {std::string("a_AD_ROAS_b"), CampaignType::AD_ROAS},
        {std::string("a_CPA_b_IAP_c"), CampaignType::IAP},
        {std::string("a_BLD_ROAS_b"), CampaignType::BLENDED},
        {std::string("a_cpe_b"), CampaignType::CPA_CPE},
        {std::string("plain"), CampaignType::Unknown},
    };
    for (const auto& [name, expected] : cases)
    {
        EXPECT_EQ(UAService::Classify(name), expected) << name.value_or("<none>");
    }
}

class Localization : public KitTest
{
protected:
    // The source is set first because applying the document is what picks the language. A new
    // language has no effect until a document is applied again.
    void Apply(const std::string& aLocalization, TolvarenLanguages aSystem)
    {
        TolvarenLocalization::SystemLanguage = [aSystem] { return aSystem; };
        ASSERT_TRUE(TolvarenRemoteConfig::ApplyDocument(R"({"localization":)" + aLocalization + "}"));
    }
};

TEST_F(Localization, LookupWithPlaceholdersAndLanguageChoice)
{
    EXPECT_EQ(TolvarenLocalization::GetLocalizedText("greet"), "") << "nothing before any document";
    const std::string table =
        R"([{"code":"greet","en":"Hi {1}, {2}!","zh":"ni hao {1}"},{"code":"dup","en":"first"},{"code":"dup","en":"second"}])";

    Apply(table, TolvarenLanguages::English);
    // A placeholder without an argument stays in the text as it is.
    EXPECT_EQ(TolvarenLocalization::GetLocalizedText("greet", "Ann"), "Hi Ann, {2}!");
    EXPECT_EQ(TolvarenLocalization::GetLocalizedText("greet", "Ann", "Bo"), "Hi Ann, Bo!");
    // Of two rows with the same code the later one wins.
    EXPECT_EQ(TolvarenLocalization::GetLocalizedText("dup"), "second");

    Apply(table, TolvarenLanguages::ChineseTraditional);
    // Traditional Chinese takes its text from the "zh" column.
    EXPECT_EQ(TolvarenLocalization::GetLocalizedText("greet", "Li"), "ni hao Li");

    platform::LogCapture log;
    Apply(table, TolvarenLanguages::Dutch);
    EXPECT_TRUE(log.Contains("Lanugage: Dutch is not supported! Changing to English!", platform::LogLevel::Warning));
    EXPECT_EQ(TolvarenLocalization::currentLanguage, TolvarenLanguages::English);

    // The native code matters here because the system language is Unknown; "hi" then selects
    // Hindi.
    TolvarenLocalization::NativeLanguageCode = [] { return std::string("hi"); };
    Apply(R"([{"code":"k","hi":"namaste"}])", TolvarenLanguages::Unknown);
    EXPECT_EQ(TolvarenLocalization::GetLocalizedText("k"), "namaste");
    EXPECT_EQ(TolvarenLocalization::GetLocalizedText("dup"), "") << "rows missing from the new table stay, with no Hindi text";
}

// The language comes from the device's information: its English name, Hungarian under either spelling,
// a name outside the numbering as Unknown (then English, or Hindi by the native code).
TEST_F(Localization, TheLanguageIsTheDevicesOwn)
{
    const std::string table = R"([{"code":"k","en":"hello","ru":"privet","fr":"salut","hi":"namaste"}])";
    struct Case
    {
        std::string device;
        std::string nativeCode;
        std::string expected;
    };
    // Hungarian is a known name but still gives the English text, as Dutch does above. Klingon is
    // not a known name, so the native code decides: empty gives English, "hi" gives Hindi.
    const Case cases[] = {
        {"Russian", "", "privet"},
        {"French", "", "salut"},
        {"Hungarian", "", "hello"},
        {"Klingon", "", "hello"},
        {"Klingon", "hi", "namaste"},
    };
    for (const Case& c : cases)
    {
        device.systemLanguage = c.device;
        TolvarenLocalization::SystemLanguage = &TolvarenLocalization::DeviceLanguage;
        TolvarenLocalization::NativeLanguageCode = [code = c.nativeCode] { return code; };
        ASSERT_TRUE(TolvarenRemoteConfig::ApplyDocument(R"({"localization":)" + table + "}"));
        EXPECT_EQ(TolvarenLocalization::GetLocalizedText("k"), c.expected) << c.device << " " << c.nativeCode;
    }
    // The enumerator is spelled Hugarian, and both spellings of the name must lead to it.
    EXPECT_EQ(TolvarenLocalization::LanguageFromName("Hungarian"), TolvarenLanguages::Hugarian);
    EXPECT_EQ(TolvarenLocalization::LanguageFromName("Hugarian"), TolvarenLanguages::Hugarian);
    EXPECT_EQ(TolvarenLocalization::LanguageFromName("ChineseTraditional"), TolvarenLanguages::ChineseTraditional);
    EXPECT_EQ(TolvarenLocalization::LanguageFromName(""), TolvarenLanguages::Unknown);
}

TEST_F(KitTest, ReviewFlowRequestsThenLaunchesAndStopsOnError)
{
    auto& review = platform::Sdk::StandIns().review;
    review.ClearCalls();
    auto appStore = std::make_shared<AppStoreService>();
    // The fourth slot takes the app store service, the only one this flow needs.
    Flintbox::MarkInitialized({nullptr, nullptr, nullptr, appStore});
    auto* popup = platform::GameObject::Create("Game")->AddComponent<ReviewPopUp>();

    popup->ShowReviewDialog();
    // Request and launch are spread over frames, so a few must run before the calls are counted.
    engine->RunFrames(5, 0.02f);
    ASSERT_EQ(review.Calls().size(), 2u);
    EXPECT_EQ(review.Calls()[0].call, "RequestReviewFlow");
    EXPECT_EQ(review.Calls()[1].call, "LaunchReviewFlow");

    review.ClearCalls();
    // Makes the next request fail at once. The launch must then be missing, which leaves a single
    // recorded call.
    review.QueueScript("RequestReviewFlow", platform::SdkScript::Now(false));
    popup->ShowReviewDialog();
    engine->RunFrames(5, 0.02f);
    ASSERT_EQ(review.Calls().size(), 1u) << "a failed request ends the flow";
}
