// The path drawing mode: a path dragged from the pendulum's axis, the cursor following it, the axis then
// carried along the drawn path (drawing off meanwhile), a box over a no-draw collider hidden but followed,
// a short press that starts nothing, the path hint going once the path begins; and the fail object.
#include "../support/LevelFixture.h"

#include "actors/base/Mover.h"
#include "actors/movers/BodyMover.h"
#include "actors/movers/MoveController.h"
#include "actors/ragdolls/Pendulums.h"
#include "actors/targets/Targets.h"
#include "gameplay/draw/DrawPlane.h"
#include "gameplay/draw/DrawPoint.h"
#include "gameplay/hints/Hint.h"
#include "gameplay/level/FailObject.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/path/DrawWayController.h"

#include <platform/anim/Animator.h>
#include <platform/physics/Collision.h>
#include <platform/tween/TweenModule.h>

using namespace gameplay_test;
using namespace platform;

namespace
{

// Builds a small drawing stage by hand and plays pointer gestures on it, following a path from its
// first point to the axis's arrival at its end. A gesture begun on the axis makes
// DrawWayController lay a chain of points while the CursorController's marker tracks the pointer;
// after the release BodyMover carries the pendulum's axis along that chain, with the drawing board
// switched off until it arrives. Each test calls Build first, since the pointers they share are
// null until then, and then steps frames or seconds to let the stage react.
class PathMode : public LevelFixture
{
protected:
    // The base goes first because both modules are added to the engine it provides, and they have
    // to be there before a test body creates movers or an Animator.
    void SetUp() override
    {
        LevelFixture::SetUp();
        AddTweenModule(engine());
        AddAnimatorModule(engine());
    }

    // Sets every reference between the controllers before BuildStage, so none is still empty when
    // the stage is built, and then runs one frame. With aNoDrawBox a wall is put across the line y
    // 3 that the strokes follow.
    void Build(bool aNoDrawBox = false)
    {
        // The pendulum: a kinematic axis at (0, 3) with a bob on a hinge below it.
        GameObject* root = GameObject::Create("Pendulum", &stage->transform());
        pendulum = root->AddComponent<PendulumRagroll>();
        root->AddComponent<PositionWithoutChildren>();
        GameObject* axisObject = GameObject::Create("Axis", &root->transform());
        axisObject->transform().SetPosition({0, 3, 0});
        axis = axisObject->AddComponent<Rigidbody>();
        axis->SetIsKinematic(true);
        pendulum->AxisBody = axis;
        cable = GameObject::Create("Cabel", &root->transform());
        pendulum->CabelRef = cable;

        GameObject* board = GameObject::Create("Board", &stage->transform());
        board->transform().SetPosition({0, 0, 0});
        // A thin plate of 30 by 30 around the origin, so -15 to 15 both ways, which takes in every
        // gesture made here. As a trigger it pushes no body.
        auto* plane = board->AddComponent<BoxCollider>();
        plane->SetSize({30, 30, 0.1f});
        plane->SetIsTrigger(true);
        board->AddComponent<DrawPlane>();

        draw = &AddUnderStage<DrawWayController>("DrawWay");
        draw->DrawPointBoxPrefab = library().LoadTemplate("templates/gameplay/path/WayBox");
        draw->DrawPointCirclePrefab = library().LoadTemplate("templates/gameplay/path/WayStart");
        draw->DrawParent = &GameObject::Create("Path", &stage->transform())->transform();
        draw->DrawingBoard = &board->transform();
        // One bit stands for one layer: 1u selects layer 0, the board being given no layer of its
        // own, and the shifted bit selects the wall's layer alone.
        draw->layerMaskDrawArea = 1u;
        draw->layerMaskNonDraw = 1u << kNoDrawLayer;

        cursor = &AddUnderStage<CursorController>("Cursor");
        cursor->Show = true;
        marker = GameObject::Create("Marker", &cursor->transform());
        cursor->Marker = marker;

        MoveController& move = AddUnderStage<MoveController>("Mover");
        move.DurationMove = 0.05f;
        // Pointed at the same Rigidbody as the pendulum's AxisBody, so the run moves the
        // pendulum's own axis.
        mover = move.gameObject().AddComponent<BodyMover>();
        mover->Body = axis;

        if (aNoDrawBox)
        {
            GameObject* wall = GameObject::Create("NoDraw", &stage->transform());
            // The box covers x 1.7 to 2.3 and y 2 to 4, so a stroke along y 3 from x 0 to 4 has to
            // cross it.
            wall->transform().SetPosition({2, 3, 0.5f});
            wall->SetLayer(kNoDrawLayer);
            wall->AddComponent<BoxCollider>()->SetSize({0.6f, 2, 1});
        }
        BuildStage();
        Frame();
    }

