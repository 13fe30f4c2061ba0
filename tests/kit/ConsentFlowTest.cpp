#include "AdsFixture.h"

#include <publisher_kit/analytics/AdEvents.h>
#include <publisher_kit/analytics/ConsentEvents.h>
#include <publisher_kit/analytics/SessionEvents.h>

using platform::ConsentStatus;

namespace
{
enum class Form
{
    NotAsked,
    Granted,
    Declined,
    Error,
};

// A consent SDK whose form closes without error while the player declines: the status stays Required.
class DecliningConsent : public platform::ConsentStandIn
{
public:
    // The override records the call itself, so the log still holds it. The callback is moved into
    // the lambda because it runs a frame later, when the parameter is gone. An empty optional
    // means the form reported no error, so the service has to read the refusal from the unchanged
    // status.
    void LoadAndShowConsentFormIfRequired(Callback aCallback) override
    {
        Record("LoadAndShowConsentFormIfRequired");
        AnswerNextFrame([callback = std::move(aCallback)] { callback(std::nullopt); });
    }
};

// The defaults describe the plain path: consent flow on, a usable id, status Required. A row that
// leaves the status at Required and gets past the update must also set form, because the form is
// then shown.
struct ConsentCase
{
    const char* name;
    bool cmpEnabled = true;
    bool enabledForEmptyIdfa = true;
    std::string idfa = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
    ConsentStatus statusAfterUpdate = ConsentStatus::Required;
    bool updateFails = false;
    Form form = Form::NotAsked;
    // What the mediation SDK must be told.
    bool consent = false;
    // A line the log must hold, and its level.
    std::string logLine;
    platform::LogLevel logLevel = platform::LogLevel::Info;
};

// Designated initializers must follow the order in which the fields are declared. The first two
// rows both skip the consent SDK but end in opposite answers: a flow switched off by configuration
// passes on true, while one skipped for the id passes on false with a warning.
const ConsentCase kCases[] = {
    {.name = "cmp off", .cmpEnabled = false, .consent = true, .logLine = "CMP disabled"},
    {.name = "empty id, not asked", .enabledForEmptyIdfa = false, .idfa = "", .consent = false,
     .logLine = "CMP disabled for an empty IDFA", .logLevel = platform::LogLevel::Warning},
    {.name = "zero id, not asked", .enabledForEmptyIdfa = false, .idfa = AdsService::ZeroIdfa, .consent = false,
     .logLine = "CMP disabled for an empty IDFA", .logLevel = platform::LogLevel::Warning},
    {.name = "empty id, asked", .enabledForEmptyIdfa = true, .idfa = "", .statusAfterUpdate = ConsentStatus::Obtained,
     .consent = true, .logLine = "CMP consent status : Obtained"},
    {.name = "status 0", .statusAfterUpdate = ConsentStatus::Unknown, .consent = false,
     .logLine = "CMP consent status : Unknown"},
    {.name = "status 1", .statusAfterUpdate = ConsentStatus::NotRequired, .consent = true,
     .logLine = "CMP consent status : NotRequired"},
    {.name = "status 2, form granted", .form = Form::Granted, .consent = true, .logLine = "CMP consent granted"},
    {.name = "status 2, form declined", .form = Form::Declined, .consent = false, .logLine = "CMP consent not given"},
    {.name = "status 2, form error", .form = Form::Error, .consent = false,
     .logLine = "CMP form error [3/form unavailable]", .logLevel = platform::LogLevel::Error},
    {.name = "status 3", .statusAfterUpdate = ConsentStatus::Obtained, .consent = true,
     .logLine = "CMP consent status : Obtained"},
    {.name = "info update error", .updateFails = true, .consent = false,
     .logLine = "CMP error [1/network error]", .logLevel = platform::LogLevel::Error},
};
} // namespace

