// The in-level HUD: the arrangement table by switches, restart and skip guarded against a double scene
// load, the skip and hint buttons with a rewarded ad that pays, fails and answers late, the lines counter.
#include "../support/HudFixture.h"

#include "gameplay/hud/HudRules.h"
#include "gameplay/hud/LinesCount.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/tutorial/TutorialController.h"

using namespace gameplay_test;

namespace
{

// Two levels of checks share this file: a table runs the pure rule that turns switches into
// visible elements, and a fixture builds a stage with a HUD and presses its handlers. In the
// fixture tests a button press sends a request to the recording ads double, the test answers it or
// lets time pass, and the outcome is read from the views, the save and the time scale. The save,
// the GameData statics and the time scale are shared state, so a test that needs a special save or
// config writes it before Start builds the stage.
TEST(HudArrangement, ElementsFollowTheSwitchesInEachPlace)
{
    struct Case
    {
        const char* what;
        ShowPlace place;
        HudSwitches s;
        HudElements shown;
    };
    // Each row starts from the default switches plus a tutorial, so a row names just what differs
    // from level 1 with a tutorial. The "no tutorial" row has to switch that flag off again.
    auto sw = [](auto aChange) {
        HudSwitches s;
        s.hasTutorial = true;
        aChange(s);
        return s;
    };
    // The expected side starts from an empty set and lists what is visible. Whole structs are
    // compared, so an element that appears unasked fails a row just as a missing one does.
    auto el = [](auto aChange) {
        HudElements e;
        aChange(e);
        return e;
    };
    // levelIndex counts from 0 while the switch values count levels from 1. With showShopButton =
    // 4, index 2 is level 3 and has no shop, and index 3 is level 4 and has one. The challenge row
    // uses a shop threshold of 9 at level 2 to show that showChallenge overrides it.
    const Case cases[] = {
        {"defaults, level 1", ShowPlace::InLevel, sw([](HudSwitches&) {}),
         el([](HudElements& e) { e.restart = e.settings = e.hint = true; })},
        {"defaults, level 2", ShowPlace::InLevel, sw([](HudSwitches& s) { s.levelIndex = 1; }),
         el([](HudElements& e) { e.restart = e.settings = e.hint = e.skip = e.special = true; })},
        {"a tutorial showing hides the hint", ShowPlace::InLevel, sw([](HudSwitches& s) { s.tutorialShowing = true; }),
         el([](HudElements& e) { e.restart = e.settings = true; })},
        {"no tutorial, no hint", ShowPlace::InLevel, sw([](HudSwitches& s) { s.hasTutorial = false; }),
         el([](HudElements& e) { e.restart = e.settings = true; })},
        {"ShowSelector 1: levels for settings, meter from level 1", ShowPlace::InLevel,
         sw([](HudSwitches& s) { s.showSelector = 1; }),
         el([](HudElements& e) { e.restart = e.levels = e.hint = e.drawProgress = true; })},
        {"ShowMenu 1: home", ShowPlace::InLevel, sw([](HudSwitches& s) { s.showMenu = 1; }),
         el([](HudElements& e) { e.restart = e.settings = e.home = e.hint = true; })},
        {"shop from level 4, level 3", ShowPlace::InLevel,
         sw([](HudSwitches& s) { s.showShopButton = 4, s.levelIndex = 2; }),
         el([](HudElements& e) { e.restart = e.settings = e.hint = e.skip = e.special = true; })},
        {"shop from level 4, level 4", ShowPlace::InLevel,
         sw([](HudSwitches& s) { s.showShopButton = 4, s.levelIndex = 3; }),
         el([](HudElements& e) { e.restart = e.settings = e.hint = e.skip = e.special = e.shop = true; })},
        {"ShowChallenge: shop and challenge everywhere past level 1", ShowPlace::InLevel,
         sw([](HudSwitches& s) { s.showShopButton = 9, s.showChallenge = 1, s.levelIndex = 1; }),
         el([](HudElements& e) { e.restart = e.settings = e.hint = e.skip = e.special = e.shop = e.challenge = true; })},
        {"paid ink, unfinished level 1: the bar waits", ShowPlace::InLevel,
         sw([](HudSwitches& s) { s.showPaidInk = 1, s.firstLevelUnfinished = true; }),
         el([](HudElements& e) { e.restart = e.settings = e.hint = e.hidePaidInkOnFirstLevel = true; })},
        {"paid ink, level 2", ShowPlace::InLevel, sw([](HudSwitches& s) { s.showPaidInk = 1, s.levelIndex = 1; }),
         el([](HudElements& e) { e.restart = e.settings = e.hint = e.skip = e.special = e.paidInk = true; })},
        {"debriefing with a shop: coin bar, no skip, hint, meter", ShowPlace::InDebriefing,
         sw([](HudSwitches& s) { s.showShopButton = 1, s.showSelector = 1, s.levelIndex = 2; }),
         el([](HudElements& e) { e.restart = e.settings = e.cashbar = e.shop = e.special = true; })},
        {"roller: restart only", ShowPlace::InRoller,
         sw([](HudSwitches& s) { s.showShopButton = 1, s.showChallenge = 1, s.levelIndex = 2; }),
         el([](HudElements& e) { e.restart = true; })},
        {"HideUI: nothing", ShowPlace::InLevel, sw([](HudSwitches& s) { s.hideUI = true, s.levelIndex = 3; }),
         el([](HudElements&) {})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HudRules::Compute(c.place, c.s), c.shown) << c.what;
    // Index 4 would normally bring skip and special too, so an empty result here comes from the
    // false argument alone.
    EXPECT_EQ(HudRules::Compute(ShowPlace::InLevel, sw([](HudSwitches& s) { s.levelIndex = 4; }), false), HudElements{})
        << "HideAll";
}

// The hud, ads, popup, draw and data members used below are inherited from the fixture base; this
// class adds the optional tutorial and win controllers.
class Hud : public HudFixture
{
protected:
    // Puts a HUD on a stage at a zero-based level index. The index is saved before KitReady and
    // Build, the tutorial is initialized once the stage exists, and the level arrangement comes
    // last because the hint depends on there being a tutorial. Tests that read win must pass true
    // for aWin.
    void Start(int aLevelIndex = 1, bool aTutorial = true, bool aWin = false)
    {
        SaveBoxLoader::Update([&](SaveBox& aBox) { aBox.levelIndex = aLevelIndex; });
        KitReady();
        Build([&](platform::GameObject& aStage) {
            if (aTutorial)
            {
                platform::GameObject* t = platform::GameObject::Create("Tutorial", &aStage.transform());
                tutorial = t->AddComponent<TutorialController>();
                // The count of fails is set above zero so that the tutorial is not already showing
                // at the start, which would hide the hint button.
                tutorial->CountFailsToShow = 3;
                TutotialItem step;
                step.tutorial = platform::GameObject::Create("Hand", &t->transform());
                step.EventToOver = TutorialEventId::DrawOver;
                tutorial->TutotialItem.push_back(step);
            }
            if (aWin)
                win = platform::GameObject::Create("Win", &aStage.transform())->AddComponent<LevelWinController>();
        });
        if (tutorial)
            tutorial->Initialize();
        hud->ShowElementsInLevel();
    }
    // Asks for activity in the hierarchy, so a button whose own flag is on still counts as hidden
    // when a parent is off.
    bool Shown(platform::Ref<platform::GameObject>& aButton) { return aButton.Get()->activeInHierarchy(); }

    // Both pointers stay null unless Start was asked for the object. The objects hang under the
    // stage and the fixture does not delete them.
    TutorialController* tutorial = nullptr;
    LevelWinController* win = nullptr;
};

TEST_F(Hud, TheLevelArrangementFromTheTemplate)
{
    Start(0);
    EXPECT_TRUE(hud->ViewShown());
    EXPECT_TRUE(Shown(hud->RestartButton));
    EXPECT_TRUE(Shown(hud->SettingsButton));
    EXPECT_FALSE(Shown(hud->SkipButton)) << "no skip on level 1";
    EXPECT_FALSE(Shown(hud->ShopButton));
    EXPECT_FALSE(Shown(hud->SpecialButton));
    EXPECT_TRUE(Hint()->IsButtonHintActive());
    // Nothing in this test writes the hint count, so the 2 is what the starting save grants.
    EXPECT_EQ(Hint()->TextFreeCount.Get()->text, "2");
    hud->HideAll();
    EXPECT_FALSE(Shown(hud->RestartButton));
    EXPECT_TRUE(hud->ViewShown()) << "HideAll keeps the view";
}

TEST_F(Hud, RestartLoadsOnceForADoubleTapAndReplaysAWonLevelFromTheWinScreen)
{
    Start(3);
    int resets = 0;
    hud->EventResetPressed().Subscribe([&] { ++resets; });
    // The debriefing arrangement is what makes restart mean "replay the level just won": the saved
    // index 3 already stands for the next level, and the press takes it back to 2.
    hud->ShowElementsInDebriefing();
    hud->OnRestartButton();
    // The first press has begun a load, so the second restart, the skip and the home press must
    // all fall through. One reset, one interstitial and no rewarded request prove it.
    hud->OnRestartButton();
    hud->OnSkipButton();
    hud->OnHomeButton();
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(hud->HasLoadScene());
    EXPECT_EQ(GameData::LevelResetCount, 1);
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 2) << "the won level is replayed";
    // An ASSERT, because the next line indexes the list and would read past its end if it were
    // empty.
    ASSERT_EQ(ads->interstitials.size(), 1u);
    EXPECT_EQ(ads->interstitials[0].placement, "inter_level_restart");
    EXPECT_TRUE(ads->rewarded.empty()) << "skip is ignored while a load runs";
}

TEST_F(Hud, SkipWinsTheLevelWhenTheAdPays)
{
    Start(2, true, true);
    hud->OnSkipButton();
    // The buttons go away when the ad is requested, before any answer, so the level cannot be
    // restarted under a running ad.
    EXPECT_FALSE(Shown(hud->RestartButton));
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].placement, "reward_ingame_skip_level");
    ads->AnswerRewarded(true);
    EXPECT_TRUE(win->IsActive());
    EXPECT_FALSE(hud->ViewShown());
    // Three seconds outlast the 2 s fallback. Had the paid answer left it running, it would bring
    // the level arrangement back over the win.
    Seconds(3);
    EXPECT_FALSE(hud->ViewShown()) << "the fallback was cancelled";
}

