// The transition cover: fade timing, one-shot callbacks, stopped fades, unscaled time and the spinner.
#include "../support/ScreenFixture.h"

#include "shell/ui/PreloaderView.h"
#include "shell/ui/TransitionController.h"
#include "shell/ui/TransitionControllerCanvas.h"
#include "shell/ui/TransitionView.h"

#include <platform/anim/Animator.h>
#include <platform/core/Time.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;
using shelltest::ScreenWorld;

namespace
{

// Steps the transition cover through shows and hides in fixed frames and checks its alpha,
// callbacks and spinner at chosen moments. TransitionWorld hangs a TransitionController under a
// ScreenWorld's root; a test stores its callback, calls Show or Hide, then runs frames to move the
// fade on. A fade lasts 0.25 s, which is five steps of kStep, and the argument of Show is a delay
// added in front of it. The missing-resource test builds its controller by hand over empty
// content, and the canvas test drives an Animator instead of a fade.
constexpr float kStep = 0.05f;

struct TransitionWorld : ScreenWorld
{
    TransitionWorld() { root.Add(&transition, 0); }
    // The controller is a member, so it is destroyed before the ScreenWorld base that holds root.
    // Removing it here keeps root from being torn down with a pointer to a dead controller.
    ~TransitionWorld() { root.Remove(&transition); }
    // View() is null when the view resource is missing, so this needs content that has it.
    TransitionView& view() { return *transition.View(); }
    float alpha() { return view().Alpha(); }
    TransitionController transition;
};

} // namespace

