/*
 * Tests whether a point lies in a rectangle or circle given by an object's position and its
 * renderer's world bounds. Contains does the geometry for both area types, and each supplies its
 * measurements through Size; an area that cannot be measured contains nothing. Both are read on
 * each call, so a moved object is tested where it is now.
 */
#include "gameplay/draw/DrawAreas.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/render/Renderer.h>
#include <platform/render/SpriteRenderer.h>

#include <cmath>

using namespace platform;

void DrawAreaShape::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Circle", Circle);
}

bool DrawAreaShape::Contains(const Vector2& aPoint) const
{
    Vector2 size;
    if (!Size(size))
        return false;
    const Vector3 c = transform().position();
    // Only the width counts: with width 4 around (0, 0), the point (1.9, 0) is inside and (2, 0)
    // is not.
    if (Circle)
        return std::hypot(aPoint.x - c.x, aPoint.y - c.y) < size.x * 0.5f;
    return c.x - size.x * 0.5f < aPoint.x && aPoint.x < c.x + size.x * 0.5f && c.y - size.y * 0.5f < aPoint.y &&
           aPoint.y < c.y + size.y * 0.5f;
}

bool AreaDraw::Size(Vector2& aSize) const
{
    const SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    if (!sprite)
        return false;
    const Bounds b = sprite->bounds();
    // Extents are half sizes: (1.5, 1) gives an area 3 wide and 2 high.
    aSize = {b.extents.x * 2.0f, b.extents.y * 2.0f};
    return true;
}

bool AreaNonDraw::Size(Vector2& aSize) const
{
    const Renderer* renderer = GetComponent<Renderer>();
    if (!renderer)
        return false;
    const Bounds b = renderer->bounds();
    aSize = {b.extents.x * 2.0f, b.extents.y * 2.0f};
    return true;
}
