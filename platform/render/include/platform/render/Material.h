// A material: how a surface is drawn. A preset, so scenes name shared materials by path
// ("presets/materials/Ground"); a renderer's material() gives it its own copy on first use.
#pragma once

#include "platform/core/Math.h"
#include "platform/data/Preset.h"
#include "platform/render/Texture2D.h"

#include <memory>
#include <string>

namespace platform
{

class Material : public Preset
{
public:
    Material() = default;
    explicit Material(Color aColor) : color(aColor) {}

    std::string name;
    Color color = Color::white();
    // Path of a texture under content/resources/ (no extension); empty for none. Loaded on first draw.
    std::string texturePath;
    // Unlit materials ignore the light: sprites, effects, glowing props.
    bool unlit = false;

    void VisitFields(FieldVisitor& aVisitor) override;

    // The texture to draw with (mainTexture, else the one named by texturePath, else none).
    const std::shared_ptr<Texture2D>& Texture() const;
    void SetTexture(std::shared_ptr<Texture2D> aTexture) { _texture = std::move(aTexture); }
    bool HasTexture() const { return _texture != nullptr || !texturePath.empty(); }

    // Renderers without a material use this one: white, lit.
    static const std::shared_ptr<Material>& Default();

private:
    mutable std::shared_ptr<Texture2D> _texture;
    mutable std::string _loadedPath;
};

} // namespace platform
