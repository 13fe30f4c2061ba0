/*
 * Draws a list of points as a flat ribbon that turns towards the camera. The points are stored in
 * local or world space, and WorldPoint resolves this for both bounds and Collect. Collect rebuilds
 * the ribbon for each camera, writing two triangles per segment straight into the frame builder's
 * vertices. Width and colour blend from start to end along the line.
 */
#include "platform/render/LineRenderer.h"

#include "FrameBuilder.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>

namespace platform
{
void LineRenderer::SetPositionCount(int aCount)
{
    // A negative count empties the list. Growing keeps the existing points and adds zeros.
    _positions.resize(static_cast<std::size_t>(std::max(0, aCount)), Vector3(0.0f));
}

Vector3 LineRenderer::GetPosition(int aIndex) const
{
    if (aIndex < 0 || aIndex >= positionCount())
    {
        return Vector3(0.0f);
    }
    return _positions[static_cast<std::size_t>(aIndex)];
}

void LineRenderer::SetPosition(int aIndex, const Vector3& aPosition)
{
    // An index out of range is ignored and doesn't grow the list, so SetPositionCount has to come
    // first.
    if (aIndex >= 0 && aIndex < positionCount())
    {
        _positions[static_cast<std::size_t>(aIndex)] = aPosition;
    }
}

void LineRenderer::SetPositions(const std::vector<Vector3>& aPositions)
{
    _positions = aPositions;
}

// Does no range check, so callers must pass an index below the number of points.
Vector3 LineRenderer::WorldPoint(std::size_t aIndex) const
{
    return useWorldSpace ? _positions[aIndex] : transform().TransformPoint(_positions[aIndex]);
}

Bounds LineRenderer::bounds() const
{
    if (_positions.empty())
    {
        return Bounds(transform().position(), Vector3(0.0f));
    }
    Vector3 lo = WorldPoint(0);
    Vector3 hi = lo;
    for (std::size_t i = 1; i < _positions.size(); ++i)
    {
        const Vector3 p = WorldPoint(i);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Half the larger width is added on every side, because the ribbon's direction depends on a
    // camera not known here. A width of 0.4 makes each axis 0.4 longer in total.
    const float pad = std::max(startWidth, endWidth) * 0.5f;
    return Bounds((lo + hi) * 0.5f, hi - lo + Vector3(pad * 2.0f));
}

void LineRenderer::Collect(render_detail::FrameBuilder& aFrame, const Camera& /*aCamera*/)
{
    const std::size_t n = _positions.size();
    if (n < 2)
    {
        return;
    }
    // Four points give three segments, or four when looped, where the modulo below joins the last
    // point to the first.
    const std::size_t segments = loop ? n : n - 1;
    const Texture2D* texture = sharedMaterial()->Texture().get();
    const Color tint = FinalColor();
    render_detail::DynVertex* v =
        aFrame.AddTriangles(texture, static_cast<std::uint32_t>(segments * 6), sortingOrder, bounds().center);
    for (std::size_t s = 0; s < segments; ++s)
    {
        const std::size_t i0 = s;
        const std::size_t i1 = (s + 1) % n;
        const Vector3 a = WorldPoint(i0);
        const Vector3 b = WorldPoint(i1);
        // Progress counts segments, not distance: with four segments, the second runs from 0.25 to
        // 0.5 however long it is.
        const float t0 = static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        // The strip's side is across the segment and across the view, so it faces the camera.
        Vector3 side = glm::cross(b - a, aFrame.cameraForward());
        // The cross product vanishes when two points coincide or the segment runs along the view.
        // Normalizing it would give NaN, so the camera's up is used.
        if (glm::length(side) < 1e-6f)
        {
            side = aFrame.cameraUp();
        }
        side = glm::normalize(side);
        // Half the blended width goes to each side. Widths of 1 and 3 at t0 = 0.5 give a width of
        // 2, so an offset of 1.
        const Vector3 sa = side * (startWidth + (endWidth - startWidth) * t0) * 0.5f;
        const Vector3 sb = side * (startWidth + (endWidth - startWidth) * t1) * 0.5f;
        const Color32 ca = render_detail::ToColor32(Color::Lerp(startColor, endColor, t0) * tint);
        const Color32 cb = render_detail::ToColor32(Color::Lerp(startColor, endColor, t1) * tint);
        render_detail::DynVertex* q = v + s * 6;
        q[0] = {a - sa, {t0, 0}, ca};
        q[1] = {b - sb, {t1, 0}, cb};
        q[2] = {b + sb, {t1, 1}, cb};
        q[3] = {a - sa, {t0, 0}, ca};
        q[4] = {b + sb, {t1, 1}, cb};
        q[5] = {a + sa, {t0, 1}, ca};
    }
}

void LineRenderer::VisitFields(FieldVisitor& aVisitor)
{
    Renderer::VisitFields(aVisitor);
    aVisitor.Field("positions", _positions);
    aVisitor.Field("useWorldSpace", useWorldSpace);
    aVisitor.Field("loop", loop);
    aVisitor.Field("startWidth", startWidth);
    aVisitor.Field("endWidth", endWidth);
    aVisitor.Field("startColor", startColor);
    aVisitor.Field("endColor", endColor);
}

} // namespace platform
