/*
 * Registers the physics component types and, at install, puts physics into the engine; install
 * always reports success.
 */
#include "Module.h"

#include <platform/physics/PhysicsWorld.h>

namespace game::modules
{
extern const Module physics{
    .name = "physics",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) {
        platform::RegisterPhysicsComponents(aRegistry);
    },
    .install = [](platform::Engine& aEngine, const ModuleOptions&) {
        platform::InstallPhysics(aEngine);
        return true;
    },
};
} // namespace game::modules
