// Locations of a drawing level: numbering, advancing on the change mover's end, the end of the row, the
// lines parented under the current location and cleared by the location actions, and locations that
// remove themselves while the sequencer still lists them.
#include "../support/LevelFixture.h"

#include "actors/movers/CameraMover.h"
#include "gameplay/draw/DrawParentController.h"
#include "gameplay/locations/Location.h"
#include "gameplay/locations/LocationActionController.h"
#include "gameplay/locations/LocationController.h"

#include <platform/tween/TweenModule.h>

#include <vector>

namespace gameplay_test
{
namespace
{

class Prop : public ActiveObject
{
};

class LocationsTest : public LevelFixture
{
protected:
    GameObject* row = nullptr;
    LocationController* sequencer = nullptr;
    std::vector<Location*> locations;
    std::vector<CameraMover*> movers;
    std::vector<LocationActionController*> actions;
    std::vector<Prop*> props;
    int ready = 0;

    void SetUp() override
    {
        LevelFixture::SetUp();
        AddTweenModule(engine());
    }

    // aCount locations; with aMovers false, the last one has no change mover of its own.
    void Build(int aCount, bool aLastHasMover = true)
    {
        row = GameObject::Create("Locations", &stage->transform());
        GameObject* seq = GameObject::Create("Sequencer", &row->transform());
        sequencer = GameObject::Create("LocationController", &seq->transform())->AddComponent<LocationController>();
        for (int i = 0; i < aCount; ++i)
        {
            GameObject::Create("Art", &row->transform()); // not a location: uses no index
            GameObject* root = GameObject::Create("Location " + std::to_string(i + 1), &row->transform());
            root->transform().SetPosition({0, 16.0f * i, 0});
            locations.push_back(root->AddComponent<Location>());
            actions.push_back(root->AddComponent<LocationActionController>());
            props.push_back(GameObject::Create("Prop", &root->transform())->AddComponent<Prop>());
            if (i + 1 < aCount || aLastHasMover)
            {
                GameObject* exit = GameObject::Create("Exit", &root->transform());
                CameraMover* mover = exit->AddComponent<CameraMover>();
                mover->YCamPosition = 16.0f * (i + 1);
                mover->Duration = 0.2f;
                movers.push_back(mover);
            }
        }
        sequencer->EventNewLocationReady.Subscribe([this](Location*) { ++ready; });
    }

