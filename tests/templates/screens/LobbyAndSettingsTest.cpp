// The lobby (level text, HideUI, the hidden settings button, the settings hand-over without a level) and
// the settings template (the mixer's volume and the saved switches, a switch with no look, the
// developer code only in development builds, the close callback).
#include "../support/TemplatesWorld.h"

#include "templates/lobby/LobbyController.h"
#include "templates/lobby/LobbyView.h"
#include "templates/settings/SettingsController_.h"
#include "templates/settings/SettingsView.h"

#include "shell/ui/UIButtonTrigger.h"

#include <platform/audio/AudioMixer.h>
#include <platform/core/GameObject.h>
#include <platform/prefs/PlayerPrefs.h>

#include <gtest/gtest.h>

using templatestest::TemplatesWorld;

TEST(Lobby, ShowsTheSavedLevelHidesItsLabelWithHideUiAndKeepsTheSettingsButtonHidden)
{
    for (const bool hideUI : {false, true})
    {
        // Each pass builds its own world, so labels hidden under HideUI cannot carry over into the
        // other pass.
        TemplatesWorld w;
        w.gameData->HideUI = hideUI;
        auto* lobby = w.menu->Create<LobbyController>();
        ASSERT_NE(lobby->View(), nullptr);
        lobby->Show();
        EXPECT_TRUE(lobby->IsActive);
        EXPECT_EQ(lobby->View()->lblLevel->text, "Level 1");
        EXPECT_EQ(lobby->View()->lblLevel->gameObject().activeSelf(), !hideUI);
        EXPECT_EQ(lobby->View()->backLevel->gameObject().activeSelf(), !hideUI);
        // The button stays hidden after Show for both values of HideUI, and only the explicit call
        // below reveals it.
        EXPECT_FALSE(lobby->View()->btnSettings->gameObject().activeSelf());
        lobby->ShowSettingsButton(true);
        EXPECT_TRUE(lobby->View()->btnSettings->gameObject().activeSelf());
        lobby->Hide();
        // IsActive drops as soon as Hide is called, but the object stays on while it fades. Its
        // own switch is therefore checked only after 0.6 s.
        EXPECT_FALSE(lobby->IsActive);
        w.Run(0.6f);
        EXPECT_FALSE(lobby->View()->gameObject().activeSelf()) << "the fade-out ends hidden";
    }
}

TEST(Lobby, TheSettingsButtonWithoutALevelOrASettingsPopupBringsTheLobbyBack)
{
    TemplatesWorld w;
    auto* lobby = w.menu->Create<LobbyController>();
    lobby->Show();
    // Neither a level nor a settings controller exists in this world. The handler has nothing to
    // hand over to, so it must leave the lobby active instead of an empty screen.
    lobby->SettingsHandler();
    EXPECT_EQ(w.console.Warnings("No settings popup"), 1);
    EXPECT_TRUE(lobby->IsActive);
}

namespace
{

// The popup is shown and given one second to run before a test touches it, so clicks do not land
// during its opening.
struct SettingsWorld : TemplatesWorld
{
    SettingsWorld()
    {
        settings = menu->Create<SettingsController_>();
        settings->Show();
        Run(1.0f);
    }
    SettingsView& view() { return *settings->View(); }
    static float Volume()
    {
        // The mixer is shared and is read by parameter name. The starting 1.0 matches neither
        // expected volume, so a read that writes nothing fails the test in both switch positions.
        float value = 1.0f;
        platform::AudioMixer::Main().GetFloat("Volume", value);
        return value;
    }
    SettingsController_* settings = nullptr;
};

} // namespace

TEST(SettingsTemplate, TheSoundSwitchSetsTheMixerAndSavesAndVibrationSaves)
{
    SettingsWorld w;
    ASSERT_NE(w.settings->View(), nullptr);
    EXPECT_TRUE(w.view().toggleSounds->Value());
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the version text free to change.
    EXPECT_EQ(w.view().lblVersion->text.rfind("Ver ", 0), 0u);
    EXPECT_EQ(w.view().lblConfig->text.rfind("config ", 0), 0u);
    EXPECT_FALSE(w.view().btnRestorePurchases->gameObject().activeSelf());
    // One click has to change three things together: the mixer's volume, the saved setting and the
    // switch's own value. The second click must bring all three back.
    w.view().toggleSounds->Click();
    EXPECT_FLOAT_EQ(SettingsWorld::Volume(), -80.0f);
    EXPECT_FALSE(TemplatesWorld::Save().enableSounds);
    EXPECT_FALSE(w.view().toggleSounds->Value());
    w.view().toggleSounds->Click();
    EXPECT_FLOAT_EQ(SettingsWorld::Volume(), 0.0f);
    EXPECT_TRUE(TemplatesWorld::Save().enableSounds);
    w.view().toggleVibro->Click();
    EXPECT_FALSE(TemplatesWorld::Save().enableVibro);
    // The button is hidden, but calling its trigger directly still reaches the handler, which does
    // no more than log a warning.
    w.view().btnRestorePurchases->OnClick();
    EXPECT_EQ(w.console.Warnings("Restore purchases handler not implemented yet!"), 1);
}

