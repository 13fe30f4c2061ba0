// The settings popup (toggles saved fresh, the mixer's volume, the close order, the shared pause) and the
// add-coins popup (reward saved before the flight, tokens that retire late answers).
#include "../support/MetaFixture.h"

#include "gameplay/hints/HintSystem.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/popups/AddCoinsPopupController.h"
#include "shell/registry/UIManager.h"
#include "meta/popups/SettingsControllerCanvas.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/PauseStack.h"

#include <platform/audio/AudioMixer.h>
#include <platform/sdk/Sdk.h>
#include <platform/ui/Selectable.h>

using namespace metatest;
using platform::GameObject;

namespace
{

// Drives the settings and add-coins popups through their handlers in place of taps, and reads the
// outcome from the save record, the mixer, the haptics switch and the time scale. The two Make
// helpers build a controller on a root and its view on a child, fill in the references and call
// Initialize last; a test then shows the popup, calls handlers and lets time run with Seconds.
// Mixer, haptics and time scale outlive a single test, so SetUp and TearDown put them back. Ad
// answers are given by hand, which lets a test place one before the fallback, after it or after
// the close.
class PopupsTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        // The close-order test expects exactly 1 once both pauses are gone, so a scale left over
        // from earlier would spoil it.
        platform::Time::SetTimeScale(1.0f);
    }
    void TearDown() override
    {
        platform::Time::SetTimeScale(1.0f);
        // The toggle test ends with vibration off, which would otherwise carry into later tests.
        // The next line likewise returns the mixer to 0 dB, the level the tests read with sound
        // on.
        platform::Sdk::Haptics().SetHapticsActive(true);
        platform::AudioMixer::Main().SetFloat("Volume", 0.0f);
        MetaTest::TearDown();
    }

    // Assigns every reference before Initialize, because that call already applies the saved sound
    // flag. It may be called more than once in a test: each call builds a new tree, and digit then
    // points into the newest.
    SettingsControllerCanvas* MakeSettings()
    {
        GameObject* root = GameObject::Create("Settings");
        auto* settings = root->AddComponent<SettingsControllerCanvas>();
        GameObject* view = GameObject::Create("View", &root->transform());
        view->AddComponent<SettingsViewCanvas>();
        settings->toggleSound = GameObject::Create("Sound", &view->transform())->AddComponent<platform::Toggle>();
        settings->toggleVibro = GameObject::Create("Vibro", &view->transform())->AddComponent<platform::Toggle>();
        settings->TextVersion = GameObject::Create("Version", &view->transform())->AddComponent<platform::Text>();
        settings->TextConfig = GameObject::Create("Config", &view->transform())->AddComponent<platform::Text>();
        GameObject* debug = GameObject::Create("DebugButtons", &view->transform());
        settings->DebugButtons = {debug};
        digit = GameObject::Create("Digit1", &view->transform());
        // One button is enough for a five-digit code: the tests pass the digits straight to
        // OnInvisibleDebugButton, and this object only shows whether the view keeps its code
        // buttons.
        settings->DeveloperCodeButtons = {digit.Get()};
        settings->DeveloperCode = "12345";
        settings->Initialize();
        return settings;
    }

    // A Ref and not a raw pointer, since without GAME_DEVELOPMENT the object is expected to be
    // gone and Get must then read null.
    platform::Ref<GameObject> digit;

    AddCoinsPopupController* MakeAddCoins()
    {
        GameObject* root = GameObject::Create("AddCoins");
        auto* popup = root->AddComponent<AddCoinsPopupController>();
        GameObject* view = GameObject::Create("View", &root->transform());
        view->AddComponent<AddCoinsPopupView>();
        popup->TextTitle = GameObject::Create("Title", &view->transform())->AddComponent<platform::Text>();
        // The popup's own title: text given through SetData lasts for one show, and the
        // late-answer test expects this one back after the exit.
        popup->TextTitle.Get()->SetText("Free Coins");
        popup->ButtonAddCoins = GameObject::Create("Ad", &view->transform());
        popup->ButtonClose = GameObject::Create("Close", &view->transform());
        popup->TextAdNotReady = GameObject::Create("NotReady", &view->transform());
        popup->CashBar = GameObject::Create("Cash", &view->transform())->AddComponent<CashBarCanvas>();
        popup->Initialize();
        return popup;
    }

    static float Volume()
    {
        // Starts at 1, a value no test expects, so a GetFloat that left it untouched would fail
        // the check instead of passing for 0 dB.
        float db = 1.0f;
        platform::AudioMixer::Main().GetFloat("Volume", db);
        return db;
    }
};

