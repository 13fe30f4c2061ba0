// The toast and the rate-us dialog.
#include "../support/MenuWorld.h"

#include "shell/screens/rateus/RateUsController.h"
#include "shell/screens/rateus/RateUsView.h"
#include "shell/screens/rateus/StarButton.h"
#include "shell/screens/toast/PopupNotifyController.h"
#include "shell/screens/toast/PopupNotifyView.h"
#include "shell/ui/UIButtonTrigger.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using shelltest::MenuWorld;

namespace
{

// Puts the toast and the rate-us dialog into one menu, so a test can see the dialog answer through
// the toast. Taps go straight to the buttons, without touch input.
struct DialogWorld : MenuWorld
{
    DialogWorld()
    {
        toast = menu->Create<PopupNotifyController>();
        rateUs = menu->Create<RateUsController>();
    }
    PopupNotifyView& toastView() { return *toast->View(); }
    RateUsView& rateView() { return *rateUs->View(); }
    float ToastY() { return toastView().container->transform().localPosition().y; }
    // Indices start at zero while the dialog reports a count, so Tap(3) followed by the Rate
    // button reports 4.
    void Tap(int aStar) { rateView().Star(aStar)->gameObject().GetComponent<UIButtonTrigger>()->OnClick(); }
    // Collects the selected flags, not what is visible: the flags change with the tap itself,
    // while the sprite of a star put out is expected gone only half a second later.
    std::vector<int> LitStars()
    {
        std::vector<int> lit;
        for (int i = 0; i < RateUsView::kStars; ++i)
            if (rateView().Star(i)->IsSelected)
                lit.push_back(i);
        return lit;
    }
    PopupNotifyController* toast = nullptr;
    RateUsController* rateUs = nullptr;
};

} // namespace

