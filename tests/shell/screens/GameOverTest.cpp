// The game-over popup: the level text, the automatic restart, the Restart button, interstitials, Skip and
// the cancelling of a pending restart.
#include "../support/MenuWorld.h"

#include "shell/screens/gameover/GameOverController.h"
#include "shell/screens/gameover/GameOverView.h"
#include "shell/ui/UIButtonTrigger.h"

#include <platform/prefs/PlayerPrefs.h>

#include <gtest/gtest.h>

using namespace platform;
using shelltest::MenuWorld;

namespace
{

// Runs the popup shown after a lost level in a menu world whose time is stepped by hand, and
// counts ads, transitions and scene loads. Show starts a 1.5 s timer; the timer, the Restart
// button and Skip compete, and the first to act leaves the others without effect. Hide and a
// further Show cancel the running timer. LoadLevel in the constructor accounts for one load of
// Sandbox, so a count of 2 in the tests means exactly one restart.
struct GameOverWorld : MenuWorld
{
    GameOverWorld()
    {
        gameOver = menu->Create<GameOverController>();
        LoadLevel();
        // Subscribed after LoadLevel, so `transitions` counts only what happens from here on.
        TransitionController::EventStartTransition().Subscribe(&uiRoot->gameObject(), [this] { ++transitions; });
    }
    GameOverView& view() { return *gameOver->View(); }
    GameOverController* gameOver = nullptr;
    int transitions = 0;
};

} // namespace

