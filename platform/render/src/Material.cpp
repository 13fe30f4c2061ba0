/*
 * Describes a surface's name, colour, texture and unlit flag, and loads the texture when it is
 * first asked for. Materials that loaded from texturePath are tracked in a shared list, so
 * ReleaseUnusedTextures can drop those not asked for since its last call. Textures set in code are
 * never tracked and so are not released there.
 */
#include "platform/render/Material.h"

#include "platform/data/FieldVisitor.h"

#include <vector>

namespace platform
{

void Material::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("name", name);
    aVisitor.Field("color", color);
    aVisitor.Field("texture", texturePath);
    aVisitor.Field("unlit", unlit);
}

namespace
{
// Scene loads so far (Material::ReleaseUnusedTextures).
std::uint32_t gPeriod = 0;

std::vector<const Material*>& Tracked()
{
    // The list holds raw pointers, so a material has to leave it before it is destroyed, which the
    // destructor sees to.
    static std::vector<const Material*> materials;
    return materials;
}
} // namespace

Material::Material(const Material& aOther)
    : Preset(aOther), name(aOther.name), color(aOther.color), texturePath(aOther.texturePath), unlit(aOther.unlit)
{
    // A texture loaded from a path isn't shared with the copy. The copy loads it on its own first
    // use and is then tracked itself.
    if (!aOther._tracked)
    {
        _texture = aOther._texture;
        _loadedPath = aOther._loadedPath;
    }
}

Material& Material::operator=(const Material& aOther)
{
    if (this != &aOther)
    {
        Preset::operator=(aOther);
        name = aOther.name;
        color = aOther.color;
        texturePath = aOther.texturePath;
        unlit = aOther.unlit;
        // If the old list entry stayed, a later release could drop a texture that was set in code.
        Untrack();
        _texture = aOther._tracked ? nullptr : aOther._texture;
        _loadedPath = aOther._tracked ? std::string() : aOther._loadedPath;
    }
    return *this;
}

Material::~Material()
{
    Untrack();
}

void Material::Untrack() const
{
    if (_tracked)
    {
        std::erase(Tracked(), this);
        _tracked = false;
    }
}

void Material::SetTexture(std::shared_ptr<Texture2D> aTexture)
{
    // A texture set in code is the owner's to keep.
    Untrack();
    _texture = std::move(aTexture);
}

const std::shared_ptr<Texture2D>& Material::Texture() const
{
    _drawnIn = gPeriod;
    if (!texturePath.empty() && _loadedPath != texturePath)
    {
        // Loaded once per path; a missing file is logged once and draws untextured.
        _loadedPath = texturePath;
        _texture = Texture2D::Load(texturePath);
        // A tracked material whose path changes loads again but must not be listed twice.
        if (_texture && !_tracked)
        {
            Tracked().push_back(this);
            _tracked = true;
        }
    }
    return _texture;
}

std::size_t Material::ReleaseUnusedTextures()
{
    std::size_t released = 0;
    std::erase_if(Tracked(), [&](const Material* aMaterial) {
        // A material last used in period 3 survives the call that ends period 3. If period 4
        // passes without use, the next call releases it. Clearing _loadedPath lets Texture() load
        // it again later.
        if (aMaterial->_drawnIn == gPeriod)
        {
            return false;
        }
        aMaterial->_texture.reset();
        aMaterial->_loadedPath.clear();
        aMaterial->_tracked = false;
        ++released;
        return true;
    });
    ++gPeriod;
    return released;
}

const std::shared_ptr<Material>& Material::Default()
{
    // One shared instance, so a change to it shows wherever the default is used.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default";
        return m;
    }();
    return material;
}

} // namespace platform
