// The ran-out-of-ink dialog: the saved run-out anchor carries the countdown across a restart, a wall clock
// moved back never lengthens it, an unreadable anchor ends it; the refill-now button with free refills and
// with an ad; the refill overlay ending in the ink table's budget and a reload; one pause stack for two
// overlapping dialogs.
#include "../support/HudFixture.h"

#include "gameplay/ink/RefillNowSystem.h"
#include "gameplay/ink/RefillWait.h"
#include "shell/presets/InkLenghtPreset.h"

#include <platform/ui/RectTransform.h>

#include <glm/geometric.hpp>

using namespace gameplay_test;
using namespace std::chrono_literals;

namespace
{

TEST(RefillWaitRules, TheWaitIsClampedAndAnUnreadableAnchorEndsIt)
{
    const SaveDate now = SaveDates::Parse("2026-12-26T12:00:00Z");
    struct Case
    {
        const char* anchor;
        float left;
    } cases[] = {
        {"2026-12-26T12:00:00Z", 600}, {"2026-12-26T11:56:00Z", 360}, {"2026-12-26T11:50:00Z", 0},
        {"2026-12-25T12:00:00Z", 0},   {"2026-12-26T13:00:00Z", 600}, // the clock was moved back an hour
        {"26.12.2026 11:58:00", 0},    {"", 0},                       {"garbage", 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RefillWaitLeft(c.anchor, now, 600), c.left) << c.anchor;
}

class RanOutInk : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        data->config.ShowPaidInk = 1;
        data->config.RefillInkDelay = 600;
        SaveBoxLoader::Update([](SaveBox& aBox) {
            aBox.levelIndex = 2;
            aBox.currentInkLenght = 0;
            aBox.allInkLenght = 120;
        });
        KitReady();
        Build();
        hud->IntializePaidInk();
        hud->ShowElementsInLevel();
    }
    RefillNowSystem* Button() { return dialog->RefillNowSystem.Get(); }
};

TEST_F(RanOutInk, TheCountdownRunsInRealTimeFromTheSavedAnchor)
{
    dialog->Show();
    ASSERT_TRUE(dialog->ViewShown());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_EQ(dialog->CountdownTimer.Get()->TimerText.Get()->text, "10:00");
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.hasOutInkDialog, 1);
    EXPECT_EQ(box.lastOutInkDate, "2026-12-26T12:00:00Z");
    Seconds(1.1f);
    EXPECT_EQ(dialog->CountdownText(dialog->TimeLeft()), "09:59");

    // The player leaves (restart) and comes back four minutes later: the wait goes on from the anchor.
    dialog->Hide();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    clock.Advance(4min);
    dialog->Show();
    EXPECT_NEAR(dialog->TimeLeft(), 360.0f, 0.01f);
    EXPECT_EQ(SaveBoxLoader::Load().lastOutInkDate, "2026-12-26T12:00:00Z") << "the anchor is kept";

    // A wall clock moved back an hour never makes the player wait longer than a fresh wait.
    dialog->Hide();
    clock.Advance(-1h);
    dialog->Show();
    EXPECT_NEAR(dialog->TimeLeft(), 600.0f, 0.01f);
}

TEST_F(RanOutInk, AWaitThatIsOverOrUnreadableRefillsAtOnceWithoutTheDialog)
{
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.hasOutInkDialog = 1;
        aBox.lastOutInkDate = "26/12/2026 11:59";
    });
    dialog->Show();
    EXPECT_FALSE(dialog->ViewShown());
    EXPECT_TRUE(overlay->Active());
    EXPECT_EQ(SaveBoxLoader::Load().hasOutInkDialog, 0) << "the next run-out starts a new wait";
}

TEST_F(RanOutInk, AFreeRefillPlaysTheOverlayThenSetsTheTableBudgetAndReloads)
{
    dialog->Show();
    EXPECT_EQ(Button()->TextFreeCount.Get()->text, "2");
    Button()->OnRefillButtonClick();
    EXPECT_EQ(SaveBoxLoader::Load().freeRefillCount, 1);
    EXPECT_FALSE(dialog->Active());
    ASSERT_TRUE(overlay->Active());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f) << "the overlay keeps time stopped";
    dialog->ShowRefill();
    EXPECT_EQ(InklRefillController::CountShowed, 1) << "a closed dialog starts no second refill";

    Seconds(8.0f);
    EXPECT_FALSE(overlay->Active());
    EXPECT_EQ(PauseStack::Count(), 0);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_FLOAT_EQ(box.currentInkLenght, InkLenghtPreset::FallbackInkLength) << "the ink table's budget, not 100";
    EXPECT_FLOAT_EQ(box.allInkLenght, InkLenghtPreset::FallbackInkLength);
    EXPECT_FALSE(hud->ViewShown()) << "the level reloads";
}

TEST_F(RanOutInk, WithoutFreeRefillsTheButtonAsksForAnAdAndALateAnswerPaysNothing)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.freeRefillCount = 0; });
    dialog->Show();
    EXPECT_TRUE(Button()->ImageAds.Get()->activeSelf());
    Button()->OnRefillButtonClick();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].placement, "reward_refill_button");
    ads->AnswerRewarded(false);
    EXPECT_TRUE(Button()->ButtonRefill.Get()->activeSelf()) << "offered again";
    EXPECT_TRUE(dialog->Active());

    Button()->OnRefillButtonClick();
    Seconds(2.1f); // real time: the dialog stopped game time
    EXPECT_TRUE(Button()->ButtonRefill.Get()->activeSelf());
    ads->AnswerRewarded(true);
    EXPECT_TRUE(dialog->Active()) << "the late reward pays nothing";

    Button()->OnRefillButtonClick();
    ads->AnswerRewarded(true);
    EXPECT_FALSE(dialog->Active());
    EXPECT_TRUE(overlay->Active());
}