TEST_F(AdsTest, ConsentTableTellsTheMediationSdkOnlyWhatThePlayerGave)
{
    for (const ConsentCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The call counts below expect exactly one call per row, so counts and scripts from the
        // previous row must go.
        platform::Sdk::ResetStandIns();
        analytics->events.clear();
        DecliningConsent declining;
        if (c.form == Form::Declined)
            platform::Sdk::Set(static_cast<platform::IConsentSdk*>(&declining));
        // Scripts and counts have to go to the object the service will really call, which is the
        // local one in the declined row.
        platform::ConsentStandIn& sdk = c.form == Form::Declined ? declining : consent();
        sdk.SetStatusAfterUpdate(c.statusAfterUpdate);
        if (c.updateFails)
            sdk.QueueScript("RequestConsentInfoUpdate", platform::SdkScript::Now(false));
        // The script key is LoadAndShowConsentForm, although the call is recorded under the longer
        // name LoadAndShowConsentFormIfRequired.
        if (c.form == Form::Error)
            sdk.QueueScript("LoadAndShowConsentForm", platform::SdkScript::Now(false));
        data->record.cmp.enabled = c.cmpEnabled;
        data->record.cmp.enabledForEmptyIdfa = c.enabledForEmptyIdfa;
        Kit().client.deviceIDFA = c.idfa;

        // A new capture for each row, so a line logged by an earlier row cannot satisfy this one.
        platform::LogCapture log;
        auto ads = std::make_shared<AdsService>(platform::Ref<platform::Component>(host),
                                                platform::Ref<platform::GameObject>(kitObject), data, analytics,
                                                nullptr);
        const platform::RoutineHandle init = host->StartRoutine(ads->Init());
        Frames(10);

        // The real service replaces the stub in every row, also when consent is refused or the
        // consent SDK fails: a refusal changes what is passed on, not whether ads start.
        EXPECT_FALSE(ads->IsStub());
        EXPECT_FALSE(init.IsRunning()) << "the start-up routine ends once the real service is in";
        ASSERT_TRUE(ads->ConsentPassedOn().has_value());
        EXPECT_EQ(*ads->ConsentPassedOn(), c.consent);
        EXPECT_EQ(mediation().HasUserConsent(), c.consent);
        EXPECT_EQ(mediation().CountCalls("SetHasUserConsent"), 1u);
        EXPECT_TRUE(log.Contains(c.logLine, c.logLevel)) << c.logLine;
        EXPECT_TRUE(log.Contains("ApplovinMax initialized", platform::LogLevel::Info));

        // The flag for an empty id matters only when the id is empty or ZeroIdfa. With ZeroIdfa
        // and the flag off, both sides of the "or" are false, so no request and no init event are
        // expected. With the default id the left side is already true.
        const bool asked = c.cmpEnabled && ((!c.idfa.empty() && c.idfa != AdsService::ZeroIdfa) || c.enabledForEmptyIdfa);
        EXPECT_EQ(sdk.CountCalls("RequestConsentInfoUpdate"), asked ? 1u : 0u);
        EXPECT_EQ(analytics->Count<ConsentInitEvent>(), asked ? 1u : 0u);
        EXPECT_EQ(analytics->Count<ConsentGrantedEvent>(), c.form == Form::Granted ? 1u : 0u);
        const auto errors = analytics->Of<ConsentErrorEvent>();
        if (c.updateFails || c.form == Form::Error)
        {
            ASSERT_EQ(errors.size(), 1u);
            // A failed info update is reported as "generic" with code 1, a failed form as "form"
            // with code 3, the same codes as in the expected log lines.
            EXPECT_EQ(errors[0]->Type, c.updateFails ? "generic" : "form");
            EXPECT_EQ(errors[0]->ErrorCode, c.updateFails ? 1 : 3);
        }
        else
        {
            EXPECT_TRUE(errors.empty());
        }
        // The status is reported before the form's outcome is known: the form error row still
        // expects this event, and the granted row expects Required in it.
        if (asked && !c.updateFails)
        {
            const auto statuses = analytics->Of<ConsentStatusEvent>();
            ASSERT_EQ(statuses.size(), 1u);
            EXPECT_EQ(statuses[0]->Status, c.statusAfterUpdate);
        }

        // One ads component on the kit object, whatever the path.
        EXPECT_EQ(kitObject->GetComponents<ApplovinMax>().size(), 1u);
        // Removed at once, so the next row's count of one component is not spoiled by this row's.
        for (ApplovinMax* slots : kitObject->GetComponents<ApplovinMax>())
            platform::Object::DestroyImmediate(slots);
        platform::Sdk::Set(static_cast<platform::IConsentSdk*>(nullptr));
    }
}

