/*
 * Runs a square grid of coloured cubes that the player slides with swipes. Start fills it at
 * random; Press picks a cell by raycast, Release turns the swipe into a direction, and Move slides
 * the cube cell by cell until it is blocked. Update also calls CheckLines, which removes three of
 * a colour in a line. These methods share _map, one slot per cell, which changes when a step
 * starts and so runs ahead of the picture. Grid y is world z.
 */
#include "actors/props/CharacterMovement.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/input/Input.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Physics.h>
#include <platform/render/Camera.h>
#include <platform/render/MeshRenderer.h>
#include <platform/tween/TweenShortcuts.h>

#include <cmath>

using namespace platform;

namespace
{

const Color kColors[] = {
    {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f},
    {0.0f, 1.0f, 0.0f, 1.0f},
};

bool SameColor(const Color& aA, const Color& aB)
{
    // Compares squared distance: 1e-10 is the square of 1e-5, so colours closer than that count as
    // equal.
    const Vector4 d(aA.r - aB.r, aA.g - aB.g, aA.b - aB.b, aA.a - aB.a);
    return glm::dot(d, d) < 1e-10f;
}

Color CubeColor(GameObject& aCube)
{
    // A cube without a MeshRenderer counts as white, so such cubes match each other in CheckLines.
    const MeshRenderer* renderer = aCube.GetComponent<MeshRenderer>();
    return renderer ? renderer->color : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace

void CharacterMovement::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("cellSize", cellSize);
    aVisitor.Field("fieldSize", fieldSize);
    aVisitor.Field("cubePrefab", cubePrefab);
}

void CharacterMovement::Resize()
{
    // A new size empties the whole map, since a cell's index depends on the size. A negative
    // fieldSize gives an empty map.
    if (_mapSize == fieldSize)
        return;
    _mapSize = std::max(fieldSize, 0);
    _map.assign(static_cast<std::size_t>(_mapSize) * static_cast<std::size_t>(_mapSize), {});
}

Ref<GameObject>& CharacterMovement::Slot(int aX, int aY)
{
    Resize();
    // The range is not checked, so the cell must lie inside the field. With a size of 5, cell (2,
    // 3) is entry 3 * 5 + 2 = 17.
    return _map[static_cast<std::size_t>(aY) * static_cast<std::size_t>(_mapSize) + static_cast<std::size_t>(aX)];
}

GameObject* CharacterMovement::Cube(int aX, int aY) const
{
    // A const lookup cannot call Resize, so a map that does not fit fieldSize is reported as
    // having no cube.
    if (!Inside(aX, aY) || _mapSize != fieldSize)
        return nullptr;
    return _map[static_cast<std::size_t>(aY) * static_cast<std::size_t>(_mapSize) + static_cast<std::size_t>(aX)].Get();
}

GameObject* CharacterMovement::PlaceCube(int aX, int aY, const Color& aColor)
{
    if (!Inside(aX, aY) || Slot(aX, aY) || !cubePrefab)
        return nullptr;
    const Vector3 at(float(aX * cellSize), 0.0f, float(aY * cellSize));
    GameObject* cube = Instantiate(cubePrefab, at, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    if (!cube)
        return nullptr;
    if (MeshRenderer* renderer = cube->GetComponent<MeshRenderer>())
        renderer->color = aColor;
    Slot(aX, aY).Reset(cube);
    return cube;
}

void CharacterMovement::Start()
{
    Resize();
    if (!cubePrefab)
    {
        LogError("actors", Path() + ": the grid has no cubePrefab; the field stays empty");
        return;
    }
    // A size of 0 would put all cubes on one spot.
    if (cellSize <= 0)
    {
        LogError("actors", Path() + ": cellSize must be above 0; the field stays empty");
        return;
    }
    // With values spread evenly from 0 to 1, about one cell in five gets a cube. The bound 4 has
    // to match the number of entries in kColors.
    for (int x = 0; x < fieldSize; ++x)
        for (int y = 0; y < fieldSize; ++y)
            if (Random::value() > 0.8f)
                PlaceCube(x, y, kColors[Random::Range(0, 4)]);
}

void CharacterMovement::Update()
{
    if (Input::GetMouseButtonDown(0))
        Press(Input::mousePosition());
    else if (Input::GetMouseButtonUp(0))
        Release(Input::mousePosition());
    CheckLines();
}

void CharacterMovement::Press(const Vector3& aScreenPoint)
{
    Camera* camera = Camera::main();
    if (!camera || cellSize <= 0)
        return;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(aScreenPoint), hit) || !hit.collider)
        return;
    // The cell comes from the position of the hit object, not from the hit point. With cellSize 2,
    // an object at x 6, z 4 is cell (3, 2).
    const Vector3 at = hit.collider->transform().position();
    const float x = at.x / float(cellSize);
    const float y = at.z / float(cellSize);
    // Truncation alone would take a hit just left of or below the field for its first cell.
    if (!(x >= 0.0f && y >= 0.0f && x < float(fieldSize) && y < float(fieldSize)))
        return;
    _selectedCubePosition = Vector2(std::trunc(x), std::trunc(y));
    _mouseDownPos = Vector2(aScreenPoint.x, aScreenPoint.y);
}

