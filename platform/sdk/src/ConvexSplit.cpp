#include "platform/sdk/ConvexSplit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <cstdint>

namespace platform
{
namespace
{

// A small seeded generator (splitmix64): a break needs a dozen numbers, and a large engine's seeding
// would cost more than the cuts. Its own, so the numbers do not depend on the standard library.
struct SplitRandom
{
    std::uint64_t state;
    std::uint32_t operator()()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
};

// Uniform in [0, 1).
float Unit(SplitRandom& aRandom)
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

namespace
{
// The points a hull is built from: finite, without near-repeats, at most 64.
std::vector<Vector3> HullPoints(const std::vector<Vector3>& aPoints)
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
    return points;
}
} // namespace

ConvexSolid ConvexSolid::Hull(const std::vector<Vector3>& aPoints)
{
    const std::vector<Vector3> points = HullPoints(aPoints);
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
                // Most planes have points on both sides: stop at the first point that shows it.
                int above = 0, below = 0;
                for (std::size_t m = 0; m < n && (above == 0 || below == 0); ++m)
                {
                    const float d = glm::dot(normal, points[m]) - offset;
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
                for (std::size_t f = 0; f < solid.faces.size() && !crosses; ++f)
                {
                    for (const Vector3& v : solid.faces[f])
                    {
                        if (glm::dot(normal, v) > keep + planeEps * 10.0f)
                        {
                            crosses = true;
                            break;
                        }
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

ConvexSolid ConvexSolid::AsHullOf(const std::vector<Vector3>& aPoints) const
{
    const std::vector<Vector3> points = HullPoints(aPoints);
    if (empty() || points.size() < 4)
    {
        return {};
    }
    Vector3 low = points.front(), high = points.front(), mean(0.0f);
    for (const Vector3& p : points)
    {
        low = glm::min(low, p);
        high = glm::max(high, p);
        mean += p;
    }
    mean /= static_cast<float>(points.size());
    const float size = Scale(points);
    const float onPlane = size * 1e-4f;

    // Hull starts from the points' box, whose faces are wound towards the inside, and keeps the box's faces
    // that the hull has, in the box's order. Every other face is the cap of a cut, wound outwards, made at
    // the first well-shaped triple of points (in the points' order) that spans its plane.
    struct Placed
    {
        std::size_t box;                       // 0 to 5: the box face it lies on; 6: a cap
        std::array<std::size_t, 3> triple{};   // a cap's first triple
        std::vector<Vector3> face;
    };
    std::vector<Placed> placed;
    placed.reserve(faces.size());
    for (const auto& face : faces)
    {
        Vector3 normal(0.0f), middle(0.0f);
        for (std::size_t i = 0; i < face.size(); ++i)
        {
            normal += glm::cross(face[i], face[(i + 1) % face.size()]);
            middle += face[i];
        }
        middle /= static_cast<float>(face.size());
        const float length = glm::length(normal);
        if (length <= 0.0f)
        {
            continue;
        }
        const Vector3 unit = normal / length;
        const bool outwards = glm::dot(unit, middle - mean) > 0.0f;
        Placed entry;
        entry.box = 6;
        for (std::size_t b = 0; b < 6 && entry.box == 6; ++b)
        {
            const int axis = static_cast<int>(b / 2);
            const float side = b % 2 == 0 ? low[axis] : high[axis];
            bool on = true;
            for (const Vector3& v : face)
            {
                on = on && std::abs(v[axis] - side) <= onPlane;
            }
            entry.box = on ? b : 6;
        }
        if (entry.box == 6)
        {
            const float offset = glm::dot(unit, middle);
            std::vector<std::size_t> spanning;
            for (std::size_t m = 0; m < points.size(); ++m)
            {
                if (std::abs(glm::dot(unit, points[m]) - offset) <= onPlane)
                {
                    spanning.push_back(m);
                }
            }
            // As Hull's search skips them: thin triangles.
            auto wellShaped = [&](std::size_t i, std::size_t j, std::size_t k)
            {
                const float area = glm::length(glm::cross(points[j] - points[i], points[k] - points[i]));
                const float shortest = std::min({glm::length(points[j] - points[i]), glm::length(points[k] - points[i]),
                                                 glm::length(points[k] - points[j])});
                return area > size * size * 1e-4f && shortest > size * 1e-2f;
            };
            entry.triple = {points.size(), points.size(), points.size()};
            bool found = false;
            for (std::size_t a = 0; a < spanning.size() && !found; ++a)
            {
                for (std::size_t b = a + 1; b < spanning.size() && !found; ++b)
                {
                    for (std::size_t c = b + 1; c < spanning.size() && !found; ++c)
                    {
                        if (wellShaped(spanning[a], spanning[b], spanning[c]))
                        {
                            entry.triple = {spanning[a], spanning[b], spanning[c]};
                            found = true;
                        }
                    }
                }
            }
        }
        entry.face = face;
        if (outwards != (entry.box == 6))
        {
            std::reverse(entry.face.begin(), entry.face.end());
        }
        placed.push_back(std::move(entry));
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b)
                     { return a.box != b.box ? a.box < b.box : a.triple < b.triple; });
    ConvexSolid out;
    out.faces.reserve(placed.size());
    for (Placed& entry : placed)
    {
        out.faces.push_back(std::move(entry.face));
    }
    return out;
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

namespace
{

float Length2(const Vector3& aV)
{
    return glm::dot(aV, aV);
}

// Grows with the angle of (x, y) around the origin like atan2, without the trigonometry: enough to order
// a polygon's corners.
float PseudoAngle(float aX, float aY)
{
    const float sum = std::abs(aX) + std::abs(aY);
    if (sum <= 0.0f)
    {
        return 0.0f;
    }
    const float r = aY / sum;
    return aX < 0.0f ? 2.0f - r : (aY < 0.0f ? 4.0f + r : r);
}

// One pass over the faces gives both sides of a cut: the part with dot(n, x) <= offset and the rest,
// sharing the cut face. Either is empty when the plane misses the solid.
//
// With aTake the faces the plane misses are moved out of aSolid rather than copied (the caller replaces
// aSolid by the two sides); when the cut fails they are moved back, so aSolid is whole again.
void Cut(ConvexSolid& aSolid, const Vector3& aNormal, float aOffset, float eps, ConvexSolid& aBelow,
         ConvexSolid& aAbove, bool aTake = false)
{
    struct Moved
    {
        std::size_t from;
        bool above;
        std::size_t to;
    };
    std::vector<Moved> moved;
    if (aTake)
    {
        moved.reserve(aSolid.faces.size());
    }
    aBelow.faces.clear();
    aAbove.faces.clear();
    aBelow.faces.reserve(aSolid.faces.size() + 1);
    aAbove.faces.reserve(aSolid.faces.size() + 1);
    std::vector<Vector3> cap;
    cap.reserve(8);
    const float merge = eps * 10.0f;
    auto addCap = [&](const Vector3& aPoint)
    {
        for (const Vector3& p : cap)
        {
            if (Length2(p - aPoint) <= merge * merge)
            {
                return;
            }
        }
        cap.push_back(aPoint);
    };
    auto close = [&](std::vector<Vector3>& aFace, ConvexSolid& aOut)
    {
        while (aFace.size() > 1 && Length2(aFace.back() - aFace.front()) <= merge * merge)
        {
            aFace.pop_back();
        }
        if (aFace.size() >= 3)
        {
            aOut.faces.push_back(std::move(aFace));
        }
    };
    auto push = [&](std::vector<Vector3>& aFace, const Vector3& aPoint)
    {
        if (aFace.empty() || Length2(aFace.back() - aPoint) > merge * merge)
        {
            aFace.push_back(aPoint);
        }
    };
    for (std::size_t f = 0; f < aSolid.faces.size(); ++f)
    {
        auto& face = aSolid.faces[f];
        const std::size_t n = face.size();
        bool below = false, above = false;
        for (std::size_t i = 0; i < n; ++i)
        {
            const float d = glm::dot(aNormal, face[i]) - aOffset;
            below = below || d < -eps;
            above = above || d > eps;
        }
        if (!above || !below)
        {
            for (std::size_t i = 0; i < n; ++i)
            {
                if (std::abs(glm::dot(aNormal, face[i]) - aOffset) <= eps)
                {
                    addCap(face[i]);
                }
            }
            if (below || above)
            {
                ConvexSolid& side = below ? aBelow : aAbove;
                if (aTake)
                {
                    moved.push_back({f, above, side.faces.size()});
                    side.faces.push_back(std::move(face));
                }
                else
                {
                    side.faces.push_back(face);
                }
            }
            continue;
        }
        std::vector<Vector3> low, high;
        low.reserve(n + 2);
        high.reserve(n + 2);
        for (std::size_t i = 0; i < n; ++i)
        {
            const Vector3& a = face[i];
            const Vector3& b = face[(i + 1) % n];
            const float da = glm::dot(aNormal, a) - aOffset;
            const float db = glm::dot(aNormal, b) - aOffset;
            if (da <= eps)
            {
                push(low, a);
            }
            if (da >= -eps)
            {
                push(high, a);
            }
            if (std::abs(da) <= eps)
            {
                addCap(a);
            }
            if ((da < -eps && db > eps) || (da > eps && db < -eps))
            {
                const Vector3 p = a + (b - a) * (da / (da - db));
                push(low, p);
                push(high, p);
                addCap(p);
            }
        }
        close(low, aBelow);
        close(high, aAbove);
    }
    if (cap.size() >= 3 && aBelow.faces.size() >= 3 && aAbove.faces.size() >= 3)
    {
        // Order the cut face around its middle in the cutting plane; both sides share it.
        Vector3 mid(0.0f);
        for (const Vector3& p : cap)
        {
            mid += p;
        }
        mid /= static_cast<float>(cap.size());
        const Vector3 helper = std::abs(aNormal.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 u = glm::normalize(glm::cross(aNormal, helper));
        const Vector3 w = glm::cross(aNormal, u);
        std::array<std::pair<float, Vector3>, 64> sorted;
        const std::size_t count = std::min<std::size_t>(cap.size(), sorted.size());
        for (std::size_t i = 0; i < count; ++i)
        {
            sorted[i] = {PseudoAngle(glm::dot(cap[i] - mid, u), glm::dot(cap[i] - mid, w)), cap[i]};
        }
        std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < count; ++i)
        {
            cap[i] = sorted[i].second;
        }
        cap.resize(count);
        aBelow.faces.push_back(cap);
        aAbove.faces.push_back(std::move(cap));
    }
    if (aBelow.faces.size() < 4 || aAbove.faces.size() < 4)
    {
        // The plane only grazed the solid: one side is all of it.
        for (const Moved& m : moved)
        {
            aSolid.faces[m.from] = std::move((m.above ? aAbove : aBelow).faces[m.to]);
        }
        aBelow.faces.clear();
        aAbove.faces.clear();
    }
}

// Volume and centre in one pass over the faces.
ConvexPiece MakePiece(ConvexSolid&& aSolid)
{
    ConvexPiece piece;
    // Relative to the corners' mean, so single precision is plenty for a piece.
    const Vector3 c = VertexMean(aSolid);
    float volume = 0.0f;
    Vector3 sum(0.0f);
    for (const auto& face : aSolid.faces)
    {
        const Vector3 a = face[0] - c;
        for (std::size_t i = 1; i + 1 < face.size(); ++i)
        {
            const Vector3 b = face[i] - c;
            const Vector3 d = face[i + 1] - c;
            const float v = std::abs(glm::dot(a, glm::cross(b, d))) * (1.0f / 6.0f);
            volume += v;
            sum += (a + b + d) * (0.25f * v);
        }
    }
    piece.volume = volume;
    piece.centroid = volume > 0.0f ? c + sum / volume : c;
    piece.solid = std::move(aSolid);
    return piece;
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
    const int count = std::clamp(aCount, 1, 64);
    pieces.reserve(static_cast<std::size_t>(count));
    pieces.push_back(MakePiece(ConvexSolid(aSolid)));
    const float whole = pieces.front().volume;
    if (whole <= 0.0f)
    {
        pieces.clear();
        return pieces;
    }
    const Vector3 centre = pieces.front().centroid;

    Vector3 low(0.0f), high(0.0f);
    bool firstVertex = true;
    for (const auto& face : aSolid.faces)
    {
        for (const Vector3& p : face)
        {
            low = firstVertex ? p : glm::min(low, p);
            high = firstVertex ? p : glm::max(high, p);
            firstVertex = false;
        }
    }
    const Vector3 extent = high - low;
    const float eps = glm::length(extent) * 1e-6f;
    // A pane (one side much thinner than the others) breaks across its face: every cut then holds the
    // thin axis, as cracks run through glass.
    int thin = 0;
    for (int i = 1; i < 3; ++i)
    {
        thin = extent[i] < extent[thin] ? i : thin;
    }
    const float others = std::min(extent[(thin + 1) % 3], extent[(thin + 2) % 3]);
    const bool pane = extent[thin] < 0.5f * others;
    Vector3 thinAxis(0.0f);
    thinAxis[thin] = 1.0f;

    Vector3 hit = (std::isfinite(aBreakPoint.x) && std::isfinite(aBreakPoint.y) && std::isfinite(aBreakPoint.z))
                      ? glm::clamp(aBreakPoint, low, high)
                      : centre;
    for (int step = 0; step < 20 && !aSolid.Contains(hit); ++step)
    {
        hit = centre + (hit - centre) * 0.8f;
    }

    SplitRandom random{aSeed};
    auto randomNormal = [&]()
    {
        for (;;)
        {
            Vector3 n{Unit(random) * 2.0f - 1.0f, Unit(random) * 2.0f - 1.0f, Unit(random) * 2.0f - 1.0f};
            if (pane)
            {
                n -= thinAxis * glm::dot(n, thinAxis);
            }
            const float length = glm::length(n);
            if (length > 0.1f && length <= 1.0f)
            {
                return n / length;
            }
        }
    };

    // Every cut halves the largest piece through its centre, so each side keeps at least about four
    // ninths of it and no piece is a sliver. The cuts radiate from the hit, every other one crosses a
    // ray, with some jitter: cracks spread out from where the glass was struck.
    ConvexSolid below, above;
    int failures = 0;
    std::size_t hitPiece = 0; // the piece the hit lies in (on the first crack: the side below it)
    for (int cut = 0; static_cast<int>(pieces.size()) < count && failures < 8 * count; ++cut)
    {
        std::size_t largest = 0;
        for (std::size_t i = 1; i < pieces.size(); ++i)
        {
            largest = pieces[i].volume > pieces[largest].volume ? i : largest;
        }
        ConvexPiece& piece = pieces[largest];
        const Vector3 through = cut == 0 ? hit : piece.centroid;
        Vector3 ray = piece.centroid - hit;
        if (pane)
        {
            ray -= thinAxis * glm::dot(ray, thinAxis);
        }
        Vector3 normal = randomNormal();
        if (glm::length(ray) > eps * 100.0f)
        {
            ray = glm::normalize(ray);
            // Along the ray: the plane holds the ray (a radial crack); across it: a ring crack.
            Vector3 side = pane ? glm::cross(thinAxis, ray) : glm::cross(ray, normal);
            if (glm::length(side) > 1e-3f)
            {
                side = glm::normalize(side);
                const Vector3 base = (cut % 2 == 0) ? side : ray;
                normal = glm::normalize(base + normal * (failures == 0 ? 0.35f : 1.0f));
            }
        }
        // A cut through a piece's centre leaves at least about four ninths of it on either side, so it
        // can take the piece's faces; the first cut, through the hit, may still be refused for a sliver.
        const bool take = cut > 0;
        Cut(piece.solid, normal, glm::dot(normal, through), eps, below, above, take);
        if (below.faces.empty())
        {
            ++failures;
            continue;
        }
        ConvexPiece a = MakePiece(std::move(below));
        ConvexPiece b = MakePiece(std::move(above));
        if (!take && (a.volume < whole * 0.01f || b.volume < whole * 0.01f))
        {
            ++failures;
            below = ConvexSolid{};
            above = ConvexSolid{};
            continue;
        }
        failures = 0;
        if (largest == hitPiece && cut > 0 && glm::dot(normal, hit) > glm::dot(normal, through))
        {
            hitPiece = pieces.size();
        }
        pieces[largest] = std::move(a);
        pieces.push_back(std::move(b));
        below = ConvexSolid{};
        above = ConvexSolid{};
    }

    // The piece at the hit comes first.
    std::swap(pieces[0], pieces[hitPiece]);
    return pieces;
}

} // namespace platform
