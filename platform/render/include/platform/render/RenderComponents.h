// Registers the render module's component types ("Camera", "MeshRenderer", "SpriteRenderer",
// "LineRenderer", "ParticleSystem") and the "Material" preset with a registry.
#pragma once

namespace platform
{

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& aRegistry);

} // namespace platform
