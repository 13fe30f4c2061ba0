// Hearts: the heart bar's catch-up and changes against a manual wall clock, the countdown widget, and the
// add-heart popup's ad answers.
#include "../support/MetaFixture.h"

#include "meta/hearts/AddHeartPopupController.h"
#include "meta/hearts/HeartBar.h"
#include "meta/hearts/HeartBar2.h"
#include "meta/widgets/CountdownTimer.h"
#include "shell/registry/UIManager.h"
#include "tests/support/FakeDataService.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/PauseStack.h"

#include <chrono>

namespace metatest
{
namespace
{

using namespace std::chrono;
using platform::GameObject;
using platform::Text;

// Checks how hearts are earned from elapsed wall-clock time, and how the countdown, star counter
// and ad popup follow from that. A test saves hearts, credited hearts and a period start, builds a
// bar, then calls Show, which works out what was earned and writes it back. Two kinds of time are
// kept apart: the manual clock moves only when a test moves it, while countdowns run down on
// frames. Tests that need both must advance both. The popup tests add ad services and a UI manager
// on top of the same fixture.
class HeartsTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        engine->SetWallClock(&clock);
        clock.Set(sys_days{year{2026} / 12 / 26} + hours{12});
    }
    void TearDown() override
    {
        MetaTest::TearDown();
    }

    // Whole seconds, so that a date written to the save and read back can be compared for
    // equality.
    SaveDate Now() const { return floor<seconds>(clock.UtcNow()); }

    // The saved state before the bar shows; aStartedAgo seconds since the period began.
    void Saved(int aHearts, int aPull, double aStartedAgo)
    {
        // The cast drops fractions of a second. A negative aStartedAgo puts the start in the
        // future.
        const SaveDate started = Now() - seconds(static_cast<long long>(aStartedAgo));
        SaveBoxLoader::Update([&](SaveBox& aBox) {
            aBox.hearts = aHearts;
            aBox.heartsPull = aPull;
            aBox.SetLastHeartLaunchDate(started);
        });
    }

    // Builds the bar without showing it, so the caller decides when the catch-up runs. The maximum
    // is fixed at 5; aReward is the number of hearts one ad pays, which also decides when the add
    // button appears.
    HeartBar& MakeBar(int aReward = 1)
    {
        GameObject* root = GameObject::Create("HeartBar");
        auto text = [root](const char* aName) {
            return GameObject::Create(aName, &root->transform())->AddComponent<Text>();
        };
        HeartBar* bar = root->AddComponent<HeartBar>();
        bar->TextTimer = text("Timer");
        bar->TextHeartCount = text("Count");
        bar->TextMAX = &text("Max")->gameObject();
        bar->ButtonAddHeart = GameObject::Create("Add", &root->transform());
        bar->CountdownTimer = root->AddComponent<CountdownTimer>();
        bar->CountdownTimer->TimerText = bar->TextTimer.Get();
        bar->MaxHeartCount = 5;
        bar->RewardHeartCount = aReward;
        bar->Initialize();
        return *bar;
    }

    std::string Countdown(HeartBar& aBar)
    {
        // The frame has zero length because the text drops fractions: with any time gone, 10:00
        // would already read 09:59.
        Frames(1, 0.0f); // the timer writes its text on its next frame
        return aBar.TextTimer->GetText();
    }

    platform::ManualWallClock clock;
};

