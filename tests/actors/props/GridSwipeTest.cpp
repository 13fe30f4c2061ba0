// The grid-swipe prototype: a swiped cube slides until the edge or a cube stops it, runs of three vanish
// three at a time, and a press on something outside the field selects nothing.
#include "../support/ActorsFixture.h"

#include "actors/props/CharacterMovement.h"

#include <platform/render/Camera.h>

using namespace actors_test;

namespace
{

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

class GridSwipe : public ActorsFixture
{
protected:
    // A 5 x 5 field seen from above, emptied after its random set-up.
    CharacterMovement* MakeGrid()
    {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({2.0f, 12.0f, 2.0f});
        camera->transform().SetRotation(Quaternion(glm::radians(Vector3(90.0f, 0.0f, 0.0f))));
        _camera = camera->AddComponent<Camera>();
        auto* grid = GameObject::Create("Grid")->AddComponent<CharacterMovement>();
        grid->fieldSize = 5;
        grid->cubePrefab = _library->LoadTemplate("templates/sandbox/GridCube", _engine.get());
        _engine->RunFrame(kFrame);
        grid->Clear();
        _engine->RunFrame(kFrame);
        return grid;
    }

    Vector3 ScreenOf(const Vector3& aWorld) const { return _camera->WorldToScreenPoint(aWorld); }

    // Presses on the cell's cube and swipes by the screen offset.
    void Swipe(CharacterMovement& aGrid, int aX, int aY, const Vector2& aBy)
    {
        const Vector3 at = ScreenOf({float(aX), 0.0f, float(aY)});
        aGrid.Press(at);
        aGrid.Release(at + Vector3(aBy, 0.0f));
    }

    Camera* _camera = nullptr;
};

TEST_F(GridSwipe, ASwipedCubeSlidesUntilTheEdgeOrACubeStopsIt)
{
    CharacterMovement* grid = MakeGrid();
    GameObject* runner = grid->PlaceCube(1, 0, kRed);
    GameObject* blocked = grid->PlaceCube(2, 3, kBlue);
    GameObject* wall = grid->PlaceCube(2, 4, kRed);
    _engine->RunFrame(kFrame);

    Swipe(*grid, 1, 0, {80.0f, 10.0f});
    EXPECT_EQ(grid->LastSwipe(), SwipeDirection::Right);
    Run(0.5f);
    EXPECT_EQ(grid->Cube(4, 0), runner) << "slides to the last column";
    EXPECT_EQ(grid->Cube(1, 0), nullptr);
    EXPECT_NEAR(runner->transform().position().x, 4.0f, 1e-4f);
    EXPECT_EQ(grid->SelectedCell(), Vector2(4.0f, 0.0f));

    // Up into its neighbour: nothing moves. The screen's up is the field's +y from this camera.
    const Vector3 up = ScreenOf({2.0f, 0.0f, 4.0f}) - ScreenOf({2.0f, 0.0f, 3.0f});
    Swipe(*grid, 2, 3, Vector2(up) * 2.0f);
    EXPECT_EQ(grid->LastSwipe(), SwipeDirection::Up);
    Run(0.2f);
    EXPECT_EQ(grid->Cube(2, 3), blocked);
    EXPECT_EQ(grid->Cube(2, 4), wall);

    // The selected cell lost its cube: a swipe moves nothing.
    Object::Destroy(runner);
    grid->Move(SwipeDirection::Left);
    Run(0.2f);
    EXPECT_EQ(grid->Cube(3, 0), nullptr);
}

TEST_F(GridSwipe, ThreeEqualColoursVanishThreeAtATime)
{
    CharacterMovement* grid = MakeGrid();
    for (int x = 0; x < 4; ++x)
        grid->PlaceCube(x, 1, kRed);
    grid->PlaceCube(0, 3, kBlue);
    grid->PlaceCube(1, 3, kRed);
    grid->PlaceCube(2, 3, kBlue);
    // A column of three beside the rows.
    for (int y = 2; y < 5; ++y)
        grid->PlaceCube(4, y, kBlue);

    grid->CheckLines();
    int row = 0;
    for (int x = 0; x < 5; ++x)
        row += grid->Cube(x, 1) != nullptr;
    EXPECT_EQ(row, 1) << "four in a row lose three";
    EXPECT_NE(grid->Cube(3, 1), nullptr) << "the run is taken from its start";
    EXPECT_NE(grid->Cube(0, 3), nullptr) << "mixed colours stay";
    EXPECT_EQ(grid->Cube(4, 2), nullptr);
    EXPECT_EQ(grid->Cube(4, 4), nullptr);

    grid->CheckLines();
    EXPECT_NE(grid->Cube(3, 1), nullptr) << "a lone cube is no line";
}

TEST_F(GridSwipe, APressOnSomethingOutsideTheFieldSelectsNothing)
{
    CharacterMovement* grid = MakeGrid();
    GameObject* cube = grid->PlaceCube(2, 2, kRed);
    _engine->RunFrame(kFrame);
    grid->Press(ScreenOf({2.0f, 0.0f, 2.0f}));
    ASSERT_EQ(grid->SelectedCell(), Vector2(2.0f, 2.0f));

    // Props beside the field: just left of it (truncation would call that column 0) and beyond its end.
    struct Outside
    {
        const char* name;
        Vector3 at;
    } const outside[] = {{"left", {-0.4f, 0.0f, 1.0f}}, {"beyond", {7.0f, 0.0f, 2.0f}}, {"below", {1.0f, 0.0f, -3.0f}}};
    for (const Outside& o : outside)
    {
        SCOPED_TRACE(o.name);
        GameObject* prop = GameObject::Create(o.name);
        prop->transform().SetPosition(o.at);
        prop->transform().SetLocalScale(Vector3(0.5f));
        prop->AddComponent<BoxCollider>();
        _engine->RunFrame(kFrame);
        const Vector3 at = ScreenOf(o.at);
        grid->Press(at);
        EXPECT_EQ(grid->SelectedCell(), Vector2(2.0f, 2.0f));
        Object::Destroy(prop);
        _engine->RunFrame(kFrame);
    }
    // The release still swipes the cube selected before, from where its press began.
    grid->Release(ScreenOf({2.0f, 0.0f, 2.0f}) + Vector3(60.0f, 0.0f, 0.0f));
    Run(0.3f);
    EXPECT_EQ(grid->Cube(4, 2), cube);
}

} // namespace
