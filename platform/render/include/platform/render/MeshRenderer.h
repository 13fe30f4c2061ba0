// MeshRenderer: draws a mesh (a primitive by default) with its material, lit flat by the scene light.
// Many renderers of the same mesh and texture draw in one instanced call.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform
{

class MeshRenderer : public Renderer
{
public:
    MeshRenderer();

    PrimitiveType primitive() const { return _primitive; }
    // Uses the shared primitive mesh.
    void SetPrimitive(PrimitiveType aType);
    // A mesh of one's own (null: back to the primitive).
    void SetMesh(std::shared_ptr<Mesh> aMesh);
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }

    Bounds bounds() const override;
    void Collect(render_detail::FrameBuilder& aFrame, const Camera& aCamera) override;
    void VisitFields(FieldVisitor& aVisitor) override;
    void Awake() override;

private:
    PrimitiveType _primitive = PrimitiveType::Cube;
    std::shared_ptr<Mesh> _mesh;
    bool _ownMesh = false;
};

} // namespace platform
