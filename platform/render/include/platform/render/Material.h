// A material: how a surface is drawn. A preset, so scenes name shared materials by path
// ("presets/materials/Ground"); a renderer's material() gives it its own copy on first use.
#pragma once

#include "platform/core/Math.h"
#include "platform/data/Preset.h"
#include "platform/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform
{

class Material : public Preset
{
public:
    Material() = default;
    explicit Material(Color aColor) : color(aColor) {}
    // A copy loads its own texture from texturePath when first drawn (a texture set in code is shared).
    Material(const Material& aOther);
    Material& operator=(const Material& aOther);
    ~Material() override;

    std::string name;
    Color color = Color::white();
    // Path of a texture under content/resources/ (no extension); empty for none. Loaded on first draw.
    std::string texturePath;
    // Unlit materials ignore the light: sprites, effects, glowing props.
    bool unlit = false;

    void VisitFields(FieldVisitor& aVisitor) override;

    // The texture to draw with (mainTexture, else the one named by texturePath, else none).
    const std::shared_ptr<Texture2D>& Texture() const;
    void SetTexture(std::shared_ptr<Texture2D> aTexture);
    bool HasTexture() const { return _texture != nullptr || !texturePath.empty(); }

    // Renderers without a material use this one: white, lit.
    static const std::shared_ptr<Material>& Default();

    // Called at each scene load, before Texture2D::UnloadUnused: materials not drawn since the scene load
    // before let go of the texture they loaded from texturePath (and load it again when drawn). Material
    // presets stay cached for the whole run, so without this every prop picture any level drew would stay
    // on the GPU for good. Returns how many let go.
    static std::size_t ReleaseUnusedTextures();

private:
    void Untrack() const;

    mutable std::shared_ptr<Texture2D> _texture;
    mutable std::string _loadedPath;
    mutable std::uint32_t _drawnIn = 0; // the scene-load period Texture() was last called in
    mutable bool _tracked = false;      // holds a texture loaded from texturePath
};

} // namespace platform
