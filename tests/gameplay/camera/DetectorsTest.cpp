// Pointer detectors: the touch panel forwards only while active, the swipe detector's per-frame deltas
// (over the screen height or in pixels) and its decay after release.
#include "../support/LevelFixture.h"

#include "actors/base/PointerDetectors.h"

#include <platform/input/Screen.h>

#include <vector>

namespace gameplay_test
{
namespace
{

// Feeds scripted pointer events to the touch panel, the swipe detector and a collider trigger, and
// counts what they raise. The swipe tests queue one event per frame, because a delta is the
// pointer's movement between frames; the panel test calls its handlers directly, and the collider
// test turns the pointer into a ray from the main camera. Detectors are added under the stage,
// then activated once BuildStage has run. The screen size is shared between tests, so the fixture
// puts it back.
class DetectorsTest : public LevelFixture
{
protected:
    void TearDown() override
    {
        // The size is set through static calls and outlives the fixture; left at 1000 x 2000, it
        // would reach the next test.
        Screen::SetSize(_width, _height);
        LevelFixture::TearDown();
    }

    // Runs a frame after its event, so two queued events never share a frame and each move gives
    // its own delta. X stays at 200: only y varies.
    void Queue(InputEvent::Type aType, float aY)
    {
        InputEvent e;
        e.type = aType;
        e.position = {200.0f, aY};
        Input::State().Queue(e);
        Frame();
    }

private:
    // Read while the fixture is constructed, before a test body can call SetSize, so these hold
    // the size to go back to.
    int _width = Screen::width();
    int _height = Screen::height();
};

TEST_F(DetectorsTest, AnInactiveTouchPanelRaisesNothingAndReplaysNothing)
{
    TouchDetector& panel = AddUnderStage<TouchDetector>("Touch Panel");
    BuildStage();
    int downs = 0, ups = 0;
    panel.EventPointerDown.Subscribe([&](PointerEventData&) { ++downs; });
    panel.EventPointerUp.Subscribe([&](PointerEventData&) { ++ups; });
    PointerEventData data;
    panel.OnPointerDown(data);
    panel.OnPointerUp(data);
    // A press remembered while inactive would come out on activation or in the frame after it; the
    // sum must still be 0, so only the calls below count.
    panel.Activate();
    Frame();
    EXPECT_EQ(downs + ups, 0);
    panel.OnPointerDown(data);
    panel.OnPointerUp(data);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(DetectorsTest, SwipeDeltasPerFrameOverTheScreenHeight)
{
    Screen::SetSize(1000, 2000);
    SwipeYDetector& swipe = AddUnderStage<SwipeYDetector>("Swipe");
    swipe.allowScreenHeight = true;
    BuildStage();
    swipe.Activate();
    std::vector<float> swipes;
    int downs = 0, ups = 0;
    swipe.EventSwipe.Subscribe([&](float aDelta) { swipes.push_back(aDelta); });
    swipe.EventDown.Subscribe([&] { ++downs; });
    swipe.EventUp.Subscribe([&] { ++ups; });

    // Press and release in consecutive frames: down, up, no swipe.
    Queue(InputEvent::Type::PointerDown, 500);
    Queue(InputEvent::Type::PointerUp, 500);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(swipes.empty());

    Queue(InputEvent::Type::PointerDown, 500);
    Queue(InputEvent::Type::PointerMove, 600); // 100 px up
    Queue(InputEvent::Type::PointerMove, 400); // 200 px down
    // Stops the test here if a delta is missing, before swipes[0] is read.
    ASSERT_GE(swipes.size(), 2u);
    // With a height of 2000, 100 / 2000 = 0.05 and -200 / 2000 = -0.1. Dividing by the width of
    // 1000 would double both, so mixing up the two sides would show.
    EXPECT_FLOAT_EQ(swipes[0], 0.05f);
    EXPECT_FLOAT_EQ(swipes.back(), -0.1f);
}

TEST_F(DetectorsTest, AfterReleaseTheDeltaDecaysByTheFactorUntilZero)
{
    struct Case
    {
        float factor;
        std::vector<float> first;
    };
    // The pointer goes from 100 to 108, a delta of 8 in pixels. Factor 0.5 gives 8 * 0.5 = 4, then
    // 2, 1 and 0.5; factor 0 gives 0 at once.
    const Case cases[] = {
        {0.5f, {4.0f, 2.0f, 1.0f, 0.5f}},
        {0.0f, {0.0f}},
        {1.0f, {0.0f}}, // would never end: taken as 0
    };
    std::vector<SwipeYDetector*> detectors;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SwipeYDetector& swipe = AddUnderStage<SwipeYDetector>("Swipe");
        swipe.SlowDownKoeffOnUp = cases[i].factor;
        detectors.push_back(&swipe);
    }
    BuildStage();
    std::vector<std::vector<float>> slow(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        detectors[i]->Activate();
        // The index is captured by value because the loop variable is gone when the events arrive.
        detectors[i]->EventSlowdown.Subscribe([&slow, i](float aDelta) { slow[i].push_back(aDelta); });
    }
    Queue(InputEvent::Type::PointerDown, 100);
    Queue(InputEvent::Type::PointerMove, 108);
    Queue(InputEvent::Type::PointerUp, 108);
    // Leaves ample room to reach zero: even without a cut-off, halving a float from 8 underflows
    // to 0 after about 153 steps.
    Frame(2000);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].factor);
        ASSERT_GE(slow[i].size(), cases[i].first.size());
        for (size_t k = 0; k < cases[i].first.size(); ++k)
            EXPECT_FLOAT_EQ(slow[i][k], cases[i].first[k]);
        EXPECT_EQ(slow[i].back(), 0.0f) << "it ends at exactly 0";
        EXPECT_EQ(detectors[i]->DeltaY(), 0.0f);
    }
}

} // namespace
} // namespace gameplay_test

namespace gameplay_test
{
namespace
{

TEST_F(DetectorsTest, APressOnTheColliderAndItsReleaseAreForwarded)
{
    GameObject* fan = GameObject::Create("Fan", &stage->transform());
    // Centred on (1, 1) with a size of 2, the box covers 0 to 2 on x and y, so (-3, 4) misses it
    // and (1, 1) hits its middle.
    fan->transform().SetPosition({1, 1, 0});
    fan->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    MouseTrigger* trigger = fan->AddComponent<MouseTrigger>();
    // Taps reach colliders through the main camera, as the game wires them.
    PhysicsWorld::Of(engine()).SetPointerSource([this](PointerRay& aPointer) {
        aPointer.pressed = Input::GetMouseButtonDown(0);
        aPointer.held = Input::GetMouseButton(0);
        aPointer.released = Input::GetMouseButtonUp(0);
        aPointer.ray = camera->ScreenPointToRay(Input::mousePosition());
        aPointer.maxDistance = 100.0f;
        aPointer.layerMask = ~0u;
        return true;
    });
    BuildStage();
    int downs = 0, ups = 0;
    trigger->EventOnMouseDown.Subscribe([&] { ++downs; });
    trigger->EventOnMouseUp.Subscribe([&] { ++ups; });
    Press({-3, 4}); // beside it
    Release();
    EXPECT_EQ(downs + ups, 0);
    Press({1, 1});
    EXPECT_EQ(downs, 1);
    MoveTo({-3, 4});
    Release(); // released elsewhere: still the release of that press
    EXPECT_EQ(ups, 1);
}

} // namespace
} // namespace gameplay_test