TEST_F(PopupsTest, SoundOffAtStartUpSilencesTheMixerBeforeAnyScreenShows)
{
    // Written before the popup is built and never followed by Show: Initialize alone has to bring
    // the mixer to -80 dB.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.enableSounds = false; });
    MakeSettings();
    EXPECT_FLOAT_EQ(Volume(), -80.0f);
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.enableSounds = true; });
    // A second controller, so that an Initialize meets the changed flag and has to raise the mixer
    // from -80 back to 0 dB.
    MakeSettings();
    EXPECT_FLOAT_EQ(Volume(), 0.0f);
}

TEST_F(PopupsTest, TogglesAreSavedIntoAFreshRecordAndDriveTheMixerAndHaptics)
{
    SettingsControllerCanvas* settings = MakeSettings();
    settings->Show();
    // Written by someone else while the popup is open: the toggle's write must keep it.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 77; });

    // Changes the toggle without raising its event, so the handler runs once, by the explicit call
    // below.
    settings->toggleSound.Get()->SetIsOnWithoutNotify(false);
    settings->OnToggleSoundsHandler();
    EXPECT_FALSE(SaveBoxLoader::Load().enableSounds);
    EXPECT_FLOAT_EQ(Volume(), -80.0f);

    settings->toggleVibro.Get()->SetIsOnWithoutNotify(false);
    settings->OnToggleVibroHandler();
    EXPECT_FALSE(SaveBoxLoader::Load().enableVibro);
    EXPECT_FALSE(platform::Sdk::Haptics().HapticsActive());
    EXPECT_EQ(SaveBoxLoader::Load().coins, 77);

    settings->toggleSound.Get()->SetIsOnWithoutNotify(true);
    settings->OnToggleSoundsHandler();
    EXPECT_FLOAT_EQ(Volume(), 0.0f);
    // The next show reads the toggles back from the record.
    settings->OnCloseHandler();
    // Outlasts the quarter-second close delay before the popup is shown again.
    Seconds(0.5f);
    settings->Show();
    EXPECT_TRUE(settings->toggleSound.Get()->isOn());
    EXPECT_FALSE(settings->toggleVibro.Get()->isOn());
    // Searching backwards from position 0 can match only at index 0, so this checks that the text
    // starts with "Ver ".
    EXPECT_EQ(settings->TextVersion.Get()->GetText().rfind("Ver ", 0), 0u);
}

TEST_F(PopupsTest, SettingsCloseRestoresTimeThenRunsTheCallbackAQuarterSecondLater)
{
    SettingsControllerCanvas* settings = MakeSettings();
    // A scale other than 1 tells a restore of the earlier value from a plain reset to 1.
    platform::Time::SetTimeScale(0.7f);
    float scaleInCallback = -1.0f;
    int calls = 0;
    settings->OnClose([&] {
        ++calls;
        scaleInCallback = platform::Time::timeScale();
    }).Show();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    settings->OnCloseHandler();
    // A second press during the delay must not lead to a second callback; calls stays at 1 below.
    settings->OnCloseHandler();
    EXPECT_FALSE(settings->Active());
    // The popup is already hidden, but at 0.2 s the level is still frozen; the next 0.1 s makes
    // 0.3 and passes the 0.25 s mark. The delay has to count unscaled time, as scaled time stands
    // still at scale 0.
    Seconds(0.2f);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    Seconds(0.1f);
    EXPECT_EQ(calls, 1);
    // Taken inside the callback, so it proves the order: time is restored first, then the callback
    // runs.
    EXPECT_FLOAT_EQ(scaleInCallback, 0.7f);
}

