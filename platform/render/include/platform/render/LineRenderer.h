// LineRenderer: a polyline of world (or local) points drawn as a flat strip facing the camera.
// Width and colour are interpolated from start to end. A line of fewer than two points draws nothing.
#pragma once

#include "platform/render/Renderer.h"

#include <vector>

namespace platform
{

class LineRenderer : public Renderer
{
public:
    // Points are in world space, or in the object's space when false.
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Growing keeps the existing points; new ones are at the origin.
    void SetPositionCount(int aCount);
    Vector3 GetPosition(int aIndex) const;
    void SetPosition(int aIndex, const Vector3& aPosition);
    void SetPositions(const std::vector<Vector3>& aPositions);
    const std::vector<Vector3>& positions() const { return _positions; }
    void SetWidth(float aWidth) { startWidth = endWidth = aWidth; }

    Bounds bounds() const override;
    void Collect(render_detail::FrameBuilder& aFrame, const Camera& aCamera) override;
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    Vector3 WorldPoint(std::size_t aIndex) const;
    std::vector<Vector3> _positions;
};

} // namespace platform
