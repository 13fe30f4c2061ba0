// Level tutorials: when a tutorial shows (fail count, last level, optimized levels, a hint), steps that
// open drawing or waking after their delay and advance on the game's events, the hide event of a step, an
// empty step list, the allow system's extra hint object.
#include "../support/HudFixture.h"

#include "gameplay/tutorial/SimpleTutorials.h"
#include "gameplay/tutorial/TutorialController.h"

#include "actors/base/ITapAction.h"

using namespace gameplay_test;

namespace
{

// A sleeping item that only records whether taps would wake it.
class FakeTap : public platform::Behaviour, public ITapAction
{
public:
    // The fake never raises this event itself, so a test that needs a wake raises it on the
    // wake-up controller.
    platform::Event<bool>& EventWakeuped() override { return _woken; }
    void Init() override {}
    void OnTapDown() override {}
    bool GetIsStartAction() const override { return false; }
    bool AllowWakeup() const override { return _allow; }
    void SetAllowWakeup(bool aAllow) override { _allow = aAllow; }

private:
    platform::Event<bool> _woken;
    // Starts closed, so a later true proves that other code opened waking.
    bool _allow = false;
};

TEST(TutorialRules, WhenTheTutorialShows)
{
    struct Case
    {
        const char* what;
        // Fails are compared with the threshold inclusively: 14 of 15 stays hidden, 15 of 15
        // shows. The level must also come before the last one, so level 10 of 10 stays hidden even
        // with a threshold of 0, unless the fail count is kHintFails.
        int threshold, fails, level, total, optimized;
        bool shows;
    } cases[] = {
        {"tutorial level, every start", 0, 0, 1, 10, 0, true},
        {"not on the last level of the list", 0, 0, 10, 10, 0, false},
        {"nor on a looped level beyond it", 0, 0, 14, 10, 0, false},
        {"after 15 fails by default", 15, 14, 4, 10, 0, false},
        {"after 15 fails by default", 15, 15, 4, 10, 0, true},
        {"optimized level 3 after one fail", 15, 1, 3, 10, 1, true},
        {"optimized level 4 does not", 15, 1, 4, 10, 1, false},
        {"optimized off", 15, 1, 9, 10, 0, false},
        {"a granted hint on the last level", 15, TutorialController::kHintFails, 10, 10, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialController::ShouldShow(c.threshold, c.fails, c.level, c.total, c.optimized), c.shows)
            << c.what;
}

class Tutorial : public HudFixture
{
protected:
    // Call it only from the callback given to Make, because the tutorial and its object do not
    // exist earlier. Steps play in the order they are added.
    platform::GameObject* AddStep(TutorialEventId aHide, TutorialEventId aOver, float aDelay = 0.5f)
    {
        platform::GameObject* object = platform::GameObject::Create("Step", &tutorialObject->transform());
        TutotialItem step;
        step.tutorial = object;
        step.startDelay = aDelay;
        step.EventToHide = aHide;
        step.EventToOver = aOver;
        tutorial->TutotialItem.push_back(step);
        return object;
    }

    // The steps are added inside Build's creation batch, so the list is complete before the
    // stage's managers are collected. Initialize or Show is left to the test, which can first set
    // the save and the fail count.
    void Make(const std::function<void()>& aSteps, int aCountFailsToShow = 0)
    {
        KitReady();
        Build([&](platform::GameObject& aStage) {
            tutorialObject = platform::GameObject::Create("Tutorial", &aStage.transform());
            tutorial = tutorialObject->AddComponent<TutorialController>();
            tutorial->CountFailsToShow = aCountFailsToShow;
            tutorial->EventOver.Subscribe([this] { ++over; });
            tap = platform::GameObject::Create("Crate", &aStage.transform())->AddComponent<FakeTap>();
            aSteps();
        });
        // Build activates only the drawing controller, so waking is activated here.
        wakeup->Activate();
    }

    platform::GameObject* tutorialObject = nullptr;
    TutorialController* tutorial = nullptr;
    FakeTap* tap = nullptr;
    // Counts how often EventOver was raised, which also catches a tutorial that ends twice.
    int over = 0;
};

TEST_F(Tutorial, StepsOpenInputAfterTheirDelayAndAdvanceOnGameEvents)
{
    platform::GameObject* draw1 = nullptr;
    platform::GameObject* tap2 = nullptr;
    Make([&] {
        draw1 = AddStep(TutorialEventId::DrawStart, TutorialEventId::DrawOver);
        tap2 = AddStep(TutorialEventId::Empty, TutorialEventId::Wakeup);
    });
    tutorial->Initialize();
    ASSERT_TRUE(tutorial->Showing());
    EXPECT_FALSE(draw->GetAllowlDraw());
    EXPECT_FALSE(draw1->activeSelf());
    // 0.6 s is 36 frames, safely past the 30 frames of the default 0.5 s delay.
    Seconds(0.6f);
    EXPECT_TRUE(draw->GetAllowlDraw()) << "a drawing step opens drawing after its delay";
    EXPECT_FALSE(tap->AllowWakeup());
    EXPECT_TRUE(draw1->activeSelf());

    // The finger stays down after six moves, which separates the start of the line from its end.
    Stroke({-3, 2}, {3, 2}, 6, false);
    EXPECT_FALSE(draw1->activeSelf()) << "hidden when the line is begun";
    EXPECT_EQ(tutorial->StepsLeft(), 2) << "but it advances only when the line is finished";
    // With zero steps the move loop is skipped: one more press at the end point, then the release
    // that finishes the line and takes the steps left from 2 to 1.
    Stroke({3, 2}, {3, 2}, 0, true);
    EXPECT_EQ(tutorial->StepsLeft(), 1);
    EXPECT_FALSE(draw->GetAllowlDraw()) << "the wake step closes drawing";
    Seconds(0.6f);
    EXPECT_TRUE(tap->AllowWakeup());
    EXPECT_FALSE(draw->GetAllowlDraw());
    EXPECT_TRUE(tap2->activeSelf());

    // Raised directly because the fake item ignores taps.
    wakeup->EventItemWakeuped.Raise();
    EXPECT_FALSE(tap2->activeSelf());
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(tutorial->Showing());
    EXPECT_TRUE(tap->AllowWakeup()) << "input stays as the last step left it";
}

TEST_F(Tutorial, AHintLevelShowsOnlyAfterTheRemoteFailCount)
{
    Make([&] { AddStep(TutorialEventId::Empty, TutorialEventId::DrawOver); }, 3);
    // Index 2 lies inside the fixture's list of five levels, so the last-level rule cannot be what
    // hides the tutorial.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; });
    // Three fails would satisfy the controller's own threshold of 3, so staying hidden shows that
    // another value is in force.
    LevelFailController::CountFailRecurring = 3;
    tutorial->Initialize();
    EXPECT_FALSE(tutorial->Showing()) << "3 is replaced by the remote 15";
    EXPECT_TRUE(draw->GetAllowlDraw());
    EXPECT_TRUE(tap->AllowWakeup());
    LevelFailController::CountFailRecurring = 15;
    // Initialize evaluates the rule afresh on each call, so the same controller can be asked again
    // after the count changes.
    tutorial->Initialize();
    EXPECT_TRUE(tutorial->Showing());
}

TEST_F(Tutorial, AnEmptyListEndsAtOnceAndLeavesInputAsItWas)
{
    Make([] {});
    // Build leaves drawing open, so it is closed first; otherwise an untouched state could not be
    // told from one the tutorial opened.
    draw->SetAllowlDraw(false);
    // Show skips the fail and level rules that Initialize applies, and with no steps it ends
    // within the call, without a frame passing.
    tutorial->Show();
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(tutorial->Showing());
    EXPECT_FALSE(draw->GetAllowlDraw());
}

TEST_F(Tutorial, TheHintButtonHidesWhileATutorialShows)
{
    Make([&] { AddStep(TutorialEventId::Empty, TutorialEventId::DrawOver); });
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 1; });
    tutorial->Initialize();
    hud->ShowElementsInLevel();
    EXPECT_FALSE(Hint()->Active());
    Seconds(0.6f);
    // Drawing opens only after the delay, so the stroke must follow the wait. Its release finishes
    // the line and with it the only step.
    Stroke({-3, 2}, {3, 2}, 6);
    EXPECT_EQ(over, 1);
    hud->ShowElementsInLevel();
    EXPECT_TRUE(Hint()->Active()) << "a level with a tutorial offers the hint once it is over";
}

} // namespace