TEST_F(PopupsTest, PopupsClosedInAnyOrderNeverLeaveTheLevelFrozen)
{
    // Both passes share one pause stack, so an entry left by the first would keep the second
    // frozen at its end.
    for (bool settingsFirst : {true, false})
    {
        SCOPED_TRACE(settingsFirst ? "settings closed first" : "add-coins closed first");
        SettingsControllerCanvas* settings = MakeSettings();
        AddCoinsPopupController* coins = MakeAddCoins();
        settings->Show();
        coins->OnClose([coins](bool) { coins->Hide(); }).Show();
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
        if (settingsFirst)
        {
            settings->OnCloseHandler();
            Seconds(0.3f);
            // The settings' delay is over and its pause released, yet the add-coins popup still
            // holds its own: time may run only when the last holder lets go.
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
            coins->OnClickButtonExit();
        }
        else
        {
            coins->OnClickButtonExit();
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
            // The level start hides every screen: no close button, but the pause goes too.
            settings->Hide();
        }
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
        EXPECT_FALSE(PauseStack::Paused());
    }
}

TEST_F(PopupsTest, DeveloperPanelOpensOnlyInADevelopmentBuildAndOnlyForTheWholeCode)
{
    SettingsControllerCanvas* settings = MakeSettings();
    GameObject* panel = settings->DebugButtons.front().Get();
    settings->Show();
    for (const char* key : {"9", "1", "2", "3", "4", "5"})
        settings->OnInvisibleDebugButton(key);
    EXPECT_FALSE(panel->activeSelf()); // a wrong first digit spoils the sequence
    // Hiding and showing drops the spoiled entry, so the same five digits count from the start
    // again.
    settings->Hide();
    settings->Show();
    for (const char* key : {"1", "2", "3", "4", "5"})
        settings->OnInvisibleDebugButton(key);
    // Called directly in both builds: where the panel cannot open, the handler itself must add
    // nothing, hence 0 coins against 1000.
    settings->OnCoins();
#if GAME_DEVELOPMENT
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(SettingsControllerCanvas::DebugMode);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 1000);
#else
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(SettingsControllerCanvas::DebugMode);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 0);
#endif
    // Leaves a frame for the removal of the code buttons to take effect before the reference is
    // read.
    Frames(1);
#if GAME_DEVELOPMENT
    EXPECT_TRUE(digit.Get() != nullptr);
#else
    EXPECT_TRUE(digit.Get() == nullptr) << "a player build's view holds no code buttons";
#endif
}

#if GAME_DEVELOPMENT
// The panel's opening is stored and announced once; "+5 hints" shows on a hint button already on screen,
// an inactive one included.
TEST_F(PopupsTest, TheDeveloperPanelStoresDebugModeAndFiveHintsShowOnTheHintButton)
{
    SettingsControllerCanvas* settings = MakeSettings();
    int raised = 0;
    settings->EventDebugMode().Subscribe([&] { ++raised; });
    auto* hint = GameObject::Create("Hint")->AddComponent<HintSystem>();
    hint->gameObject().SetActive(false);
    // 2 stored hints plus the panel's 5 give the 7 expected both in the record and on the button.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.freeHintCount = 2; });
    settings->Show();
    for (const char* key : {"1", "2", "3", "4", "5"})
        settings->OnInvisibleDebugButton(key);
    EXPECT_TRUE(SaveBoxLoader::Load().debugMode);
    EXPECT_EQ(raised, 1);
    settings->OnAddFreeHintButton();
    EXPECT_EQ(SaveBoxLoader::Load().freeHintCount, 7);
    EXPECT_TRUE(hint->gameObject().activeSelf());
    EXPECT_EQ(hint->FreeCount(), 7);
}
#endif

