/*
 * Draws one mesh, either a built-in primitive or a mesh handed over by code. The _ownMesh flag
 * says which of the two is in force: while it is false, _mesh follows _primitive.
 */
#include "platform/render/MeshRenderer.h"

#include "FrameBuilder.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/Bounds.h"

namespace platform
{
namespace
{
constexpr EnumEntry<PrimitiveType> kPrimitiveNames[] = {
    {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule},
    {"Cylinder", PrimitiveType::Cylinder}, {"Quad", PrimitiveType::Quad},     {"Egg", PrimitiveType::Egg},
};
} // namespace

// Starting on the cube means bounds() and Collect() have a mesh to dereference before anything is
// set or loaded.
MeshRenderer::MeshRenderer() : _mesh(Mesh::Primitive(PrimitiveType::Cube))
{
}

void MeshRenderer::SetPrimitive(PrimitiveType aType)
{
    _primitive = aType;
    _mesh = Mesh::Primitive(aType);
    _ownMesh = false;
}

// A null mesh gives up the custom one and goes back to the last chosen primitive, so _mesh does
// not become null here.
void MeshRenderer::SetMesh(std::shared_ptr<Mesh> aMesh)
{
    if (!aMesh)
    {
        SetPrimitive(_primitive);
        return;
    }
    _mesh = std::move(aMesh);
    _ownMesh = true;
}

void MeshRenderer::Awake()
{
    // Loading wrote the primitive field only; follow it unless a mesh was set in code.
    if (!_ownMesh)
    {
        _mesh = Mesh::Primitive(_primitive);
    }
}

Bounds MeshRenderer::bounds() const
{
    return TransformBounds(_mesh->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::Collect(render_detail::FrameBuilder& aFrame, const Camera& /*aCamera*/)
{
    const std::shared_ptr<Material>& m = sharedMaterial();
    aFrame.AddMesh(*_mesh, m->Texture().get(), m->unlit, transform().localToWorldMatrix(), FinalColor(), sortingOrder);
}

void MeshRenderer::VisitFields(FieldVisitor& aVisitor)
{
    Renderer::VisitFields(aVisitor);
    aVisitor.Field("mesh", _primitive, kPrimitiveNames);
    // The visitor may have just changed _primitive, so the mesh is looked up again; a mesh from
    // SetMesh stays.
    if (!_ownMesh)
    {
        _mesh = Mesh::Primitive(_primitive);
    }
}

} // namespace platform