TEST(Transition, ShowWithDelayHoldsAtZeroThenCompletesOnceAtHalfASecond)
{
    TransitionWorld w;
    ASSERT_NE(w.transition.View(), nullptr);
    EXPECT_FALSE(w.view().gameObject().activeSelf()) << "the view starts hidden";
    int callbacks = 0, events = 0, starts = 0;
    w.transition.EventShowComplete.Subscribe([&] { ++events; });
    auto sub = TransitionController::EventStartTransition().Subscribe([&] { ++starts; });
    w.transition.OnShowComplete([&] { ++callbacks; });
    w.transition.Show(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(w.view().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(w.alpha(), 0.0f);
    PreloaderView* spinner = w.view().preloader.Get();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(spinner->Alpha(), 1.0f) << "the spinner shows with the screen, without a fade of its own";
    w.Frames(5, kStep);
    EXPECT_NEAR(w.alpha(), 0.0f, 1e-4f) << "still in the delay at 0.25 s";
    // Nine steps make 0.45 s, of which 0.25 s was delay, so the fade is 0.2 s into its 0.25 s. The
    // tenth step reaches 0.5 s and completes it.
    w.Frames(4, kStep);
    EXPECT_GT(w.alpha(), 0.5f);
    EXPECT_EQ(callbacks, 0) << "not yet at 0.45 s";
    w.Frame(kStep);
    EXPECT_FLOAT_EQ(w.alpha(), 1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(events, 1);
    w.Frames(20, kStep);
    EXPECT_EQ(callbacks, 1) << "one-shot";
    // The event is reached through the class and not through this world, and the handler refers to
    // the local starts, so it has to come off before starts goes out of scope.
    TransitionController::EventStartTransition().Unsubscribe(sub);
}

TEST(Transition, TwoShowsCompleteOnceAndAShowCallbackCannotStoreTheNextOne)
{
    TransitionWorld w;
    int first = 0, second = 0;
    w.transition.OnShowComplete([&] {
        ++first;
        w.transition.OnShowComplete([&] { ++second; });
    });
    w.transition.Show(0.0f);
    w.Frames(2, kStep);
    w.transition.Show(0.0f);
    // Six steps, 0.3 s, have now passed since the first Show, enough for its 0.25 s fade to
    // complete had it kept running. The second Show is only 0.2 s in, so a count of zero proves
    // the restart, and the next step completes it.
    w.Frames(4, kStep);
    EXPECT_EQ(first, 0) << "the first fade was stopped";
    w.Frame(kStep);
    EXPECT_EQ(first, 1);
    w.transition.Show(0.0f);
    // Ten steps are twice the length of a fade, so this show does complete, and second stays at
    // zero because no callback is left to run.
    w.Frames(10, kStep);
    EXPECT_EQ(second, 0) << "the callback stored inside the one-shot was cleared with it";
}

TEST(Transition, HideDuringAShowFadesOutAndStillRunsThePendingSceneChange)
{
    TransitionWorld w;
    int sceneChanges = 0, hidden = 0;
    w.transition.OnShowComplete([&] { ++sceneChanges; });
    w.transition.OnHideComplete([&] { ++hidden; });
    w.transition.Show(0.0f);
    w.Frames(2, kStep);
    const float reached = w.alpha();
    EXPECT_GT(reached, 0.0f);
    w.transition.Hide();
    // No frame runs between Hide and this check, so the stored show callback must be called inside
    // Hide itself, not when the fade-out ends.
    EXPECT_EQ(sceneChanges, 1) << "the caller's scene change is not stranded";
    EXPECT_EQ(w.console.Warnings("Hide stopped a show"), 1);
    w.Frame(kStep);
    EXPECT_LT(w.alpha(), reached) << "fades out from where the show stood";
    // With the step above this makes 0.3 s, past the 0.25 s fade-out. The view is deactivated at
    // the end and not just left at alpha zero.
    w.Frames(5, kStep);
    EXPECT_FALSE(w.view().gameObject().activeSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(sceneChanges, 1);

    // A Hide with nothing pending is quiet; on a hidden screen it still calls back after 0.25 s.
    w.transition.OnHideComplete([&] { ++hidden; });
    w.transition.Hide();
    // Four steps are 0.2 s, so a Hide that called back at once on the hidden screen would already
    // show here. The fifth step reaches 0.25 s.
    w.Frames(4, kStep);
    EXPECT_EQ(hidden, 1);
    w.Frame(kStep);
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(w.console.Warnings("Hide stopped a show"), 1);
}

TEST(Transition, FadesRunAtTimeScaleZeroWhileTheSpinnerStandsStill)
{
    TransitionWorld w;
    int shown = 0;
    w.transition.OnShowComplete([&] { ++shown; });
    Time::SetTimeScale(0.0f);
    w.transition.Show(0.25f);
    // Ten steps are 0.5 s of real frame time, the 0.25 s delay plus the fade. If either ran on
    // scaled time, shown would still be zero.
    w.Frames(10, kStep);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(w.alpha(), 1.0f);
    const int lit = w.view().preloader->NextIndex();
    w.Frames(10, kStep);
    EXPECT_EQ(w.view().preloader->NextIndex(), lit) << "the dot cycle runs on game time";
    // The EXPECTs above do not leave the test when they fail, so the time scale is put back to 1
    // either way.
    Time::SetTimeScale(1.0f);
}

TEST(Transition, TheSpinnerLightsItsEightDotsInFallingOrderEveryEighthOfASecond)
{
    TransitionWorld w;
    w.transition.ShowImmediately();
    PreloaderView& spinner = *w.view().preloader;
    w.Frame(0.0f); // first frame: the dots are made
    ASSERT_EQ(spinner.Items().size(), 8u);
    EXPECT_EQ(spinner.NextIndex(), 0);
    // Dot 2 starts at fadeTime / 3 and stands at 45 * 2 degrees on the radius.
    const Transform& dot2 = spinner.Items()[2].sprite->transform();
    EXPECT_NEAR(dot2.localPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(dot2.localPosition().y, spinner.radius, 1e-3f);
    std::vector<int> sequence;
    for (int i = 0; i < 10; ++i)
    {
        // One dot step is an eighth of a second. The extra 0.0001 s keeps rounding from leaving a
        // frame just short of the step, and over ten frames it adds up to 0.001 s, too little to
        // cause a second step. The index falls from 0 to 7 first and wraps again after eight
        // steps.
        w.Frame(0.125f + 1e-4f);
        sequence.push_back(spinner.NextIndex());
    }
    EXPECT_EQ(sequence, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 7, 6}));
    // The dot just lit shows at full glow on the next frame, the one before it a step dimmer.
    w.Frame(0.0f);
    EXPECT_NEAR(spinner.Items()[6].sprite->alpha(), 1.1f, 1e-3f);
    EXPECT_LT(spinner.Items()[7].sprite->alpha(), 1.1f);
}

TEST(Transition, AMissingViewResourceIsOneErrorAndSceneChangesStillCallBack)
{
    const std::filesystem::path content = std::filesystem::temp_directory_path() / "screens_empty_content";
    std::filesystem::create_directories(content);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before ScreenWorld is given the folder.
    std::ofstream(content / "build.json") << R"({"scenes": []})";
    ScreenWorld w(content);
    TransitionController transition;
    w.root.Add(&transition, 0);
    EXPECT_EQ(transition.View(), nullptr);
    EXPECT_EQ(w.console.Errors("UI/TransitionView/TransitionView"), 1);
    int shown = 0, hidden = 0;
    // With no view there is nothing to fade, so the callbacks are expected within the calls: no
    // frame runs before the counts are checked, and the 0.25 s delay is not waited for.
    transition.OnShowComplete([&] { ++shown; }).Show(0.25f);
    transition.OnHideComplete([&] { ++hidden; }).Hide();
    transition.ShowImmediately().ShowPreloader(true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    int spinnerAsserts = 0;
    for (const std::string& line : w.console.asserts)
        spinnerAsserts += line.find("No preloader in the Transition screen.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(spinnerAsserts, 1) << "the spinner's absence is asserted";
    w.Frames(3);
    // The controller was declared after w and is destroyed first, so it must leave root while both
    // still exist.
    w.root.Remove(&transition);
    std::filesystem::remove_all(content);
}

TEST(TransitionCanvas, PlaysItsStatesAtTheGivenSpeedAndKeepsItsCallbacks)
{
    ScreenWorld w;
    GameObject* go = GameObject::Create("Transition");
    auto* anim = go->AddComponent<Animator>();
    anim->states.resize(2);
    anim->states[0].name = "Show";
    anim->states[1].name = "Hide";
    auto* canvas = go->AddComponent<TransitionControllerCanvas>();
    EXPECT_EQ(TransitionControllerCanvas::Current(), canvas);
    int shown = 0;
    canvas->OnShowComplete([&] { ++shown; }).Show(2.0f);
    EXPECT_EQ(anim->currentState(), "Show");
    EXPECT_FLOAT_EQ(anim->speed(), 2.0f);
    // Sends by hand the message that reports the end of the show animation. Sending it twice tells
    // this callback apart from the one-shot kind that TransitionController stores.
    go->SendMessage("OnAnimShowOver");
    go->SendMessage("OnAnimShowOver");
    EXPECT_EQ(shown, 2) << "the callback is not cleared";
    canvas->Hide(0.5f);
    EXPECT_EQ(anim->currentState(), "Hide");
}

TEST(Transition, ASceneChangeShowsTheSpinnerEvenAfterTheBootFadedItOut)
{
    TransitionWorld w;
    w.transition.ShowImmediately().ShowPreloader(true);
    w.Frames(6, kStep);
    w.transition.ShowPreloader(false);
    w.transition.OnHideComplete([] {}).Hide();
    // Eight steps are 0.4 s, enough for the cover's 0.25 s fade-out to finish, so the next Show
    // starts from a hidden screen with an inactive spinner. That Show must restore both the
    // spinner's active flag and its alpha at the call, as no frame follows.
    w.Frames(8, kStep);
    PreloaderView& spinner = *w.view().preloader;
    EXPECT_FALSE(spinner.gameObject().activeSelf()) << "the boot's fade-out left it inactive";
    w.transition.Show(0.0f);
    EXPECT_TRUE(spinner.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(spinner.Alpha(), 1.0f);
}