TEST_F(PopupsTest, AddCoinsSavesTheRewardBeforeAnyCoinFlies)
{
    KitReady();
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 40; });
    AddCoinsPopupController* popup = MakeAddCoins();
    bool told = false;
    popup->OnClose([&](bool aEarned) {
        told = aEarned;
        popup->Hide();
    }).Show();
    popup->OnClickButtonGerCoins();
    popup->OnClickButtonGerCoins(); // a second quick press starts no second ad
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded.front().placement, "reward_add_coins_popup");
    ads->AnswerRewarded(true);
    // 40 + 500 = 540 is in the record at once, while the bar still shows 40, so leaving during the
    // flight cannot lose the reward.
    EXPECT_EQ(SaveBoxLoader::Load().coins, 540);
    EXPECT_FLOAT_EQ(popup->CashBar.Get()->UpdateValueTo(), 40.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(popup->CashBar.Get()->UpdateValueTo(), 40.0f);
    // 0.8 s after the answer in all: the bar's target moves to 540 somewhere between 0.6 and 0.8
    // s.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(popup->CashBar.Get()->UpdateValueTo(), 540.0f);
    Seconds(1.2f); // no flying-coins screen in this fixture: the reward is told 1 s later
    EXPECT_TRUE(told);
    EXPECT_FALSE(PauseStack::Paused());
}

// A coin counter's plus button finds the popup through the screen registry; once the popup has paid and
// closed, the counter runs up to the record's coins. Without the popup the button only warns.
TEST_F(PopupsTest, ThePlusButtonOpensTheAddCoinsPopupAndTheBarShowsItsWrite)
{
    KitReady();
    GameObject* bar = GameObject::Create("Counter");
    auto* counter = bar->AddComponent<CashBarCanvas>();
    platform::LogCapture log;
    counter->OnClickAddCoinsButton();
    EXPECT_TRUE(log.Contains("no add-coins popup", platform::LogLevel::Warning));

    GameObject* screens = GameObject::Create("UIManager");
    auto* manager = screens->AddComponent<UIManager>();
    AddCoinsPopupController* popup = MakeAddCoins();
    // Has to come before the manager's Initialize, so that the popup is among its screens when the
    // counter looks for it.
    popup->transform().SetParent(&screens->transform());
    manager->Initialize();
    counter->OnClickAddCoinsButton();
    ASSERT_TRUE(popup->Active());
    EXPECT_EQ(popup->TextTitle.Get()->GetText(), "Want More Coins?");
    popup->OnClickButtonGerCoins();
    ads->AnswerRewarded(true);
    Seconds(2.0f);
    // This test sets no close callback, so the hiding has to come from what the counter's button
    // arranged.
    EXPECT_FALSE(popup->Active()) << "hidden once over";
    EXPECT_FLOAT_EQ(counter->UpdateValueTo(), 500.0f);
}

TEST_F(PopupsTest, AddCoinsAnswerAfterTheCloseOrAFailurePaysNothing)
{
    KitReady();
    AddCoinsPopupController* popup = MakeAddCoins();
    popup->SetData("Want More Coins?").OnClose([popup](bool) { popup->Hide(); }).Show();
    popup->OnClickButtonGerCoins();
    Seconds(2.1f); // the fallback gives the buttons back
    EXPECT_FALSE(popup->LockTouch());
    EXPECT_TRUE(popup->ButtonClose.Get()->activeSelf());
    // Running into the fallback is not a refusal: the not-ready text appears only after an answer
    // of false, as at the end of this test.
    EXPECT_FALSE(popup->TextAdNotReady.Get()->activeSelf());
    popup->OnClickButtonExit();
    EXPECT_EQ(popup->TextTitle.Get()->GetText(), "Free Coins");
    ads->AnswerRewarded(true); // the late answer of the closed popup
    EXPECT_EQ(SaveBoxLoader::Load().coins, 0);

    // Shown again after a retired answer, to check that the new show takes its own ad's answer.
    popup->OnClose([popup](bool) { popup->Hide(); }).Show();
    popup->OnClickButtonGerCoins();
    ads->AnswerRewarded(false);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 0);
    // A refusal keeps the popup open, explains itself and gives the ad button back for another
    // try.
    EXPECT_TRUE(popup->TextAdNotReady.Get()->activeSelf());
    EXPECT_TRUE(popup->ButtonAddCoins.Get()->activeSelf());
    EXPECT_TRUE(popup->Active());
}

} // namespace