TEST_F(HeartsTest, TheCatchUpCreditsWhatTheTimeEarned)
{
    struct Case
    {
        const char* what;
        int hearts, pull;
        double startedAgo;
        int shown;    // hearts after Show
        int pullAfter;
        const char* countdown; // "" when the bar is full
        bool restarted;        // the period begins again now
    };
    // A period is 1200 s. After 3000 s two periods are complete and 600 s of the third have
    // passed, so 600 s remain: 10:00. After 2500 s the remainder is 100 s, which leaves 1100 s:
    // 18:20. The pull value records how many hearts this period start has already paid. In the
    // clock-back row 2 were paid but 100 s earn none, so the hearts stay, the record returns to 0
    // and the period restarts.
    const Case cases[] = {
        {"3000 s: two hearts, 10:00 to the next", 2, 0, 3000, 4, 2, "10:00", false},
        {"2500 s: t = 1100 is not above D", 2, 0, 2500, 4, 2, "18:20", false},
        {"500 s: nothing yet, 11:40 to the first", 2, 0, 500, 2, 0, "11:40", false},
        {"just spent: a whole period to the next, not a free heart", 3, 0, 0, 3, 0, "20:00", false},
        {"first start: the earliest date fills the bar", 6, 0, 1e12, 5, 5, "", false},
        {"clock back: credited hearts stay", 4, 2, 100, 4, 0, "20:00", true},
        {"a date in the future earns nothing", 3, 0, -5000, 3, 0, "20:00", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // 1e12 seconds is more than 31,000 years, too far back to subtract from the clock. The
        // value only marks the row that saves the earliest date directly.
        if (c.startedAgo > 1e11)
            SaveBoxLoader::Update([&](SaveBox& aBox) {
                aBox.hearts = c.hearts;
                aBox.heartsPull = c.pull;
                aBox.lastHeartLaunchDate = SaveDates::MinValueText();
            });
        else
            Saved(c.hearts, c.pull, c.startedAgo);
        HeartBar& bar = MakeBar();
        bar.Show();
        // The save is loaded after Show, so the bar's own count and the stored count are both
        // checked.
        const SaveBox box = SaveBoxLoader::Load();
        EXPECT_EQ(bar.HeartCount(), c.shown);
        EXPECT_EQ(box.hearts, c.shown);
        EXPECT_EQ(box.heartsPull, c.pullAfter);
        if (*c.countdown)
        {
            EXPECT_EQ(Countdown(bar), c.countdown);
            EXPECT_TRUE(bar.TextTimer->gameObject().activeSelf());
        }
        else
        {
            EXPECT_FALSE(bar.CountdownTimer->Running());
            EXPECT_TRUE(bar.TextMAX->activeSelf());
        }
        if (c.restarted)
        {
            EXPECT_EQ(box.LastHeartLaunchDate(), Now());
        }
        // The old bar is destroyed and a frame is run before the next row saves its state, so that
        // rows do not share a bar.
        GameObject::Destroy(&bar.gameObject());
        Frames(1, 0.0f);
    }
}

TEST_F(HeartsTest, ShowingAgainInThePeriodAddsOnlyWhatWasEarnedSince)
{
    Saved(2, 0, 3000);
    HeartBar& bar = MakeBar();
    bar.Show();
    // 3100 s have now passed since the start, which is still two whole periods. Both were credited
    // by the first Show, so the count stays at 4 instead of rising again. The remainder is 700 s,
    // leaving 500 s: 08:20.
    clock.Advance(seconds(100));
    bar.Show();
    EXPECT_EQ(bar.HeartCount(), 4);
    EXPECT_EQ(Countdown(bar), "08:20");
}

TEST_F(HeartsTest, AnUnreadableDateCountsAsTheEarliest)
{
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.hearts = 1;
        aBox.heartsPull = 0;
        // This text names the test clock's own time in a different layout. If it were read as a
        // date, no time would have passed and the count would stay at 1; reaching 5 shows the
        // fallback to the earliest date.
        aBox.lastHeartLaunchDate = "26/12/2026 12:00:00";
    });
    HeartBar& bar = MakeBar();
    bar.Show();
    EXPECT_EQ(bar.HeartCount(), 5);
}

