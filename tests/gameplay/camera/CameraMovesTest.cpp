// Camera moves: the scripted mover's pause, tween and events, the level camera's tweened moves with their
// one-shot completions, the shake giving way to moves, and the ball triggers' thresholds.
#include "../support/LevelFixture.h"

#include "actors/balls/BallItems.h"
#include "actors/base/ILastDrawClearer.h"
#include "actors/movers/CameraMover.h"
#include "actors/movers/ShakeTransform.h"
#include "gameplay/camera/BackgroundController.h"
#include "gameplay/camera/CameraTriggers.h"
#include "gameplay/camera/LevelCamera.h"

#include <platform/core/Time.h>
#include <platform/render/MeshRenderer.h>
#include <platform/tween/TweenModule.h>

#include <cmath>
#include <vector>

namespace gameplay_test
{
namespace
{

// The level fixture with the tweening module running.
class CameraFixture : public LevelFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, since the next line needs the engine it sets up.
        LevelFixture::SetUp();
        AddTweenModule(engine());
    }
};

// Counts how often a mover asks for the last line to be removed. No test hands it to the mover, so
// the mover has to find it in the scene through the interface.
class CountingClearer : public ActiveObject, public ILastDrawClearer
{
public:
    void ClearLastDraw() override { ++cleared; }
    int cleared = 0;
};

// A bare active object for the mover's lists, where only its active state is looked at.
class Flag : public ActiveObject
{
};

class CameraMoverTest : public CameraFixture
{
protected:
    CameraMover* mover = nullptr;
    CountingClearer* clearer = nullptr;
    // Event ids with the time they were raised, so that order and moment can both be checked.
    std::vector<std::pair<CameraEventId, float>> events;

    // Adds and sets up the objects but neither builds the stage nor activates the mover, so a test
    // can still change fields and add its own objects first.
    void Go(float aY, float aPause = 0.0f, float aDuration = 1.0f)
    {
        clearer = &AddUnderStage<CountingClearer>("Lines");
        mover = &AddUnderStage<CameraMover>("Mover");
        mover->YCamPosition = aY;
        mover->PauseOnStart = aPause;
        mover->Duration = aDuration;
        mover->EventMove.Subscribe([this](CameraEventId aId) { events.emplace_back(aId, Time::time()); });
    }
    float CamY() const { return camera->transform().position().y; }
};

using CameraMoverEdgeTest = CameraFixture;

TEST_F(CameraMoverEdgeTest, ATargetBelowZeroOrSwitchedOffMovesNothingAndRaisesNothing)
{
    struct Case
    {
        float y;
        bool enable;
    };
    std::vector<CameraMover*> movers;
    int raised = 0;
    // NAN is listed apart from -1 because every ordered comparison with it is false: a plain
    // "below zero" check would let it through and move the camera to NAN.
    for (const Case c : {Case{-1.0f, true}, Case{NAN, true}, Case{5.0f, false}})
    {
        CameraMover& mover = AddUnderStage<CameraMover>("Mover");
        mover.YCamPosition = c.y;
        mover.Enable = c.enable;
        mover.EventMove.Subscribe([&](CameraEventId) { ++raised; });
        movers.push_back(&mover);
    }
    BuildStage();
    for (CameraMover* mover : movers)
        mover->Activate();
    // Leaves time for a wrongly started move to raise an event or shift the camera.
    Seconds(2);
    for (CameraMover* mover : movers)
        EXPECT_TRUE(mover->IsActive()) << "the flag is set anyway";
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 0.0f);
}