// Three requests on one stage: a failed one restores the buttons at once, one overtaken by Hide is
// dropped, and one slower than the fallback still pays. Their order matters, since the last ends
// in a win.
TEST_F(Hud, SkipGivesTheLevelBackWhenTheAdFailsAndPaysUntilTheLevelMovesOn)
{
    Start(2, true, true);
    hud->OnSkipButton();
    ads->AnswerRewarded(false);
    EXPECT_TRUE(Shown(hud->RestartButton));
    EXPECT_FALSE(win->IsActive());

    // The level left (the HUD hidden) retires the request: its answer pays nothing.
    hud->OnSkipButton();
    hud->Hide();
    ads->AnswerRewarded(true);
    EXPECT_FALSE(win->IsActive()) << "an answer after the level moved on pays nothing";
    hud->Show();
    hud->ShowElementsInLevel();

    hud->OnSkipButton();
    // 1.9 s and then 0.2 s more bracket the 2 s fallback, so both a too early and a too late
    // return are caught.
    Seconds(1.9f);
    EXPECT_FALSE(Shown(hud->RestartButton));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(hud->RestartButton)) << "no answer: the arrangement comes back after 2 s";
    // The fallback gives back the buttons but does not retire the request, unlike Hide above.
    ads->AnswerRewarded(true);
    EXPECT_TRUE(win->IsActive()) << "an ad longer than the fallback still pays while the level is on";
}