TEST_F(HeartsTest, AFullBarHidesTheAddButtonAndASpendStartsAFullPeriod)
{
    Saved(5, 0, 0);
    HeartBar& bar = MakeBar(1);
    bar.Show();
    EXPECT_TRUE(bar.TextMAX->activeSelf());
    EXPECT_FALSE(bar.ButtonAddHeart->activeSelf());
    EXPECT_FALSE(bar.CountdownTimer->Running());

    // Time spent with a full bar must not count towards the next heart. If the period still ran
    // from the saved start, the countdown after the spend would show 07:03 instead of 20:00.
    clock.Advance(seconds(777));
    bar.AddHeart(-1, "test");
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.hearts, 4);
    EXPECT_EQ(box.heartsPull, 0);
    EXPECT_EQ(box.LastHeartLaunchDate(), Now());
    EXPECT_EQ(Countdown(bar), "20:00");
    EXPECT_TRUE(bar.ButtonAddHeart->activeSelf());
}

TEST_F(HeartsTest, TheAddButtonFollowsTheRewardCount)
{
    Saved(3, 0, 0);
    HeartBar& bar = MakeBar(3);
    bar.Show();
    // The button shows only while a whole reward fits under the maximum: 3 + 3 is above 5, but 2 +
    // 3 is exactly 5.
    EXPECT_FALSE(bar.ButtonAddHeart->activeSelf()) << "3 hearts of 5 with 3 per ad";
    bar.AddHeart(-1, "test");
    EXPECT_TRUE(bar.ButtonAddHeart->activeSelf()) << "2 hearts";
}

TEST_F(HeartsTest, TheCountdownEndAddsAHeartAndStartsTheNextPeriod)
{
    // One second short of a whole period, so Show credits nothing and the countdown starts at one
    // second.
    Saved(3, 0, 1199);
    HeartBar& bar = MakeBar();
    bar.Show();
    EXPECT_EQ(bar.HeartCount(), 3);
    // The wall clock is moved by hand past the end of the period, to 1201 s. Frames do not move
    // it, and the countdown does not end without frames.
    clock.Advance(seconds(2));
    Seconds(1.2f); // a second of real frames, then the end's one-frame wait
    EXPECT_EQ(SaveBoxLoader::Load().hearts, 4);
    EXPECT_EQ(SaveBoxLoader::Load().heartsPull, 0);
    EXPECT_EQ(bar.TextTimer->GetText().substr(0, 2), "19");
}

TEST_F(HeartsTest, TheCountdownEndsOnItsNextFrameAtZeroAndBelow)
{
    for (float start : {0.0f, -3.0f})
    {
        GameObject* object = GameObject::Create("Timer");
        auto* timer = object->AddComponent<CountdownTimer>();
        int over = 0;
        // The callback is attached after Initialize returns, so a start at or below zero must wait
        // for the next frame to end; ending at once would leave nobody to tell.
        timer->Initialize(start).OnTimerOver([&over] { ++over; });
        Frames(1);
        EXPECT_EQ(over, 1) << start;
        Frames(3);
        EXPECT_EQ(over, 1) << "once only";
        EXPECT_FALSE(timer->Running());
    }
    EXPECT_EQ(CountdownTimer::Text(600.0f), "10:00");
    // Fractions are cut, not rounded, and negative times show as zero.
    EXPECT_EQ(CountdownTimer::Text(599.5f), "09:59");
    EXPECT_EQ(CountdownTimer::Text(-1.0f), "00:00");
}