void CharacterMovement::Release(const Vector3& aScreenPoint)
{
    Vector2 swipe = Vector2(aScreenPoint.x, aScreenPoint.y) - _mouseDownPos;
    const float length = glm::length(swipe);
    // A release at the press point has length 0, and dividing by it would give NaN.
    if (length > 0.0f)
        swipe /= length;
    // The longer axis decides, and a tie counts as vertical: a swipe of (30, -10) goes Right.
    if (std::abs(swipe.x) > std::abs(swipe.y))
        _swipeDirection = swipe.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    else
        _swipeDirection = swipe.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    Move(_swipeDirection);
}

void CharacterMovement::Move(SwipeDirection aDirection)
{
    const int x = int(_selectedCubePosition.x);
    const int y = int(_selectedCubePosition.y);
    int tx = x, ty = y;
    switch (aDirection)
    {
    case SwipeDirection::Up: ++ty; break;
    case SwipeDirection::Down: --ty; break;
    case SwipeDirection::Right: ++tx; break;
    case SwipeDirection::Left: --tx; break;
    }
    // Inside comes before Slot, which does not check its range. A slide also ends here, at the
    // field's edge or before a taken cell.
    if (!Inside(x, y) || !Inside(tx, ty) || Slot(tx, ty) || !Slot(x, y))
        return;
    GameObject* cube = Slot(x, y).Get();
    // The map changes before the tween starts, so the target cell is taken at once and no other
    // cube can enter it.
    Slot(x, y).Reset(nullptr);
    Slot(tx, ty).Reset(cube);
    // The selection travels with the cube, because the next step starts from it.
    _selectedCubePosition = Vector2(float(tx), float(ty));
    const Vector3 target(float(tx * cellSize), 0.0f, float(ty * cellSize));
    Ref<CharacterMovement> self(this);
    DoMove(cube->transform(), target, kSlideSeconds)
        .SetEase(Ease::Linear)
        .OnComplete(
            [self]()
            {
                // Each finished step asks for another in the current direction, until Move finds
                // the way blocked.
                if (CharacterMovement* grid = self.Get())
                    grid->Move(grid->_swipeDirection);
            });
}

void CharacterMovement::Remove(int aX, int aY)
{
    // An empty cell is accepted; Clear relies on this when it goes over the whole field.
    if (GameObject* cube = Slot(aX, aY).Get())
        Object::Destroy(cube);
    Slot(aX, aY).Reset(nullptr);
}

void CharacterMovement::Clear()
{
    for (int x = 0; x < fieldSize; ++x)
        for (int y = 0; y < fieldSize; ++y)
            Remove(x, y);
}

void CharacterMovement::CheckLines()
{
    Resize();
    // Each pass: walk the line, counting a run of one colour; an empty cell ends a run.
    auto scan = [this](bool aRows)
    {
        for (int line = 0; line < fieldSize; ++line)
        {
            int count = 0;
            Color last(0.0f, 0.0f, 0.0f, 0.0f);
            for (int i = 0; i < fieldSize; ++i)
            {
                const int x = aRows ? i : line;
                const int y = aRows ? line : i;
                GameObject* cube = Slot(x, y).Get();
                if (!cube)
                {
                    count = 0;
                    continue;
                }
                const Color color = CubeColor(*cube);
                // Red, red, blue, blue, blue gives the counts 1, 2, 1, 2, 3.
                count = (count > 0 && SameColor(color, last)) ? count + 1 : 1;
                last = color;
                if (count == 3)
                {
                    // The run ends at i, so the cubes at i, i - 1 and i - 2 go.
                    for (int k = 0; k < 3; ++k)
                        Remove(aRows ? i - k : line, aRows ? line : i - k);
                    // One removal per line and pass: in a run of four the fourth cube stays, and
                    // anything further along waits for the next call.
                    break;
                }
            }
        }
    };
    // Rows go first and empty their slots at once, so a cube removed in a row no longer counts in
    // its column.
    scan(true);
    scan(false);
}