TEST_F(CameraMoverTest, PauseThenStartHalfAndEndWithTheListsDoneAtTheirMoments)
{
    // Target 12, a pause of 2 s and a move of 1 s, so the events are due 2.0, 2.5 and 3.0 s after
    // the call.
    Go(12.0f, 2.0f, 1.0f);
    Flag& onStart = AddUnderStage<Flag>("Off At Start");
    Flag& onEnd = AddUnderStage<Flag>("Off At End");
    GameObject* hidden = GameObject::Create("Hidden At End", &stage->transform());
    // Each list also holds an empty reference, which must be skipped. In the end list it comes
    // first, so stopping at it would leave the real entry active.
    mover->DeactivateOnStart = {Ref<ActiveObject>(&onStart), Ref<ActiveObject>()};
    mover->DeactivateOnEnd = {Ref<ActiveObject>(), Ref<ActiveObject>(&onEnd)};
    mover->HideObjectsOnEnd = {Ref<GameObject>(hidden), Ref<GameObject>()};
    mover->RemoveCurrentDrawOnEnd = true;
    BuildStage();
    // Both are switched on by hand, so that finding them inactive later can only be the mover's
    // doing.
    onStart.Activate();
    onEnd.Activate();
    camera->transform().SetPosition({1.5f, 0, -10});

    const float t0 = Time::time();
    mover->Activate();
    camera->transform().SetPosition({2.5f, 0, -10}); // x is taken at the call, not after the pause
    // Still inside the pause of 2 s: neither the start event nor the start list may have run.
    Seconds(1.9f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(onStart.IsActive()) << "not at the call";
    Seconds(0.2f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, CameraEventId::StartMove);
    // Events are raised on frames, so their times can be off by a frame step; the tolerance covers
    // that.
    EXPECT_NEAR(events[0].second - t0, 2.0f, 0.05f);
    EXPECT_FALSE(onStart.IsActive()) << "when the pause is over";
    // Now 3.3 s after the call, past the end of the move at 3.0 s.
    Seconds(1.2f);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].first, CameraEventId::HalfMove);
    EXPECT_NEAR(events[1].second - t0, 2.5f, 0.05f);
    EXPECT_EQ(events[2].first, CameraEventId::EndMove);
    EXPECT_NEAR(events[2].second - t0, 3.0f, 0.05f);
    EXPECT_FLOAT_EQ(CamY(), 12.0f);
    // The camera was pushed to 2.5 after the call, but the move writes back the x it took on
    // activation.
    EXPECT_FLOAT_EQ(camera->transform().position().x, 1.5f);
    EXPECT_FALSE(onEnd.IsActive());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(clearer->cleared, 1) << "the last line goes at the end";
}

TEST_F(CameraMoverTest, AShakeGivesWayToAMoveAndNoShakeStartsDuringOne)
{
    Go(10.0f, 0.0f, 1.0f);
    mover->RemoveCurrentDrawOnStart = true;
    ShakeTransform* shaker = camera->gameObject().AddComponent<ShakeTransform>();
    BuildStage();
    Frame();
    shaker->Shake();
    Seconds(0.1f);
    // The move begins a tenth of a second into the shake, while both would want to set the
    // camera's position.
    mover->Activate();
    EXPECT_EQ(clearer->cleared, 1) << "cleared at the call";
    // Half of the 1 s move has passed, so the next Shake call falls in the middle of it.
    Seconds(0.5f);
    EXPECT_FALSE(shaker->IsShaking()) << "the move ended the shake";
    shaker->Shake(); // mid-move: dropped
    EXPECT_FALSE(shaker->IsShaking());
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(CamY(), 10.0f) << "nothing pulls the camera back";
    shaker->Shake();
    EXPECT_TRUE(shaker->IsShaking()) << "after the move the camera shakes again";
    Seconds(1.5f);
    // The shake has ended and brought the camera back to where the move left it. It gets there
    // through offsets, hence the tolerance.
    EXPECT_NEAR(CamY(), 10.0f, 1e-4f);
}

class LevelCameraTest : public CameraFixture
{
protected:
    LevelCamera* level = nullptr;
    ShakeTransform* shaker = nullptr;

    // Suits tests that can take LevelCamera's default fields. A test that sets fields has to add
    // the components itself, since they must be set before BuildStage.
    void Go()
    {
        shaker = camera->gameObject().AddComponent<ShakeTransform>();
        level = camera->gameObject().AddComponent<LevelCamera>();
        BuildStage();
        Frame();
    }
};

TEST_F(LevelCameraTest, ASecondMoveKillsTheFirstAndOnlyTheLastCallbackRunsOnce)
{
    Go();
    int first = 0, second = 0;
    level->MoveToY(6.0f, 0.5f).OnMovedToY([&] { ++first; });
    Seconds(0.2f);
    // The first move is replaced at 0.2 of its 0.5 s. A killed move does not count as completed,
    // so its callback must not run later either.
    level->MoveToY(-3.0f, 0.5f).OnMovedToY([&] { ++second; });
    Seconds(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(camera->transform().position().y, -3.0f);
    // This move has no callback of its own; if the previous one had been kept, it would run again
    // here.
    level->MoveToY(1.0f, 0.2f);
    Seconds(0.5f);
    EXPECT_EQ(second, 1) << "one-shot";

    int onX = 0;
    level->MoveToX(4.0f, 0.3f).OnMovedToX([&] { ++onX; });
    Seconds(0.5f);
    EXPECT_EQ(onX, 1);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 4.0f);
    // The x move must leave the other axes alone: y is still 1 from the move before and z is the
    // camera's usual depth.
    EXPECT_FLOAT_EQ(camera->transform().position().y, 1.0f);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10.0f);
}

