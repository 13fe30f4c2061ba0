/*
 * Shared base of the drawable components: it enters them in the render world while enabled and
 * settles which material and tint they draw with. Without a material of its own a renderer falls
 * back to the default one.
 */
#include "platform/render/Renderer.h"

#include "FrameBuilder.h"
#include "platform/data/FieldVisitor.h"

namespace platform
{

Renderer::~Renderer() = default;

void Renderer::OnEnable()
{
    render_detail::RenderWorld::Get().renderers.Add(this);
}

void Renderer::OnDisable()
{
    render_detail::RenderWorld::Get().renderers.Remove(this);
    _visible = false;
    _seenThisFrame = false;
}

// The first call copies the shared material, so edits through the returned reference leave other
// renderers alone. The copy's path is emptied, since it no longer stands for the asset it came
// from.
Material& Renderer::material()
{
    if (!_ownsMaterial)
    {
        const std::shared_ptr<Material>& shared = sharedMaterial();
        _material = AssetRef<Material>(std::make_shared<Material>(*shared));
        _material->SetPath({});
        _ownsMaterial = true;
    }
    return *_material;
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const
{
    return _material ? _material.Shared() : Material::Default();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> aMaterial)
{
    _material = AssetRef<Material>(std::move(aMaterial));
    _ownsMaterial = false;
}

void Renderer::SetMaterial(const Material& aMaterial)
{
    _material = AssetRef<Material>(std::make_shared<Material>(aMaterial));
    _ownsMaterial = true;
}

Color Renderer::FinalColor() const
{
    return sharedMaterial()->color * color;
}

void Renderer::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("material", _material);
    aVisitor.Field("color", color);
    aVisitor.Field("sortingOrder", sortingOrder);
}

} // namespace platform