TEST(GameOver, ShowsTheSavedLevelAndRestartsByItselfOnceAfterOneAndAHalfSeconds)
{
    GameOverWorld w;
    ASSERT_NE(w.gameOver->View(), nullptr);
    EXPECT_FALSE(w.view().gameObject().activeSelf()) << "the view starts hidden";
    w.gameOver->Show();
    EXPECT_EQ(w.view().lblLevel->text, "level 1") << "levelIndex 0 shows as level 1";
    w.Run(0.3f, 0.02f);
    EXPECT_FALSE(w.view().btnSkip->gameObject().activeSelf()) << "Skip is always hidden";
    EXPECT_TRUE(w.view().btnRestart->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(w.view().btnRestart->Alpha(), 1.0f);
    // This makes 1.4 s since Show, just short of the 1.5 s; the 0.2 s that follow make it 1.6.
    w.Run(1.1f, 0.02f);
    EXPECT_TRUE(w.ads->interstitials.empty()) << "not before 1.5 s";
    w.Run(0.2f, 0.02f);
    EXPECT_EQ(w.ads->interstitials, (std::vector<std::string>{"inter_level_fail"}));
    EXPECT_EQ(w.transitions, 1);
    // Long enough for the cover to close, the level to reload and the cover to lift. The counts
    // are checked again afterwards to show that the timer does not fire a second time.
    w.Run(3.0f, 0.02f);
    EXPECT_EQ(w.Loads("Sandbox"), 2) << "the level reloaded behind the cover";
    EXPECT_FALSE(w.transition->View()->gameObject().activeSelf()) << "the cover lifted again";
    EXPECT_FALSE(w.view().gameObject().activeSelf());
    EXPECT_EQ(w.ads->interstitials.size(), 1u);
    EXPECT_EQ(w.transitions, 1);
}

TEST(GameOver, RestartPressedEarlyRestartsOnceAndTheTimerAddsNothing)
{
    GameOverWorld w;
    // Set after the world was built, so the label must take the level from the saved value at
    // Show: index 6 shows as level 7.
    PlayerPrefs::SetInt("levelIndex", 6);
    w.gameOver->Show();
    w.gameOver->Show();
    EXPECT_EQ(w.view().lblLevel->text, "level 7");
    w.Run(0.3f, 0.02f);
    w.view().btnRestart->OnClick();
    w.view().btnRestart->OnClick();
    EXPECT_EQ(w.ads->interstitials.size(), 1u) << "two Shows subscribed the button once; a restart runs once";
    // Runs well past the 1.5 s mark, where a timer left alive would add a second interstitial and
    // transition.
    w.Run(3.0f, 0.02f);
    EXPECT_EQ(w.ads->interstitials.size(), 1u);
    EXPECT_EQ(w.transitions, 1);
    EXPECT_EQ(w.Loads("Sandbox"), 2);
}

TEST(GameOver, HiddenInterstitialsStillReload)
{
    GameOverWorld w;
    // With no interstitial shown, the reload must not wait for one.
    w.gameData->HideInterstitial = true;
    w.gameOver->Show();
    w.Run(4.0f, 0.02f);
    EXPECT_TRUE(w.ads->interstitials.empty());
    EXPECT_EQ(w.Loads("Sandbox"), 2);
}

TEST(GameOver, HideAndASecondShowCancelThePendingRestart)
{
    GameOverWorld w;
    w.gameOver->Show();
    w.Run(1.0f, 0.02f);
    w.gameOver->Hide();
    EXPECT_FALSE(w.gameOver->HasPendingRestart());
    // 3 s after Show in all, twice the delay, so a restart still pending would have run by now.
    w.Run(2.0f, 0.02f);
    EXPECT_TRUE(w.ads->interstitials.empty()) << "a level start's Hide cancelled the restart";
    EXPECT_EQ(w.transitions, 0);
    EXPECT_FALSE(w.view().gameObject().activeSelf());

    w.gameOver->Hide();
    w.Run(1.0f, 0.02f);
    EXPECT_FALSE(w.view().gameObject().activeSelf()) << "a Hide of a hidden popup leaves it hidden";

    w.gameOver->Show();
    w.Run(1.0f, 0.02f);
    // Counting from the Show before this one, the first restart was due at 1.5 s and the second,
    // started at 1.0 s, is due at 2.5 s. The check at 2.0 s lies between the two, and the next 0.6
    // s lead to 2.6 s.
    w.gameOver->Show();
    w.Run(1.0f, 0.02f);
    EXPECT_TRUE(w.ads->interstitials.empty()) << "the first showing's restart is gone";
    w.Run(0.6f, 0.02f);
    EXPECT_EQ(w.ads->interstitials.size(), 1u) << "the second showing restarts once, on its own time";
    w.Run(3.0f, 0.02f);
    EXPECT_EQ(w.ads->interstitials.size(), 1u);
    EXPECT_EQ(w.Loads("Sandbox"), 2);
}

TEST(GameOver, SkipWithARewardMovesOnThroughTheLevelManagerElseReloads)
{
    {
        GameOverWorld w;
        w.gameOver->Show();
        w.view().btnSkip->OnClick(); // the button is wired though nothing shows it
        EXPECT_EQ(w.ads->rewarded, (std::vector<std::string>{"reward_fail_skip_level"}));
        EXPECT_EQ(w.console.Warnings("No debriefing screen"), 1);
        // Checked before any frame runs, so the new index is stored by the press itself and not by
        // the later transition.
        EXPECT_EQ(MenuWorld::Save().levelIndex, 1) << "the earned skip is saved at once";
        w.Run(4.0f, 0.02f);
        EXPECT_TRUE(w.ads->interstitials.empty()) << "the timer's restart does nothing after Skip";
        EXPECT_EQ(w.transitions, 1);
        EXPECT_GE(w.levels->ScenesHistory().size(), 2u) << "a next level was loaded";
    }
    {
        GameOverWorld w;
        // The player did not earn the reward, so the index stays 0 and the same level is loaded
        // again, with no interstitial on top of the rewarded ad.
        w.ads->rewardEarned = false;
        w.gameOver->Show();
        w.view().btnSkip->OnClick();
        w.Run(4.0f, 0.02f);
        EXPECT_EQ(MenuWorld::Save().levelIndex, 0);
        EXPECT_EQ(w.Loads("Sandbox"), 2) << "a failed rewarded ad reloads once";
        EXPECT_EQ(w.transitions, 1);
        EXPECT_TRUE(w.ads->interstitials.empty());
    }
}
