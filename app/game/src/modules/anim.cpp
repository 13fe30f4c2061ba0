/*
 * Registers the animation component types and, at install, adds the animator module to the engine;
 * install always reports success.
 */
#include "Module.h"

#include <platform/anim/Animator.h>

namespace game::modules
{
extern const Module anim{
    .name = "anim",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { platform::RegisterAnimComponents(aRegistry); },
    .install = [](platform::Engine& aEngine, const ModuleOptions&) {
        platform::AddAnimatorModule(aEngine);
        return true;
    },
};
} // namespace game::modules
