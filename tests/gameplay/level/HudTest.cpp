// The level and its HUD (a recording double registered with UIManager): what the drawing and the edges
// tell it, the stars it gives the win, the scene load that blocks the edges, and the restart button
// that stops the settle test.
#include "../support/LevelFixture.h"

#include "RecordingHud.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/TestFailController.h"
#include "shell/registry/UIManager.h"
#include "shell/registry/IControllerUI.h"

namespace gameplay_test
{
namespace
{

class HudTest : public LevelFixture
{
protected:
    RecordingHud* hud = nullptr;
    DrawController* draw = nullptr;
    TestFailController* settle = nullptr;
    LevelWinController* win = nullptr;
    LevelFailController* fail = nullptr;

    void Go(int aLines = 1)
    {
        GameObject* ui = GameObject::Create("UI");
        auto* manager = ui->AddComponent<UIManager>();
        hud = GameObject::Create("HUD", &ui->transform())->AddComponent<RecordingHud>();
        manager->Initialize();
        draw = &AddDraw(aLines);
        settle = &AddUnderStage<TestFailController>("TestFail");
        win = &AddUnderStage<LevelWinController>("Win");
        fail = &AddUnderStage<LevelFailController>("Fail");
        BuildStage();
        win->Initialize();
        fail->Initialize();
        settle->Activate();
        draw->Activate();
        Frame();
    }
};

TEST_F(HudTest, TheHudHearsEveryPointAndLineAndGivesTheWinItsStars)
{
    Go(2);
    Seconds(0.6f);
    EXPECT_EQ(hud->lastCount, 2) << "the lines counter is shown half a second after activation";
    Stroke({-2, 3}, {0, 3}, 4, false);
    // The start point is an iteration and the bridge is not: as many as the line's list holds.
    const int placed = static_cast<int>(draw->CurDrawPointsList().size());
    EXPECT_EQ(hud->iterations, placed);
    Release();
    EXPECT_EQ(hud->lines, 1);
    EXPECT_EQ(hud->lastCount, 1);

    win->Activate();
    EXPECT_EQ(LevelDataLoader::LoadLevelByIndex(0).Stars, 2);
    EXPECT_GE(hud->hideAll, 1);
}

TEST_F(HudTest, ASceneLoadInProgressBlocksBothEdges)
{
    Go();
    hud->loading = true;
    win->Activate();
    fail->Activate();
    EXPECT_FALSE(win->IsActive());
    EXPECT_FALSE(fail->IsActive());
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 0);
}

TEST_F(HudTest, AfterTheRestartButtonQuietStepsNoLongerEndTheLevel)
{
    Go(1);
    --draw->DrawCount;
    draw->EventAllLinesCreated.Raise();
    ASSERT_TRUE(settle->TestingMaxSpeed());
    hud->OnRestartButton();
    EXPECT_FALSE(settle->TestingMaxSpeed());
    Seconds(9.0f); // past the count and the time limit
    EXPECT_FALSE(fail->IsActive());
    EXPECT_FALSE(win->IsActive());
}

// Paid ink leaves the line count unlimited: the ink running out is what begins the test, and a stopwatch
// object is hidden whenever the test stops.
TEST_F(HudTest, ThePaidInkRunningOutBeginsTheSettleTest)
{
    GameObject* stopwatch = GameObject::Create("Stopwatch");
    Go(1);
    settle->Stopwatch = stopwatch;
    draw->DrawCount = 1000; // the ink meter's unlimited count
    hud->inkOver.Raise();
    EXPECT_FALSE(settle->LevelGameplayOver()) << "lines left: the ink is not out yet";
    draw->DrawCount = 0; // the meter sets it when the ink runs out
    hud->inkOver.Raise();
    ASSERT_TRUE(settle->LevelGameplayOver());
    EXPECT_TRUE(settle->TestingMaxSpeed());
    Seconds(1.5f);
    EXPECT_TRUE(fail->IsActive());
    EXPECT_FALSE(stopwatch->activeSelf());
}

} // namespace
} // namespace gameplay_test
