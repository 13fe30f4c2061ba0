#pragma once

// Convex pieces for breaking things: a convex solid (its faces as polygons) is cut into Voronoi cells
// around seed points, the first of them the break point, so the cracks gather where the hit was. The
// seeds come from a seed value only, so the same solid, point and seed always give the same pieces.
// Seeds keep a minimum spacing from each other and from the surface, which keeps every piece a solid
// of real size (no slivers). Pure geometry, any thread.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace platform
{

struct ConvexSolid
{
    // Each face a planar convex polygon; winding is free.
    std::vector<std::vector<Vector3>> faces;

    static ConvexSolid Box(const Vector3& aLow, const Vector3& aHigh);
    // The hull of a point cloud (at most 64 points are used); empty for fewer than 4 non-coplanar points.
    static ConvexSolid Hull(const std::vector<Vector3>& aPoints);

    bool empty() const { return faces.size() < 4; }
    std::vector<Vector3> Vertices() const;
    Vector3 Centroid() const; // of the volume
    float Volume() const;
    // Keeps the part with dot(aNormal, x) <= aOffset.
    ConvexSolid Clip(const Vector3& aNormal, float aOffset) const;
    bool Contains(const Vector3& aPoint, float aMargin = 0.0f) const;
};

struct ConvexPiece
{
    ConvexSolid solid;
    Vector3 centroid{0.0f};
    float volume = 0.0f;
};

// Up to aCount pieces (fewer when the solid is too small to space the seeds); at least one while the
// solid is not empty. A break point outside the solid is pulled inside.
std::vector<ConvexPiece> SplitConvex(const ConvexSolid& aSolid, const Vector3& aBreakPoint, int aCount,
                                     std::uint32_t aSeed);

} // namespace platform