    void Move(int aLocation)
    {
        movers[aLocation]->Activate();
        Seconds(0.4f);
    }
};

TEST_F(LocationsTest, LocationsAreNumberedInSiblingOrderAndTheRowAdvancesOnEachChangeMoversEnd)
{
    Build(3);
    BuildStage();
    sequencer->Activate();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(locations[i]->LocationIndex, i);
    EXPECT_EQ(sequencer->CurLocation(), locations[0]);
    EXPECT_EQ(ready, 1);
    Frame();
    Move(0);
    EXPECT_EQ(sequencer->CurLocation(), locations[1]);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 16.0f);
    Move(1);
    EXPECT_EQ(sequencer->CurLocation(), locations[2]);
    EXPECT_EQ(ready, 3);
}

TEST_F(LocationsTest, TheRowEndsAtItsLastLocationAndWatchesOneMoverAtATime)
{
    struct Case
    {
        bool lastHasMover;
    };
    for (const Case c : {Case{true}, Case{false}})
    {
        SCOPED_TRACE(c.lastHasMover);
        TearDown();
        locations.clear();
        movers.clear();
        actions.clear();
        props.clear();
        ready = 0;
        SetUp();
        Build(2, c.lastHasMover);
        BuildStage();
        sequencer->Activate();
        Frame();
        const size_t listeners = movers[0]->EventMove.Count();
        Move(0);
        EXPECT_EQ(sequencer->CurLocation(), locations[1]);
        EXPECT_EQ(movers[0]->EventMove.Count(), listeners - 1) << "the first mover is no longer watched";
        EXPECT_EQ(sequencer->WatchedMover(), c.lastHasMover ? movers[1] : nullptr);
        // The last location's mover, or the first one moving again: the row stays on its last location.
        Move(c.lastHasMover ? 1 : 0);
        Move(c.lastHasMover ? 1 : 0);
        EXPECT_EQ(sequencer->IndCurLocation, 1);
        EXPECT_EQ(sequencer->CurLocation(), locations[1]);
        EXPECT_EQ(ready, 2);
    }
}

TEST_F(LocationsTest, LinesGoUnderTheCurrentLocationAndTheActionsClearThem)
{
    Build(3);
    DrawController& draw = AddDraw(6);
    DrawParentController& parents = AddUnderStage<DrawParentController>("DrawParents");
    actions[1]->CurLocationDrawClear = true;              // leaving location 2 clears its own lines
    actions[1]->LastLocationDrawClear = false;            // ... and not location 1's
    actions[2]->cameraEventForLast = CameraEventId::StartMove; // leaving location 3 switches location 2 off
    BuildStage();
    sequencer->Activate();
    draw.Activate();
    parents.Activate(); // after the sequencer: location 1 still gets its container
    Frame();
    ASSERT_EQ(parents.DrawParentCount(), 1u);
    EXPECT_EQ(parents.DrawParentAt(0)->parent(), &locations[0]->transform());

    Stroke({-2, 3}, {0, 3}, 4);
    EXPECT_EQ(parents.DrawParentAt(0)->childCount(), 1);
    Move(0);
    Transform* second = &locations[1]->transform();
    EXPECT_EQ(draw.DrawParent.Get()->parent(), second) << "a new container under location 2";
    Stroke({-2, 19}, {0, 19}, 4);
    Stroke({1, 19}, {3, 19}, 4);
    auto linesUnder = [&](Transform* aRoot) {
        int n = 0;
        for (size_t i = 0; i < parents.DrawParentCount(); ++i)
            if (parents.DrawParentAt(i)->parent() == aRoot)
                n += parents.DrawParentAt(i)->childCount();
        return n;
    };
    EXPECT_EQ(linesUnder(second), 2);
    Move(1);
    EXPECT_EQ(linesUnder(second), 0) << "cleared at the end of the move away";
    // Location 1 was switched off at that move's start (the default), so its component is gone: go by root.
    EXPECT_EQ(sequencer->GetLocationByIndex(0), nullptr);
    EXPECT_EQ(linesUnder(sequencer->GetLocationRootByIndex(0)), 1) << "location 1's line stays without LastLocationDrawClear";

    props[1]->Activate();
    Ref<Location> secondLocation(locations[1]);
    movers[2]->Activate();
    Seconds(0.05f);
    EXPECT_FALSE(props[1]->IsActive()) << "switched off when the camera leaves location 3";
    Frame();
    EXPECT_FALSE(secondLocation) << "the Location removed itself";
    EXPECT_EQ(sequencer->GetLocationByIndex(1), nullptr);
    EXPECT_EQ(sequencer->GetLocationRootByIndex(1), second) << "its root is still known";
}

TEST_F(LocationsTest, ALocationThatRemovedItselfIsSkippedNotWalked)
{
    Build(3);
    DrawController& draw = AddDraw(6);
    DrawParentController& parents = AddUnderStage<DrawParentController>("DrawParents");
    actions[0]->DeactivateCurrentAll = true; // location 1 removes itself at the end of its move
    actions[1]->cameraEventForLast = CameraEventId::EndMove;
    BuildStage();
    draw.Activate();
    parents.Activate();
    sequencer->Activate();
    Frame();
    props[0]->Activate();
    Stroke({-2, 3}, {0, 3}, 4);
    Move(0);
    EXPECT_FALSE(props[0]->IsActive());
    EXPECT_EQ(sequencer->GetLocationByIndex(0), nullptr);
    EXPECT_EQ(sequencer->CurLocation(), locations[1]);
    // Leaving location 2 reaches back to location 1, whose component is gone: its lines still go.
    Move(1);
    for (size_t i = 0; i < parents.DrawParentCount(); ++i)
    {
        if (parents.DrawParentAt(i)->parent() == sequencer->GetLocationRootByIndex(0))
        {
            EXPECT_EQ(parents.DrawParentAt(i)->childCount(), 0);
        }
    }
    EXPECT_EQ(sequencer->CurLocation(), locations[2]);
}

} // namespace
} // namespace gameplay_test
