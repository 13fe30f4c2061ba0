// CharacterMovement: a small match-three on a square grid of coloured cubes, standing on its own. A swipe
// slides the pressed cube cell by cell until the field's edge or another cube stops it; three equal
// colours in a row or column vanish. Cell (x, y) is at world (x * cellSize, 0, y * cellSize).
//
// A press whose ray hits an object outside the field (the ground, another prop) is ignored like a press
// that hits nothing: the selection only ever names a cell of the field.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <vector>

namespace platform
{
class GameObject;
} // namespace platform

enum class SwipeDirection
{
    Up = 0,
    Down = 1,
    Right = 2,
    Left = 3,
};

class CharacterMovement : public platform::Behaviour
{
public:
    static constexpr float kSlideSeconds = 0.025f;

    // ---- editor fields ----
    int cellSize = 1;
    int fieldSize = 20;
    platform::TemplateRef cubePrefab;

    // The cube in a cell, or null (also for a cell outside the field).
    platform::GameObject* Cube(int aX, int aY) const;
    // Puts a cube of that colour in an empty cell (the set-up's step, also for tests); null when the cell
    // is outside the field or taken, or there is no template.
    platform::GameObject* PlaceCube(int aX, int aY, const platform::Color& aColor);
    // Empties the field.
    void Clear();
    platform::Vector2 SelectedCell() const { return _selectedCubePosition; }
    SwipeDirection LastSwipe() const { return _swipeDirection; }

    // A press at a screen point: selects the cell of the object its ray hits, when that is in the field.
    void Press(const platform::Vector3& aScreenPoint);
    // The release: the swipe's direction from the press, then the slide.
    void Release(const platform::Vector3& aScreenPoint);
    // One step of the selected cube in the direction (a slide goes on by itself when the step's tween ends).
    void Move(SwipeDirection aDirection);
    // Removes one run of three in each row, then in each column.
    void CheckLines();

    void Start() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool Inside(int aX, int aY) const { return aX >= 0 && aY >= 0 && aX < fieldSize && aY < fieldSize; }
    platform::Ref<platform::GameObject>& Slot(int aX, int aY);
    void Resize();
    void Remove(int aX, int aY);

    std::vector<platform::Ref<platform::GameObject>> _map; // fieldSize x fieldSize, x fastest
    int _mapSize = 0;
    platform::Vector2 _selectedCubePosition{0.0f};
    platform::Vector2 _mouseDownPos{0.0f};
    SwipeDirection _swipeDirection = SwipeDirection::Up;
};