TEST_F(HeartsTest, TheStarCounterAddsTheWholePeriodsSinceItsLastStart)
{
    // The star counter keeps its state in the player preferences rather than the save box, so both
    // values are set before Show reads them.
    platform::PlayerPrefs::SetInt("Stars", 2);
    platform::PlayerPrefs::SetString("LastTimerStartTime", SaveDates::ToText(Now() - minutes(45)));
    auto* stars = GameObject::Create("Stars")->AddComponent<HeartBar2>();
    stars->starText = GameObject::Create("Text")->AddComponent<Text>();
    stars->Show();
    // 45 minutes hold two whole periods, so 2 + 2 gives 4. The start then moves to now, which
    // drops the 5 minutes left over.
    EXPECT_EQ(stars->CurrentStars(), 4) << "two whole 20-minute periods";
    EXPECT_EQ(stars->starText->GetText(), "4");
    EXPECT_EQ(SaveDates::Parse(platform::PlayerPrefs::GetString("LastTimerStartTime")), Now()) << "restarted now";
    // Four more would pass the maximum if nothing stopped them; the count and the stored value
    // both stay at the cap.
    for (int i = 0; i < 4; ++i)
        stars->Increase();
    EXPECT_EQ(stars->CurrentStars(), HeartBar2::maxStars);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Stars"), HeartBar2::maxStars);
}

// Adds what the popup needs: services holding the fixture's ads object, so tests can answer ad
// requests themselves, and a popup placed under the manager with its view and buttons before the
// manager is initialized.
class AddHeartPopupTest : public HeartsTest
{
protected:
    void SetUp() override
    {
        HeartsTest::SetUp();
        Flintbox::Services services;
        services.ads = ads;
        services.data = std::make_shared<FakeDataService>();
        Flintbox::MarkInitialized(std::move(services));
        GameObject* manager = GameObject::Create("UIManager");
        auto* ui = manager->AddComponent<UIManager>();
        GameObject* root = GameObject::Create("Popup", &manager->transform());
        popup = root->AddComponent<AddHeartPopupController>();
        GameObject* view = GameObject::Create("View", &root->transform());
        view->AddComponent<AddHeartPopupView>();
        popup->ButtonAddHeart = GameObject::Create("Add", &view->transform());
        popup->ButtonClose = GameObject::Create("Close", &view->transform());
        ui->Initialize();
    }
    AddHeartPopupController* popup = nullptr;
};

TEST_F(AddHeartPopupTest, AnEarnedAdAddsTheRewardAndALateAnswerPaysNothing)
{
    Saved(1, 0, 0);
    HeartBar& bar = MakeBar(2);
    bar.Show();
    bar.OnClickAddHeartButton();
    ASSERT_TRUE(popup->Active());
    EXPECT_TRUE(PauseStack::Paused());
    // The request is answered by hand, so the test controls what happens between asking and the
    // answer. The reward of 2 takes the count from 1 to 3, and the same answer closes the popup
    // and releases its pause.
    ads->rewardedReady = true;
    popup->OnClickButtonGerHeart();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded.back().placement, "reward_heart_bar_button");
    ads->AnswerRewarded(true);
    EXPECT_EQ(SaveBoxLoader::Load().hearts, 3);
    EXPECT_FALSE(popup->Active());
    EXPECT_FALSE(PauseStack::Paused());

    // Asked again, then closed before the answer: the answer pays nothing.
    bar.OnClickAddHeartButton();
    popup->OnClickButtonGerHeart();
    // Closing comes before the answer here. The ad still reports success, but the count stays at 3
    // instead of rising to 5, so an answer pays only while the popup that asked is open.
    popup->OnClickButtonExit();
    ads->AnswerRewarded(true);
    EXPECT_EQ(SaveBoxLoader::Load().hearts, 3);
}

TEST_F(AddHeartPopupTest, ThePopupClosesItselfWhenTheHeartsRisePastTheAddThreshold)
{
    Saved(2, 0, 0);
    HeartBar& bar = MakeBar(3);
    bar.Show();
    bar.OnClickAddHeartButton();
    ASSERT_TRUE(popup->Active());
    // At 2 hearts a reward of 3 still fits under 5. One more heart makes it 3 + 3, so the offer no
    // longer fits and the popup closes within the next frames without a click.
    bar.AddHeart(1, "test");
    Seconds(0.2f);
    EXPECT_FALSE(popup->Active());
}

} // namespace
} // namespace metatest