TEST(SettingsTemplate, ASwitchWithNoLookShowsNoIconNoBackingAndTheKnobAtZero)
{
    SettingsWorld w;
    SettingsToggle& toggle = *w.view().toggleVibro;
    // The looks are removed after the view has been built, so the switch must cope with an empty
    // list when it is next set. SetValueNow applies the result at once and no frames are needed.
    toggle.states.clear();
    toggle.SetValueNow(true);
    EXPECT_EQ(toggle.sprIcon->spriteName, "");
    EXPECT_FLOAT_EQ(toggle.sprBackground->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(toggle.sprToggle->transform().localPosition().x, 0.0f);
}

TEST(SettingsTemplate, CloseRunsTheCallbackOnceAQuarterSecondLater)
{
    SettingsWorld w;
    int closed = 0;
    w.settings->OnNext([&] { ++closed; });
    w.view().btnClose->OnClick();
    // The callback is due 0.25 s after the click, and the checks fall at 0.2 s and 0.3 s.
    w.Run(0.2f);
    EXPECT_EQ(closed, 0);
    w.Run(0.1f);
    EXPECT_EQ(closed, 1);
    // OnNext is not called again before this second close, so a callback kept from the first would
    // raise the count to 2.
    w.settings->Show();
    w.view().btnClose->OnClick();
    w.Run(0.5f);
    EXPECT_EQ(closed, 1) << "the callback was one-shot";
}

#if GAME_DEVELOPMENT
TEST(SettingsTemplate, TheDeveloperCodeTogglesDebugModeOnceAndAWrongDigitSpoilsIt)
{
    SettingsWorld w;
    int raised = 0;
    // The event is static and outlives the world, while the lambda refers to a local counter. The
    // id is kept so that the subscription can be removed before that counter goes.
    const auto id = SettingsView::EVENT_DEBUG_MODE.Subscribe([&] { ++raised; });
    for (char digit : std::string("23113"))
        w.view().TypeDigit(digit);
    EXPECT_TRUE(TemplatesWorld::Save().debugMode);
    EXPECT_EQ(raised, 1);
    w.Run(1.0f);
    EXPECT_FALSE(w.view().gameObject().activeSelf()) << "a matched code closes the popup";

    w.settings->Show();
    // The extra first digit is wrong and the complete code follows it. The match does not start
    // over at a later digit, so debug mode stays on.
    for (char digit : std::string("123113"))
        w.view().TypeDigit(digit);
    EXPECT_TRUE(TemplatesWorld::Save().debugMode) << "after a wrong digit the right code does nothing";
    // Show clears the spoiled entry even though the popup was not closed in between. The same code
    // then works again and turns debug mode off.
    w.settings->Show();
    for (char digit : std::string("23113"))
        w.view().TypeDigit(digit);
    EXPECT_FALSE(TemplatesWorld::Save().debugMode) << "typed again after reopening, it toggles back";
    SettingsView::EVENT_DEBUG_MODE.Unsubscribe(id);
}
#else
TEST(SettingsTemplate, APlayerBuildHasNoDeveloperCode)
{
    SettingsWorld w;
    EXPECT_EQ(w.view().debugBtn_1.Get(), nullptr) << "the hidden buttons go when the view loads";
    EXPECT_EQ(w.view().debugBtn_2.Get(), nullptr);
    EXPECT_EQ(w.view().debugBtn_3.Get(), nullptr);
    // With the buttons gone the digits are fed straight to the view, which shows that the code
    // itself has no effect in this build.
    for (char digit : std::string("23113"))
        w.view().TypeDigit(digit);
    EXPECT_FALSE(TemplatesWorld::Save().debugMode);
}
#endif