TEST_F(LevelCameraTest, AMoveDuringAShakeLeavesTheCameraAbleToShakeAgain)
{
    Go();
    level->Shake();
    EXPECT_TRUE(shaker->IsShaking());
    Seconds(0.1f);
    // Starts while the shake is running. A shake that was stopped but still counted as running
    // would block the later Shake call.
    level->MoveToY(4.0f, 0.3f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 4.0f);
    level->Shake();
    EXPECT_TRUE(shaker->IsShaking()) << "the killed shake does not stay stuck";
    Seconds(1.5f);
    EXPECT_NEAR(camera->transform().position().y, 4.0f, 1e-4f);
}

TEST_F(LevelCameraTest, StartPositionLevelCentreAndTheBelowScreenLine)
{
    GameObject* line = GameObject::Create("Down Screen", &camera->transform());
    // The line is a child of the camera and hangs 9 below it. With the camera at y 5 it must read
    // 5 - 9 = -4 in world space.
    line->transform().SetLocalPosition({0, -9, 0});
    shaker = camera->gameObject().AddComponent<ShakeTransform>();
    level = camera->gameObject().AddComponent<LevelCamera>();
    level->DownScreenPositionLine = &line->transform();
    level->StartPosition = true;
    level->StartPos = {3, 5, -10};
    BuildStage();
    level->Activate();
    EXPECT_EQ(camera->transform().position(), Vector3(3, 5, -10));
    EXPECT_EQ(LevelCamera::Find(), level);
    // Looked up by interface, the way code that does not know the camera type would reach the
    // line.
    IDownScreenLine* downLine = engine().FindObjectOfType<IDownScreenLine>();
    ASSERT_TRUE(downLine);
    EXPECT_FLOAT_EQ(downLine->DownScreenPosition()->position().y, -4.0f);
    level->MoveToLevelCenter();
    Seconds(2.2f);
    // The level centre is x 0; height and depth stay as they were.
    EXPECT_EQ(camera->transform().position(), Vector3(0, 5, -10));
    level->MoveToStartPosition(0.5f);
    Seconds(0.7f);
    EXPECT_EQ(camera->transform().position(), Vector3(3, 5, -10));
}

class CameraTriggerTest : public CameraFixture
{
protected:
    // A ball body dropped into a trigger volume at the origin.
    GameObject* Drop(const char* aName, float aX, bool aBubble)
    {
        GameObject* go = GameObject::Create(aName);
        // Dropped from y 2 with radius 0.3. The volume's top is at 0.5, so the ball falls 1.2
        // before it touches the trigger, and the tests have to wait that long before checking.
        go->transform().SetPosition({aX, 2, 0});
        go->AddComponent<SphereCollider>()->SetRadius(0.3f);
        go->AddComponent<Rigidbody>();
        if (aBubble)
            go->AddComponent<BubbleItem>();
        else
            go->AddComponent<BaseBallItem>();
        return go;
    }
    GameObject* Volume(const char* aName)
    {
        GameObject* go = GameObject::Create(aName, &stage->transform());
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
        // Four wide, so it spans x -2 to 2 and takes both bubbles at -1 and 1. The second volume
        // at x 8 spans 6 to 10 and does not overlap it.
        go->GetComponent<BoxCollider>()->SetSize({4, 1, 2});
        // Gives the trigger a renderer to switch off.
        go->AddComponent<MeshRenderer>();
        return go;
    }
};

