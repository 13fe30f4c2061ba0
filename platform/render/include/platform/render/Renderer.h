// Renderer: the base of everything drawn from the scene (meshes, sprites, lines, particles).
//
// A renderer draws while it is enabled and its object is active in the hierarchy. Its colour comes from
// its material (shared, a preset) multiplied by its own `color`; material() gives the renderer its own
// copy on first use so changes do not leak to other renderers, sharedMaterial() the shared one.
// Colours with alpha below 1 are drawn see-through, after the opaque pass, back to front.
// Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/AssetRef.h"
#include "platform/render/Material.h"

#include <memory>

namespace platform
{

class Camera;

namespace render_detail
{
class FrameBuilder;
}

class Renderer : public Component
{
public:
    ~Renderer() override;

    void SetEnabled(bool aEnabled) { SetEnabledState(aEnabled); }

    // World-space box around what is drawn; culling uses it.
    virtual Bounds bounds() const = 0;
    // Seen by some camera in the last rendered frame.
    bool isVisible() const { return _visible; }

    // Tint multiplied with the material's colour.
    Color color = Color::white();
    // Higher orders draw later (over lower ones) among see-through things.
    int sortingOrder = 0;

    Material& material();
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> aMaterial);
    void SetMaterial(const Material& aMaterial);
    // The colour drawn: material colour x tint.
    Color FinalColor() const;

    void OnEnable() override;
    void OnDisable() override;
    // Fields shared by every renderer: "material", "color", "sortingOrder".
    void VisitFields(FieldVisitor& aVisitor) override;

    // Adds what this renderer draws for aCamera to the frame (culling already passed).
    virtual void Collect(render_detail::FrameBuilder& aFrame, const Camera& aCamera) = 0;

private:
    friend class render_detail::FrameBuilder;
    friend struct RendererAccess;
    AssetRef<Material> _material;
    bool _ownsMaterial = false;
    bool _visible = false;
    bool _seenThisFrame = false;
};

} // namespace platform
