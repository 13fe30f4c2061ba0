// SpriteRenderer: a coloured or textured quad in the object's xy plane, facing -z.
// Without a sprite it draws a plain rectangle of `size` world units (drawing areas, backdrops).
#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace platform
{

class SpriteRenderer : public Renderer
{
public:
    std::shared_ptr<Sprite> sprite;
    // Path of the sprite's texture under content/resources/ (no extension); loaded as the field is read
    // (an object made switched off, a star shown later in play, has it ready) or on Awake when set in code.
    std::string spritePath;
    // World size at scale 1 when there is no sprite.
    Vector2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;

    // Size of the drawn quad at scale 1.
    Vector2 DrawnSize() const;
    Bounds bounds() const override;
    void Collect(render_detail::FrameBuilder& aFrame, const Camera& aCamera) override;
    void VisitFields(FieldVisitor& aVisitor) override;
    void Awake() override;

private:
    // Loads spritePath unless a sprite is set or this path was tried already (a missing one logs once).
    void LoadSprite();
    std::string _triedPath;
};

} // namespace platform
