#include "platform/sdk/ConvexSplit.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <random>

namespace platform
{
namespace
{

// Uniform in [0, 1) from the raw engine output, so the numbers do not depend on the standard library.
float Unit(std::mt19937& aRandom)
{
    return static_cast<float>(aRandom() >> 8) * (1.0f / 16777216.0f);
}

float Scale(const std::vector<Vector3>& aPoints)
{
    Vector3 low(0.0f), high(0.0f);
    if (!aPoints.empty())
    {
        low = high = aPoints.front();
    }
    for (const Vector3& p : aPoints)
    {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return std::max(glm::length(high - low), 1e-6f);
}

void AddUnique(std::vector<Vector3>& aPoints, const Vector3& aPoint, float aEps)
{
    for (const Vector3& p : aPoints)
    {
        if (glm::length(p - aPoint) <= aEps)
        {
            return;
        }
    }
    aPoints.push_back(aPoint);
}

struct Plane
{
    Vector3 normal; // outward, unit
    float offset;
};

Plane FacePlane(const std::vector<Vector3>& aFace, const Vector3& aInside)
{
    // Newell's normal: robust for any planar polygon.
    Vector3 n(0.0f);
    Vector3 mid(0.0f);
    for (std::size_t i = 0; i < aFace.size(); ++i)
    {
        const Vector3& a = aFace[i];
        const Vector3& b = aFace[(i + 1) % aFace.size()];
        n += Vector3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        mid += a;
    }
    mid /= static_cast<float>(aFace.size());
    const float length = glm::length(n);
    n = length > 0.0f ? n / length : Vector3(0.0f, 1.0f, 0.0f);
    if (glm::dot(n, aInside - mid) > 0.0f)
    {
        n = -n;
    }
    return {n, glm::dot(n, mid)};
}

} // namespace

namespace
{
ConvexSolid ClipWith(const ConvexSolid& aSolid, const Vector3& aNormal, float aOffset, float eps);
} // namespace

ConvexSolid ConvexSolid::Box(const Vector3& aLow, const Vector3& aHigh)
{
    const Vector3 l = glm::min(aLow, aHigh);
    const Vector3 h = glm::max(aLow, aHigh);
    auto v = [&](int x, int y, int z) { return Vector3(x ? h.x : l.x, y ? h.y : l.y, z ? h.z : l.z); };
    ConvexSolid out;
    out.faces = {
        {v(0, 0, 0), v(0, 1, 0), v(0, 1, 1), v(0, 0, 1)}, {v(1, 0, 0), v(1, 0, 1), v(1, 1, 1), v(1, 1, 0)},
        {v(0, 0, 0), v(0, 0, 1), v(1, 0, 1), v(1, 0, 0)}, {v(0, 1, 0), v(1, 1, 0), v(1, 1, 1), v(0, 1, 1)},
        {v(0, 0, 0), v(1, 0, 0), v(1, 1, 0), v(0, 1, 0)}, {v(0, 0, 1), v(0, 1, 1), v(1, 1, 1), v(1, 0, 1)},
    };
    return out;
}

ConvexSolid ConvexSolid::Hull(const std::vector<Vector3>& aPoints)
{
    std::vector<Vector3> points;
    const float eps = Scale(aPoints) * 1e-5f;
    for (const Vector3& p : aPoints)
    {
        if (points.size() >= 64)
        {
            break;
        }
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
        {
            AddUnique(points, p, eps);
        }
    }
    if (points.size() < 4)
    {
        return {};
    }
    Vector3 low = points.front(), high = points.front();
    for (const Vector3& p : points)
    {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Every plane through three points with all points on one side bounds the hull; the box of the
    // points cut by all of them is the hull.
    ConvexSolid solid = Box(low, high);
    const float size = Scale(points);
    const float planeEps = size * 1e-5f;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        for (std::size_t j = i + 1; j < n; ++j)
        {
            for (std::size_t k = j + 1; k < n; ++k)
            {
                Vector3 normal = glm::cross(points[j] - points[i], points[k] - points[i]);
                const float length = glm::length(normal);
                // Thin triangles give tilted planes; every face also has a well-shaped one.
                const float shortest = std::min({glm::length(points[j] - points[i]), glm::length(points[k] - points[i]),
                                                 glm::length(points[k] - points[j])});
                if (length <= size * size * 1e-4f || shortest <= size * 1e-2f)
                {
                    continue;
                }
                normal /= length;
                const float offset = glm::dot(normal, points[i]);
                int above = 0, below = 0;
                for (const Vector3& p : points)
                {
                    const float d = glm::dot(normal, p) - offset;
                    above += d > planeEps;
                    below += d < -planeEps;
                }
                if (above != 0 && below != 0)
                {
                    continue;
                }
                if (above != 0)
                {
                    normal = -normal;
                }
                const float keep = glm::dot(normal, points[i]);
                // A plane met before (or one the solid already lies inside) would only add slivers.
                bool crosses = false;
                for (const auto& face : solid.faces)
                {
                    for (const Vector3& v : face)
                    {
                        crosses = crosses || glm::dot(normal, v) > keep + planeEps * 10.0f;
                    }
                }
                if (crosses)
                {
                    solid = ClipWith(solid, normal, keep, planeEps * 0.1f);
                }
            }
        }
    }
    return solid.Volume() > 0.0f ? solid : ConvexSolid{};
}

std::vector<Vector3> ConvexSolid::Vertices() const
{
    std::vector<Vector3> all;
    for (const auto& face : faces)
    {
        all.insert(all.end(), face.begin(), face.end());
    }
    const float eps = Scale(all) * 1e-5f;
    std::vector<Vector3> out;
    for (const Vector3& p : all)
    {
        AddUnique(out, p, eps);
    }
    return out;
}

namespace
{

Vector3 VertexMean(const ConvexSolid& aSolid)
{
    Vector3 sum(0.0f);
    int count = 0;
    for (const auto& face : aSolid.faces)
    {
        for (const Vector3& p : face)
        {
            sum += p;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : sum;
}

} // namespace

float ConvexSolid::Volume() const
{
    if (empty())
    {
        return 0.0f;
    }
    const Vector3 c = VertexMean(*this);
    double volume = 0.0;
    for (const auto& face : faces)
    {
        for (std::size_t i = 1; i + 1 < face.size(); ++i)
        {
            volume += std::abs(glm::dot(face[0] - c, glm::cross(face[i] - c, face[i + 1] - c))) / 6.0;
        }
    }
    return static_cast<float>(volume);
}

Vector3 ConvexSolid::Centroid() const
{
    const Vector3 c = VertexMean(*this);
    double volume = 0.0;
    glm::dvec3 sum(0.0);
    for (const auto& face : faces)
    {
        for (std::size_t i = 1; i + 1 < face.size(); ++i)
        {
            const double v = std::abs(glm::dot(face[0] - c, glm::cross(face[i] - c, face[i + 1] - c))) / 6.0;
            volume += v;
            sum += glm::dvec3((c + face[0] + face[i] + face[i + 1]) * 0.25f) * v;
        }
    }
    return volume > 0.0 ? Vector3(sum / volume) : c;
}

bool ConvexSolid::Contains(const Vector3& aPoint, float aMargin) const
{
    if (empty())
    {
        return false;
    }
    const Vector3 inside = VertexMean(*this);
    for (const auto& face : faces)
    {
        const Plane plane = FacePlane(face, inside);
        if (glm::dot(plane.normal, aPoint) > plane.offset - aMargin)
        {
            return false;
        }
    }
    return true;
}

namespace
{

ConvexSolid ClipWith(const ConvexSolid& aSolid, const Vector3& aNormal, float aOffset, float eps);

} // namespace

ConvexSolid ConvexSolid::Clip(const Vector3& aNormal, float aOffset) const
{
    std::vector<Vector3> all;
    for (const auto& face : faces)
    {
        all.insert(all.end(), face.begin(), face.end());
    }
    return ClipWith(*this, aNormal, aOffset, Scale(all) * 1e-6f);
}

namespace
{

ConvexSolid ClipWith(const ConvexSolid& aSolid, const Vector3& aNormal, float aOffset, float eps)
{
    const auto& faces = aSolid.faces;
    ConvexSolid out;
    std::vector<Vector3> cap;
    for (const auto& face : faces)
    {
        std::vector<Vector3> kept;
        for (std::size_t i = 0; i < face.size(); ++i)
        {
            const Vector3& a = face[i];
            const Vector3& b = face[(i + 1) % face.size()];
            const float da = glm::dot(aNormal, a) - aOffset;
            const float db = glm::dot(aNormal, b) - aOffset;
            if (da <= eps)
            {
                kept.push_back(a);
                if (da >= -eps)
                {
                    AddUnique(cap, a, eps * 10.0f);
                }
            }
            if ((da < -eps && db > eps) || (da > eps && db < -eps))
            {
                const Vector3 p = a + (b - a) * (da / (da - db));
                kept.push_back(p);
                AddUnique(cap, p, eps * 10.0f);
            }
        }
        std::vector<Vector3> clean;
        for (const Vector3& p : kept)
        {
            if (clean.empty() || glm::length(clean.back() - p) > eps * 10.0f)
            {
                clean.push_back(p);
            }
        }
        while (clean.size() > 1 && glm::length(clean.back() - clean.front()) <= eps * 10.0f)
        {
            clean.pop_back();
        }
        if (clean.size() >= 3)
        {
            out.faces.push_back(std::move(clean));
        }
    }
    if (cap.size() >= 3)
    {
        // Order the cut face around its middle in the cutting plane.
        Vector3 mid(0.0f);
        for (const Vector3& p : cap)
        {
            mid += p;
        }
        mid /= static_cast<float>(cap.size());
        const Vector3 helper = std::abs(aNormal.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 u = glm::normalize(glm::cross(aNormal, helper));
        const Vector3 w = glm::cross(aNormal, u);
        std::sort(cap.begin(), cap.end(),
                  [&](const Vector3& a, const Vector3& b)
                  {
                      return std::atan2(glm::dot(a - mid, w), glm::dot(a - mid, u)) <
                             std::atan2(glm::dot(b - mid, w), glm::dot(b - mid, u));
                  });
        // A cap that lies on an existing face (a cut along a face) adds nothing.
        bool duplicate = false;
        for (const auto& face : out.faces)
        {
            bool onPlane = true;
            for (const Vector3& p : face)
            {
                onPlane = onPlane && std::abs(glm::dot(aNormal, p) - aOffset) <= eps;
            }
            duplicate = duplicate || onPlane;
        }
        if (!duplicate)
        {
            out.faces.push_back(std::move(cap));
        }
    }
    if (out.faces.size() < 4)
    {
        return {};
    }
    return out;
}

} // namespace

std::vector<ConvexPiece> SplitConvex(const ConvexSolid& aSolid, const Vector3& aBreakPoint, int aCount,
                                     std::uint32_t aSeed)
{
    std::vector<ConvexPiece> pieces;
    if (aSolid.empty())
    {
        return pieces;
    }
    const std::vector<Vector3> vertices = aSolid.Vertices();
    Vector3 low = vertices.front(), high = vertices.front();
    for (const Vector3& p : vertices)
    {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const Vector3 centre = aSolid.Centroid();
    const int count = std::clamp(aCount, 1, 64);

    // Spacing from the two largest sides: a pane breaks across its face, not through its thickness.
    std::array<float, 3> sides{high.x - low.x, high.y - low.y, high.z - low.z};
    std::sort(sides.begin(), sides.end(), std::greater<>());
    const float spacing = 0.45f * std::sqrt(sides[0] * std::max(sides[1], 1e-6f) / static_cast<float>(count));
    // Seeds keep clear of the surface by a share of the spacing but never more than a quarter of the
    // thinnest side, so a thin pane still has room for them.
    const float margin = std::min(0.25f * spacing, 0.25f * sides[2]);

    std::vector<Plane> planes;
    for (const auto& face : aSolid.faces)
    {
        planes.push_back(FacePlane(face, centre));
    }
    auto inside = [&](const Vector3& aPoint)
    {
        for (const Plane& plane : planes)
        {
            if (glm::dot(plane.normal, aPoint) > plane.offset - margin)
            {
                return false;
            }
        }
        return true;
    };
    const float eps = glm::length(high - low) * 1e-6f;

    std::vector<Vector3> seeds;
    Vector3 first = (std::isfinite(aBreakPoint.x) && std::isfinite(aBreakPoint.y) && std::isfinite(aBreakPoint.z)) ? aBreakPoint : centre;
    first = glm::clamp(first, low, high);
    for (int step = 0; step < 20 && !inside(first); ++step)
    {
        first = centre + (first - centre) * 0.8f;
    }
    seeds.push_back(inside(first) ? first : centre);

    std::mt19937 random(aSeed);
    for (int tries = 0; tries < 60 * count && static_cast<int>(seeds.size()) < count; ++tries)
    {
        const Vector3 p{low.x + Unit(random) * (high.x - low.x), low.y + Unit(random) * (high.y - low.y),
                        low.z + Unit(random) * (high.z - low.z)};
        if (!inside(p))
        {
            continue;
        }
        bool clear = true;
        for (const Vector3& s : seeds)
        {
            clear = clear && glm::length(s - p) >= spacing;
        }
        if (clear)
        {
            seeds.push_back(p);
        }
    }

    for (std::size_t i = 0; i < seeds.size(); ++i)
    {
        // Nearest seeds first: the cell shrinks fast and the far planes then miss it.
        std::vector<std::size_t> order;
        for (std::size_t j = 0; j < seeds.size(); ++j)
        {
            if (j != i)
            {
                order.push_back(j);
            }
        }
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b)
                  { return glm::length(seeds[a] - seeds[i]) < glm::length(seeds[b] - seeds[i]); });
        ConvexSolid cell = aSolid;
        for (std::size_t j : order)
        {
            if (cell.empty())
            {
                break;
            }
            const Vector3 normal = glm::normalize(seeds[j] - seeds[i]);
            const float offset = glm::dot(normal, (seeds[i] + seeds[j]) * 0.5f);
            // Most seeds are not neighbours: their plane misses the cell and cutting would copy it.
            bool crosses = false;
            for (const auto& face : cell.faces)
            {
                for (const Vector3& v : face)
                {
                    crosses = crosses || glm::dot(normal, v) > offset + eps;
                }
            }
            if (crosses)
            {
                cell = ClipWith(cell, normal, offset, eps);
            }
        }
        if (cell.empty())
        {
            continue;
        }
        ConvexPiece piece;
        piece.volume = cell.Volume();
        piece.centroid = cell.Centroid();
        piece.solid = std::move(cell);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

} // namespace platform