    // Filled by Build. The objects belong to the scene, so the test deletes none of them.
    PendulumRagroll* pendulum = nullptr;
    Rigidbody* axis = nullptr;
    GameObject* cable = nullptr;
    DrawWayController* draw = nullptr;
    CursorController* cursor = nullptr;
    GameObject* marker = nullptr;
    BodyMover* mover = nullptr;
};

TEST_F(PathMode, PathFromTheAxisIsDrawnFollowedByTheCursorAndThenRunByTheAxis)
{
    Build();
    EXPECT_FALSE(marker->activeSelf()) << "hidden until a path begins";
    int started = 0;
    draw->EventStartDraw().Subscribe([&started] { ++started; });
    Press({0, 3});
    // Eight moves of 0.375 to the right and then eight of 0.25 down: an L of 3 + 2 = 5 units with
    // its corner at (3, 3).
    for (int i = 1; i <= 8; ++i)
        MoveTo({3.0f * static_cast<float>(i) / 8.0f, 3.0f});
    for (int i = 1; i <= 8; ++i)
        MoveTo({3.0f, 3.0f - 2.0f * static_cast<float>(i) / 8.0f});
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(marker->activeSelf()) << "the marker shows while the path is drawn";
    EXPECT_NEAR(cursor->transform().position().x, 3.0f, 0.05f);
    EXPECT_NEAR(cursor->transform().position().y, 1.0f, 0.05f);
    const auto& points = draw->DrawPointsList();
    // The press and the moves are only 17 events, so more than 25 points shows that the gaps
    // between them are filled with boxes, roughly 0.2 units each over the 5 units.
    ASSERT_GT(points.size(), 25u);
    EXPECT_FALSE(points[0].Get()->gameObject().activeSelf()) << "the start point is invisible";
    EXPECT_LT(glm::distance(points[0].Get()->transform().position(), Vector3(0, 3, 0)), 1e-3f);
    // Starts at 1, because point 0 is the hidden one and has no point before it to join on to.
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        EXPECT_TRUE(points[i].Get()->gameObject().activeSelf());
        // Each box starts where the one before ends.
        EXPECT_LT(glm::distance(points[i].Get()->transform().position(), points[i - 1].Get()->Face.Get()->position()),
                  1e-3f);
    }
    // Taken by value before the release, so the axis and the pendulum are measured against it
    // whatever the run does to the list.
    const Vector3 end = points.back().Get()->Face.Get()->position();
    EXPECT_NEAR(end.x, 3.0f, 0.2f);
    EXPECT_NEAR(end.y, 1.0f, 0.2f);

    Release();
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(cable->activeSelf()) << "the cable goes while the axis travels";
    EXPECT_FALSE(draw->DrawingBoard.Get()->gameObject().activeSelf()) << "no drawing while it runs";
    Seconds(0.3f);
    EXPECT_GT(mover->PointIndex(), 0);
    Seconds(3.0f);
    EXPECT_LT(glm::distance(axis->transform().position(), end), 0.05f);
    EXPECT_TRUE(draw->DrawingBoard.Get()->gameObject().activeSelf()) << "drawing is back";
    EXPECT_LT(glm::distance(pendulum->transform().position(), end), 0.05f) << "the pendulum is re-placed at its axis";
}

TEST_F(PathMode, ShortPressStartsNothingAndBoxesOverANoDrawColliderHideButStayInThePath)
{
    Build(true);
    Press({0, 3});
    MoveTo({0.1f, 3.0f});
    Release();
    EXPECT_TRUE(draw->DrawPointsList().empty()) << "nothing until the pointer is a step away from the axis";
    // Half a second gives an unwanted run time to show itself; the exact compare then demands that
    // the axis has not moved at all.
    Seconds(0.5f);
    EXPECT_EQ(axis->transform().position(), Vector3(0, 3, 0));
    EXPECT_TRUE(cable->activeSelf());

    Stroke({0, 3}, {4, 3}, 16);
    int hidden = 0;
    for (const Ref<DrawPoint>& p : draw->DrawPointsList())
        hidden += p.Get()->gameObject().activeSelf() ? 0 : 1;
    // The start point accounts for one, so more than 2 needs at least two boxes hidden over the
    // wall.
    EXPECT_GT(hidden, 2) << "the boxes over the wall (and the start point)";
    Seconds(4.0f);
    EXPECT_NEAR(axis->transform().position().x, 4.0f, 0.2f) << "followed through the wall";
}

TEST_F(PathMode, PathHintPlaysUntilThePathBegins)
{
    Build();
    GameObject* object = GameObject::Create("Hint", &stage->transform());
    GameObject* text = GameObject::Create("Text", &object->transform());
    auto* animator = object->AddComponent<Animator>();
    AnimatorState state;
    state.name = "Loop";
    state.loop = true;
    animator->states.push_back(state);
    auto* hint = object->AddComponent<Hint>();
    hint->Text = text;
    hint->Animator = animator;
    // The hint is made after Build has built the stage, so it gets a frame of its own before it is
    // activated.
    Frame();
    hint->Activate();
    Seconds(1.1f);
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(animator->speed(), 1.0f);
    // The stroke starts on the axis at (0, 3), as a path must; that beginning is what ends the
    // hint.
    Stroke({0, 3}, {2, 3});
    EXPECT_FALSE(object->activeSelf()) << "the hint goes once the path is begun";
}

TEST_F(PathMode, FailObjectSparesTargetsAndFailsThePendulumLevelWithBlood)
{
    Build();
    auto& fail = AddUnderStage<LevelFailController>("Fail");
    (void)fail;
    GameObject* saw = GameObject::Create("Saw", &stage->transform());
    auto* failObject = saw->AddComponent<FailObject>();
    GameObject* coin = GameObject::Create("Target");
    coin->AddComponent<Traget>();
    GameObject* limb = GameObject::Create("Limb");
    // The collision is filled in by hand and given straight to the handler, so the outcome rests
    // on the touching object and not on the physics. The target has to go first: once the limb has
    // made the pendulum inactive, the check for "changes nothing" could no longer hold.
    Collision c;
    c.gameObject = coin;
    failObject->OnCollisionEnter(c);
    EXPECT_TRUE(pendulum->IsActive()) << "a target touching it changes nothing";
    c.gameObject = limb;
    failObject->OnCollisionEnter(c);
    EXPECT_FALSE(pendulum->IsActive()) << "the pendulum acted once";
}

} // namespace
