/*
 * Registers the camera, the mesh, sprite, line and particle renderers, and the material preset
 * with the given registry. Each string is the key its type is registered under, so changing one
 * changes the name that lookups must use.
 */
#include "platform/render/RenderComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace platform
{

void RegisterRenderComponents(ComponentRegistry& aRegistry)
{
    aRegistry.Register<Camera>("Camera");
    aRegistry.Register<MeshRenderer>("MeshRenderer");
    aRegistry.Register<SpriteRenderer>("SpriteRenderer");
    aRegistry.Register<LineRenderer>("LineRenderer");
    aRegistry.Register<ParticleSystem>("ParticleSystem");
    aRegistry.RegisterPreset<Material>("Material");
}

} // namespace platform