TEST(Toast, IgnoresShowWhileAnimatingButTakesTheNewTextAndPlaysAgainAfterwards)
{
    DialogWorld w;
    ASSERT_NE(w.toast->View(), nullptr);
    int completes = 0;
    w.toastView().EventComplete.Subscribe([&] { ++completes; });
    w.toast->SetDescription("First").Show();
    EXPECT_TRUE(w.toastView().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(w.ToastY(), -100.0f);
    w.Run(0.5f, 0.05f);
    const float rising = w.ToastY();
    // Both calls land at 0.5 s of a 1.75 s run. Show may replace the text but must not restart the
    // motion, and Hide must not cut it short.
    w.toast->SetDescription("Second").Show();
    w.toast->Hide();
    EXPECT_EQ(w.toastView().description->text, "Second") << "the text is replaced at once";
    w.Frame(0.05f);
    EXPECT_GT(w.ToastY(), rising) << "neither restarted nor stopped";
    // The frames so far add up to 0.5 + 0.05 + 1.15 = 1.70 s, just short of the end; the next 0.15
    // s brings it to 1.85 s. Had the second Show restarted the clock, the completion would come
    // later.
    w.Run(1.15f, 0.05f);
    EXPECT_EQ(completes, 0) << "not before 1.75 s";
    w.Run(0.15f, 0.05f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(w.toastView().gameObject().activeSelf());
    EXPECT_NEAR(w.ToastY(), 25.0f, 1e-3f);

    w.toast->SetDescription("Third").Show();
    EXPECT_FLOAT_EQ(w.ToastY(), -100.0f) << "a new toast starts from the bottom again";
    w.Run(2.0f, 0.05f);
    EXPECT_EQ(completes, 2);
}

TEST(RateUs, StarsLightUpToTheTappedOneAndTheRateReportsTheCountAfterTheClose)
{
    DialogWorld w;
    ASSERT_NE(w.rateUs->View(), nullptr);
    // An optional tells a callback that has not come yet from one that reports 0 stars.
    std::optional<int> result;
    w.rateUs->OnNext([&](int aStars) { result = aStars; }).Show();
    w.Run(0.5f, 0.05f);
    w.Tap(2);
    EXPECT_EQ(w.LitStars(), (std::vector<int>{0, 1, 2}));
    w.Tap(0);
    EXPECT_EQ(w.LitStars(), (std::vector<int>{0}));
    w.Run(0.5f, 0.05f);
    EXPECT_FALSE(w.rateView().Star(1)->sprStar->gameObject().activeSelf()) << "put-out stars leave";
    w.rateView().btnRate->OnClick();
    EXPECT_FALSE(result.has_value()) << "the callback waits for the close";
    EXPECT_TRUE(w.rateView().sprSmile->gameObject().activeSelf());
    EXPECT_EQ(w.rateView().sprSmile->spriteName, "UI/Common/Smile1");
    // The report is due between 0.2 and 0.3 s after the Rate press; the view is checked for being
    // inactive a second later.
    w.Run(0.2f, 0.05f);
    EXPECT_FALSE(result.has_value());
    w.Run(0.1f, 0.05f);
    EXPECT_EQ(result, 1);
    w.Run(1.0f, 0.05f);
    EXPECT_FALSE(w.rateView().gameObject().activeSelf());
    EXPECT_EQ(w.ads->interstitials.size() + w.ads->rewarded.size(), 0u);
    EXPECT_EQ(MenuWorld::Save().countRateUsShowed, SaveBox().countRateUsShowed) << "the dialog writes nothing";
}

TEST(RateUs, MaybeLaterShowsAfterTwoAndAHalfSecondsAndReportsTheLastConfirmedRating)
{
    DialogWorld w;
    std::vector<int> results;
    w.rateUs->OnNext([&](int aStars) { results.push_back(aStars); }).Show();
    w.Run(0.3f, 0.05f);
    EXPECT_FALSE(w.rateView().btnMaybeLater->gameObject().activeSelf()) << "hidden when the dialog opens";
    // That makes 0.3 + 2.3 = 2.6 s since Show, just past the 2.5 s delay.
    w.Run(2.3f, 0.05f);
    EXPECT_TRUE(w.rateView().btnMaybeLater->gameObject().activeSelf());
    w.rateView().btnMaybeLater->OnClick();
    w.Run(0.5f, 0.05f);
    EXPECT_EQ(results, (std::vector<int>{0})) << "no rating confirmed yet";

    // A confirmed rating before 2.5 s cancels the maybe-later's appearance.
    w.rateUs->OnNext([&](int aStars) { results.push_back(aStars); }).Show();
    // The rating is confirmed at 0.5 s and the run goes on to 3.5 s, well past the moment the
    // button would have appeared.
    w.Run(0.5f, 0.05f);
    w.Tap(3);
    w.rateView().btnRate->OnClick();
    w.Run(3.0f, 0.05f);
    // One new entry for this showing: the callback from the first showing does not fire again, or
    // there would be a second 4.
    EXPECT_EQ(results, (std::vector<int>{0, 4}));
    EXPECT_FALSE(w.rateView().btnMaybeLater->gameObject().activeSelf());

    w.rateUs->OnNext([&](int aStars) { results.push_back(aStars); }).Show();
    w.Run(2.6f, 0.05f);
    EXPECT_TRUE(w.LitStars().empty()) << "every star out again";
    // No star is lit now, so the 4 expected below must come from a rating remembered across
    // showings.
    w.rateView().btnMaybeLater->OnClick();
    w.Run(0.5f, 0.05f);
    EXPECT_EQ(results, (std::vector<int>{0, 4, 4})) << "maybe-later reports the last confirmed rating";
}

TEST(RateUs, ARateWithoutAStarAnswersWithTheToastAndStaysOpen)
{
    DialogWorld w;
    int calls = 0;
    w.rateUs->OnNext([&](int) { ++calls; }).Show();
    w.Run(0.5f, 0.05f);
    w.rateView().btnRate->OnClick();
    EXPECT_EQ(w.toastView().description->text, "Tap on a star to rate us :)");
    EXPECT_TRUE(w.toastView().IsAnimate());
    w.Run(1.0f, 0.05f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(w.rateView().gameObject().activeSelf());
    w.Tap(4);
    w.rateView().btnRate->OnClick();
    w.Run(0.5f, 0.05f);
    EXPECT_EQ(calls, 1);
}

TEST(Screens, EveryScreenLeavesTheMenuCleanlyMidAnimation)
{
    MenuWorld w;
    w.menu->Create<PopupNotifyController>()->SetDescription("Hi").Show();
    RateUsController* rate = w.menu->Create<RateUsController>();
    rate->OnNext([](int) {}).Show();
    // At 0.3 s the toast is still moving and the maybe-later timer has over two seconds to go, so
    // the removals below catch both in flight.
    w.Run(0.3f, 0.05f);
    Object* rateView = &rate->View()->gameObject();
    w.menu->DestroyController<RateUsController>();
    w.menu->DestroyController<PopupNotifyController>();
    w.menu->DestroyController<TransitionController>();
    EXPECT_FALSE(rateView->IsAlive()) << "a removed screen destroys its view";
    w.Run(3.0f, 0.05f); // pending tweens and the maybe-later timer find their targets gone
    EXPECT_EQ(w.console.Errors(), 0);
}
