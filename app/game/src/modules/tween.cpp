/*
 * Adds the platform's tween module to the engine on install, ignoring the options and reporting
 * success.
 */
#include "Module.h"

#include <platform/tween/TweenModule.h>

namespace game::modules
{
extern const Module tween{
    .name = "tween",
    .install = [](platform::Engine& aEngine, const ModuleOptions&) {
        platform::AddTweenModule(aEngine);
        return true;
    },
};
} // namespace game::modules
