#pragma once

// Convex pieces for breaking things: a convex solid (its faces as polygons) is cut by planes, the first
// through the break point, the rest each through the centre of the largest piece so far, radiating from
// the hit with a seeded jitter. The same solid, point and seed always give the same pieces. Cutting
// through a centre keeps about four ninths of the piece on either side, so no piece is a sliver; a pane
// (one side much thinner than the others) is cut across its face only. Pure geometry, any thread.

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
    // This solid, known to be the hull of aPoints, with its faces as Hull(aPoints) gives them: in its order
    // and winding (which decide how a drawn, lit and blended copy looks), without searching for the hull.
    ConvexSolid AsHullOf(const std::vector<Vector3>& aPoints) const;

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

// Up to aCount pieces (fewer only when cuts keep failing on a degenerate solid), the one at the break
// point first; at least one while the solid is not empty. A break point outside the solid is pulled
// inside.
std::vector<ConvexPiece> SplitConvex(const ConvexSolid& aSolid, const Vector3& aBreakPoint, int aCount,
                                     std::uint32_t aSeed);

} // namespace platform