TEST_F(AdsTest, ConsentSdkThatNeverAnswersKeepsTheStub)
{
    // Without an answer the routine keeps waiting: 50 frames later it is still running and the
    // stub is still in place.
    consent().SetScript("RequestConsentInfoUpdate", platform::SdkScript::Never());
    auto ads = std::make_shared<AdsService>(platform::Ref<platform::Component>(host),
                                            platform::Ref<platform::GameObject>(kitObject), data, analytics, nullptr);
    const platform::RoutineHandle init = host->StartRoutine(ads->Init());
    Frames(50);
    EXPECT_TRUE(ads->IsStub());
    EXPECT_TRUE(init.IsRunning());

    // Turns true only if the callback has run with false. A callback that did not run, or that
    // reported success, leaves it false and fails the test.
    bool answered = false;
    ads->ShowRewardedAd("p", [&](bool aOk) { answered = !aOk; });
    EXPECT_TRUE(answered) << "the stub answers false at once";
}

namespace
{
// Stands in for a game's own consent dialog. It sits on the kit object as a component and is
// handed to the service as a component reference.
class RecordingExtension : public platform::Component, public Flintbox::IExtension
{
public:
    int preInit = 0;
    int dialogs = 0;
    platform::Routine OnPreInit() override
    {
        ++preInit;
        // Makes the function a coroutine that finishes without waiting.
        co_return;
    }
    platform::Routine ShowDefaultConsentDialog() override
    {
        ++dialogs;
        // Keeps the dialog open for a frame, so the service has to wait for it rather than just
        // call it.
        co_await platform::Wait::NextFrame();
    }
};
} // namespace

// Differs from the "cmp off" row only by the extension: there no init event is expected, here the
// dialog is shown once and one event of type "default" is sent.
TEST_F(AdsTest, DefaultDialogRunsThroughTheExtensionThenStartsAds)
{
    data->record.cmp.enabled = false;
    auto* extension = kitObject->AddComponent<RecordingExtension>();
    platform::LogCapture log;
    auto ads = std::make_shared<AdsService>(platform::Ref<platform::Component>(host),
                                            platform::Ref<platform::GameObject>(kitObject), data, analytics,
                                            platform::Ref<platform::Component>(extension));
    host->StartRoutine(ads->Init());
    Frames(10);
    EXPECT_EQ(extension->dialogs, 1);
    EXPECT_TRUE(log.Contains("CMP show default dialog : configuration"));
    const auto inits = analytics->Of<ConsentInitEvent>();
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0]->ConsentType, "default");
    EXPECT_FALSE(ads->IsStub());
    EXPECT_TRUE(mediation().HasUserConsent()) << "the configuration switched the consent flow off";
}

TEST_F(AdsTest, MediationDebuggerOpensOnceTheSdkHasStartedWhenTheConfigurationAsks)
{
    Kit().remote.mediationDebugger = true;
    data->record.cmp.enabled = false;
    MarkKitReady();
    auto ads = std::make_shared<AdsService>(platform::Ref<platform::Component>(host),
                                            platform::Ref<platform::GameObject>(kitObject), data, analytics, nullptr);
    host->StartRoutine(ads->Init());
    EXPECT_EQ(mediation().CountCalls("ShowMediationDebugger"), 0u);
    Frames(5);
    EXPECT_EQ(mediation().CountCalls("ShowMediationDebugger"), 1u);
    // The counts show that the debugger opened, but only the sequence numbers show that the SDK
    // was started first.
    EXPECT_LT(mediation().LastCall("InitializeSdk")->seq, mediation().LastCall("ShowMediationDebugger")->seq);
}