// Follows one save through the ways a hint can be paid for. Free hints go 2, 1, 0 and the used
// count goes 1, 2; a failed ad and a late answer leave it at 2, and a prompt reward makes it 3.
TEST_F(Hud, HintSpendsFreeHintsThenAsksForAnAd)
{
    Start(2);
    Hint()->OnHintButtonClick();
    EXPECT_EQ(SaveBoxLoader::Load().freeHintCount, 1);
    EXPECT_EQ(SaveBoxLoader::Load().hintButtonUsed, 1);
    EXPECT_TRUE(tutorial->Showing()) << "before any drawing the tutorial shows at once";
    EXPECT_FALSE(hud->HasLoadScene());
    EXPECT_EQ(LevelFailController::CountFailRecurring, TutorialController::kHintFails);

    // The button is shown again by hand before each of the next presses, as the previous hint took
    // it away.
    Hint()->Show();
    Hint()->OnHintButtonClick();
    EXPECT_EQ(SaveBoxLoader::Load().freeHintCount, 0);
    EXPECT_TRUE(popup->AllowToShow()) << "the last free hint allows the hint pack again";

    Hint()->Show();
    EXPECT_TRUE(Hint()->ImageAds.Get()->activeSelf());
    Hint()->OnHintButtonClick();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].placement, "reward_ingame_hint_level");
    ads->AnswerRewarded(false);
    EXPECT_TRUE(Hint()->IsButtonHintActive()) << "a failed ad gives the button back";
    EXPECT_EQ(SaveBoxLoader::Load().hintButtonUsed, 2);

    Hint()->OnHintButtonClick();
    Seconds(2.1f);
    EXPECT_TRUE(Hint()->IsButtonHintActive()) << "no answer: back after 2 s";
    // Here the fallback also ends the request, so a hint differs from a skip, whose late reward
    // still counts.
    ads->AnswerRewarded(true);
    EXPECT_EQ(SaveBoxLoader::Load().hintButtonUsed, 2) << "a late answer pays nothing";

    Hint()->OnHintButtonClick();
    ads->AnswerRewarded(true);
    EXPECT_EQ(SaveBoxLoader::Load().hintButtonUsed, 3);
}