namespace
{

TEST(TutorialHintRules, ThePointerShowsAfterTheFirstFailAtMostTwice)
{
    struct Case
    {
        const char* what;
        // The count already shown passes at 0 and 1 and is refused at 2, while the fails must be
        // exactly 1, since both 0 and 2 are refused. The level is checked against a list length
        // fixed at 10 in the call below.
        int free, showed, used, level, fails;
        bool button, tutorial, shows;
    } cases[] = {
        {"first fail", 2, 0, 0, 3, 1, true, false, true},
        {"second time", 2, 1, 0, 3, 1, true, false, true},
        {"a third time never", 2, 2, 0, 3, 1, true, false, false},
        {"only right after the first fail", 2, 0, 0, 3, 2, true, false, false},
        {"not before any fail", 2, 0, 0, 3, 0, true, false, false},
        {"never once the hint was used", 2, 0, 1, 3, 1, true, false, false},
        {"not without free hints", 0, 0, 0, 3, 1, true, false, false},
        {"not without the hint button", 2, 0, 0, 3, 1, false, false, false},
        {"not over a tutorial", 2, 0, 0, 3, 1, true, true, false},
        {"not beyond the level list", 2, 0, 0, 11, 1, true, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialHintController::MayShow(c.free, c.showed, c.used, c.level, 10, c.fails, c.button, c.tutorial),
                  c.shows)
            << c.what;
}

TEST_F(Tutorial, ThePointerTeachesTheHintButtonUntilAPenPointIsPlaced)
{
    // The threshold of 3 gives way to the remote 15, so the single fail set below leaves the
    // tutorial hidden and the pointer free to show.
    Make([&] { AddStep(TutorialEventId::Empty, TutorialEventId::DrawOver); }, 3);
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; });
    LevelFailController::CountFailRecurring = 1;
    tutorial->Initialize();
    hud->ShowElementsInLevel();
    hud->OnMainLevelStarted(false);
    ASSERT_TRUE(pointer->Active());
    // The showing is saved as soon as the pointer appears; this is the count that limits it to
    // two.
    EXPECT_EQ(SaveBoxLoader::Load().countTutorButtonHintShowed, 1);
    Seconds(3.0f);
    EXPECT_TRUE(pointer->Active()) << "it repeats";
    // Drawing is open because no tutorial holds it closed, so the stroke really places pen points.
    Stroke({-3, 2}, {3, 2}, 4);
    EXPECT_FALSE(pointer->Active());
}

} // namespace