TEST_F(CameraTriggerTest, BubblesStartTheMoverOnceOtherBallsDoNot)
{
    GameObject* volume = Volume("Cam Move Trigger");
    // Trigger and mover sit on the same object, with no reference set between them.
    CamMoveTrigger* trigger = volume->AddComponent<CamMoveTrigger>();
    CameraMover* mover = volume->AddComponent<CameraMover>();
    mover->YCamPosition = 7.0f;
    mover->Duration = 0.2f;
    int starts = 0;
    // Adds 1 for a start event and 0 for the half and end events.
    mover->EventMove.Subscribe([&](CameraEventId aId) { starts += aId == CameraEventId::StartMove; });
    GameObject* area = Volume("Area");
    area->transform().SetPosition({8, 0, 0});
    AreaCameraMove* areaMove = area->AddComponent<AreaCameraMove>();
    CameraMover* areaMover = area->AddComponent<CameraMover>();
    areaMover->YCamPosition = 3.0f;
    BuildStage();
    Frame();
    EXPECT_FALSE(volume->GetComponent<MeshRenderer>()->enabled()) << "the volume is invisible in play";
    EXPECT_TRUE(areaMove->IsActive());

    Drop("Plain Ball", 0, false);
    // Long enough for the plain ball to fall through the volume, so an unfired trigger means it
    // was ignored and not just late.
    Seconds(1.0f);
    EXPECT_FALSE(trigger->HasFired());
    Drop("Bubble A", -1, true);
    Drop("Bubble B", 1, true); // both arrive in the same step
    Seconds(1.0f);
    EXPECT_TRUE(trigger->HasFired());
    // Two bubbles entered but one move started, so the second entry was ignored.
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 7.0f);

    Drop("Area Bubble", 8, true);
    Seconds(0.6f);
    EXPECT_FALSE(areaMove->IsActive());
    EXPECT_FALSE(area->GetComponent<BoxCollider>()->enabled()) << "spent: its collider is off";
    // Only activation is checked: this mover keeps its default duration, so the camera may still
    // be on its way.
    EXPECT_TRUE(areaMover->IsActive());
}

TEST_F(CameraTriggerTest, BallsInQuickSuccessionMoveTheCamera)
{
    GameObject* volume = Volume("Move Camera Trigger");
    MoveCameraTrigger* trigger = volume->AddComponent<MoveCameraTrigger>();
    int fired = 0;
    trigger->EventTriggered.Subscribe([&] { ++fired; });
    BuildStage();
    Frame();
    ASSERT_TRUE(trigger->IsArmed());

    // Entry times (s after the first) and the count after each: a gap over 0.5 s starts again at 1.
    struct Entry
    {
        float at;
        int count;
    };
    // The gap is measured from the previous ball, not from the start of the series. 0.4 after 0.0
    // counts, 1.0 after 0.4 is a gap of 0.6 and restarts at 1, then gaps of 0.3 and 0.4 reach 3,
    // although that series lasts 0.7 s in all.
    const Entry entries[] = {{0.0f, 1}, {0.4f, 2}, {1.0f, 1}, {1.3f, 2}, {1.7f, 3}};
    const float t0 = Time::time();
    for (const Entry& e : entries)
    {
        // The small margin keeps float rounding from adding a frame, which would stretch the gaps.
        while (Time::time() - t0 < e.at - 0.001f)
            Frame();
        // Called directly instead of dropping balls, because the time of a physical contact could
        // not be set this exactly.
        trigger->BallEntered();
        // The third ball fires the trigger, so its effect is checked through the event and the
        // inactive volume instead of the count.
        if (e.count < 3)
        {
            EXPECT_EQ(trigger->TriggeredCount(), e.count) << e.at;
        }
    }
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(volume->activeSelf()) << "it fires once";
    // The camera still moves after the volume has been switched off, so the move does not depend
    // on the trigger staying active.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 1.0f);
}

using BackgroundTest = CameraFixture;

TEST_F(BackgroundTest, ABackgroundFollowsItsTargetByTheRestOfItsFactor)
{
    struct Case
    {
        float factor;
        float expectedY;
    };
    GameObject* target = GameObject::Create("Target");
    std::vector<std::pair<BackgroundController*, float>> layers;
    // A layer starts at y 2 and the target rises by 10, so the result is 2 + 10 * (1 - factor): 2
    // for factor 1, 12 for factor 0 and 7 for 0.5.
    for (const Case c : {Case{1.0f, 2.0f}, Case{0.0f, 12.0f}, Case{0.5f, 7.0f}})
    {
        GameObject* go = GameObject::Create("Layer");
        go->transform().SetPosition({0, 2, 5});
        BackgroundController* bg = go->AddComponent<BackgroundController>();
        bg->Target = &target->transform();
        bg->PositionFactor = c.factor;
        layers.emplace_back(bg, c.expectedY);
    }
    BuildStage();
    Frame();
    // Moved only after a first frame, so the layers have already run once with the target at its
    // starting place.
    target->transform().SetPosition({0, 10, 0});
    Frame();
    for (auto& [bg, y] : layers)
        EXPECT_FLOAT_EQ(bg->transform().position().y, y) << bg->PositionFactor;
}

} // namespace
} // namespace gameplay_test