TEST_F(Hud, AHintAfterDrawingReloadsTheLevel)
{
    Start(2);
    Stroke({-3, 2}, {3, 2}, 6);
    // Guards the premise: without a started drawing the hint would show the tutorial at once and
    // not reload.
    ASSERT_TRUE(draw->HasStartDrawing());
    Hint()->OnHintButtonClick();
    EXPECT_FALSE(hud->ViewShown()) << "the reload hides the HUD";
    EXPECT_FALSE(tutorial->Showing()) << "the reloaded level shows it, by the fail count";
    EXPECT_EQ(LevelFailController::CountFailRecurring, TutorialController::kHintFails);
}

TEST_F(Hud, TheHintPackIsOfferedAtTheThirdCountedStartWithoutFreeHints)
{
    // Free hints are zeroed before Start, because the pack is offered to players who have none
    // left.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.freeHintCount = 0; });
    Start(4);
    hud->OnMainLevelStarted(false);
    hud->OnMainLevelStarted(false);
    EXPECT_FALSE(popup->Active());
    hud->OnMainLevelStarted(false);
    ASSERT_TRUE(popup->Active());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_FALSE(hud->ViewShown());

    popup->OnButtonClose();
    // Closing takes a moment, so time is let run before the time scale and the view are checked.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_TRUE(hud->ViewShown()) << "closing gives the level arrangement back";
    EXPECT_EQ(SaveBoxLoader::Load().freeHintCount, 0);
    // Four more starts pass the third one again, so the silence comes from the closing and not
    // from too low a count.
    for (int i = 0; i < 4; ++i)
        hud->OnMainLevelStarted(false);
    EXPECT_FALSE(popup->Active()) << "closed: no offer until a hint is granted";
}

TEST_F(Hud, TheHintPackPaysThreeHintsAndClosesItself)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.freeHintCount = 0; });
    Start(4);
    for (int i = 0; i < 3; ++i)
        hud->OnMainLevelStarted(false);
    ASSERT_TRUE(popup->Active());
    popup->OnButtonGet();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].placement, "reward_hintPack_button");
    ads->AnswerRewarded(true);
    EXPECT_EQ(SaveBoxLoader::Load().freeHintCount, 3);
    EXPECT_EQ(Hint()->TextFreeCount.Get()->text, "3");
    // Nobody presses close here; the wait covers the pack's own closing, which must also give time
    // back.
    Seconds(2.5f);
    EXPECT_FALSE(popup->Active());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
}

TEST_F(Hud, TheHintPackIsNotOfferedWithFreeHintsOrWhenSwitchedOff)
{
    // With no free hints and five starts the other conditions are met, so the config switch alone
    // holds the offer back.
    data->config.ShowHintPopup = 0;
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.freeHintCount = 0; });
    Start(4);
    for (int i = 0; i < 5; ++i)
        hud->OnMainLevelStarted(false);
    EXPECT_FALSE(popup->Active());
}

TEST_F(Hud, TheLinesCounterSaysLineOrLinesAndFlashesAtTheFirstTwoLineLevel)
{
    // The threshold counts levels from 1, so 3 matches the saved index 2 and the first count shown
    // makes the label flash once.
    GameData::FirstLevelWithTwoLines = 3;
    Start(2);
    hud->TryShowLinesCount(2);
    LinesCount* counter = hud->LinesCount.Get();
    ASSERT_TRUE(counter->gameObject().activeSelf());
    EXPECT_EQ(counter->TextLines.Get()->text, "LINES");
    EXPECT_EQ(counter->FlashCount(), 1);
    hud->TryShowLinesCount(1);
    EXPECT_EQ(counter->TextLines.Get()->text, "LINE");
    hud->TryShowLinesCount(0);
    EXPECT_FALSE(counter->gameObject().activeSelf());
}

TEST_F(Hud, ButtonsOfLaterScreensWarnAndGiveTheLevelBack)
{
    // The three presses follow each other without a reset, so one that left the view hidden or
    // drawing closed would show at the end unless a later press restored it.
    Start(2);
    hud->OnSettingsButton();
    hud->OnShopButton();
    hud->OnChallengeButtonClicked();
    EXPECT_TRUE(hud->ViewShown());
    EXPECT_TRUE(draw->GetAllowlDraw());
}

} // namespace