TEST_F(RanOutInk, TheCountdownsEndStartsTheRefill)
{
    data->config.RefillInkDelay = 3;
    dialog->Show();
    Seconds(3.1f);
    EXPECT_FALSE(dialog->Active());
    EXPECT_TRUE(overlay->Active());
}

TEST_F(RanOutInk, TwoDialogsClosedOutOfOrderGiveTimeBackOnlyAtTheLast)
{
    platform::Time::SetTimeScale(0.8f);
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.freeHintCount = 0; });
    dialog->Show();
    popup->Show();
    EXPECT_EQ(PauseStack::Count(), 2);
    dialog->Hide(); // the first one opened closes first
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    popup->Hide();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.8f);

    popup->Show();
    dialog->Show();
    popup->Hide();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    dialog->Hide();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.8f);
}

// The overlay's choreography, step by step on the first show: the bar and the bottle start at nothing at
// their start places, grow there, fly to their places in the layout and fill; "FULL!" springs back to its
// own size while the bottle flashes; a later show runs 0.7 times as long; Hide puts everything back.
TEST_F(RanOutInk, TheRefillOverlayGrowsFliesFillsAndFlashesInOrder)
{
    platform::Transform& bar = overlay->Bar.Get()->transform();
    platform::Transform& bottle = overlay->Bottle.Get()->transform();
    platform::Transform& barStart = overlay->StartBarPosition.Get()->transform();
    platform::Transform& bottleStart = overlay->StartBottlePosition.Get()->transform();
    platform::GameObject& full = *overlay->TextFull.Get();
    // A show and a hide lay the view out and leave everything in its place.
    overlay->Show();
    overlay->Hide();
    InklRefillController::CountShowed = 0;
    const platform::Vector3 barEnd = bar.position(), bottleEnd = bottle.position();
    const platform::Vector3 fullScale = full.transform().localScale();
    ASSERT_GT(glm::distance(bottleEnd, bottleStart.position()), 1.0f) << "the bottle has somewhere to fly";
    const auto near = [](const platform::Vector3& aA, const platform::Vector3& aB) { return glm::distance(aA, aB) < 1e-3f; };

    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.currentInkLenght = 40; });
    overlay->Show();
    EXPECT_TRUE(near(bar.position(), barStart.position()));
    EXPECT_TRUE(near(bottle.position(), bottleStart.position()));
    EXPECT_TRUE(near(bottle.localScale(), platform::Vector3(0.0f)));
    EXPECT_EQ(overlay->TextProgress.Get()->text, "33%") << "40 of 120, rounded down";
    EXPECT_FALSE(full.activeSelf());

    // 0-1 s the background darkens, 1-1.5 s they grow at the start places, 1.5-2.1 s they fly, 2.6-4.6 s
    // they fill, 4.6-5.6 s FULL! springs in, at 6.6 s the refill is over.
    Seconds(1.25f);
    EXPECT_TRUE(near(bottle.position(), bottleStart.position())) << "still growing where it entered";
    EXPECT_GT(bottle.localScale().x, 0.1f);
    EXPECT_LT(bottle.localScale().x, 1.2f * bottleStart.localScale().x);

    Seconds(0.95f);
    EXPECT_TRUE(near(bottle.position(), bottleEnd));
    EXPECT_TRUE(near(bottle.localScale(), platform::Vector3(1.0f)));
    EXPECT_TRUE(near(bar.position(), barEnd));
    EXPECT_TRUE(overlay->TextRefill.Get()->activeSelf());
    EXPECT_FALSE(overlay->Refilling());

    Seconds(1.5f);
    EXPECT_TRUE(overlay->Refilling());
    EXPECT_GT(overlay->FillBottle.Get()->fillAmount(), 0.4f);
    EXPECT_LT(overlay->FillBottle.Get()->fillAmount(), 1.0f);

    Seconds(1.05f);
    EXPECT_FALSE(overlay->Refilling());
    EXPECT_TRUE(full.activeSelf());
    EXPECT_FALSE(overlay->TextRefill.Get()->activeSelf());
    EXPECT_TRUE(overlay->BottleAnimator.Get()->IsInState("FlashBottle"));
    Seconds(1.0f);
    EXPECT_TRUE(near(full.transform().localScale(), fullScale));
    EXPECT_EQ(overlay->TextProgress.Get()->text, "100%");
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 40.0f) << "not over before its last second";
    Seconds(1.05f);
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 100.0f) << "RefillOver saved the new budget";

    overlay->Hide();
    EXPECT_TRUE(near(bottle.position(), bottleEnd)) << "back in the layout for the next show";
    // The second show: every step 0.7 times as long, 6.6 s becoming 4.62 s.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.currentInkLenght = 40; });
    overlay->Show();
    Seconds(4.5f);
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 40.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(SaveBoxLoader::Load().currentInkLenght, 100.0f);
    overlay->Hide();
}

TEST(PauseStackRules, ReleasingTwiceOrAnUnknownTokenChangesNothing)
{
    PauseStack::Token a = PauseStack::Take("a");
    PauseStack::Token b = PauseStack::Take("b");
    PauseStack::Token copy = a;
    PauseStack::Release(a);
    EXPECT_EQ(a, 0u);
    PauseStack::Release(copy); // already released
    PauseStack::Release(a);    // 0
    EXPECT_TRUE(PauseStack::Paused());
    PauseStack::Release(b);
    EXPECT_FALSE(PauseStack::Paused());
}

} // namespace
