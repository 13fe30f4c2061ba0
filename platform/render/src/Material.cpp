#include "platform/render/Material.h"

#include "platform/data/FieldVisitor.h"

namespace platform
{

void Material::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("name", name);
    aVisitor.Field("color", color);
    aVisitor.Field("texture", texturePath);
    aVisitor.Field("unlit", unlit);
}

const std::shared_ptr<Texture2D>& Material::Texture() const
{
    if (!texturePath.empty() && _loadedPath != texturePath)
    {
        // Loaded once per path; a missing file is logged once and draws untextured.
        _loadedPath = texturePath;
        _texture = Texture2D::Load(texturePath);
    }
    return _texture;
}

const std::shared_ptr<Material>& Material::Default()
{
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default";
        return m;
    }();
    return material;
}

} // namespace platform
