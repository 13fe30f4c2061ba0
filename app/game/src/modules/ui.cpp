/*
 * Registers the UI component types with the given registry and, on install, adds the UI system to
 * the engine.
 */
#include "Module.h"

#include <platform/ui/UiSystem.h>

namespace game::modules
{
extern const Module ui{
    .name = "ui",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { platform::RegisterUiComponents(aRegistry); },
    .install = [](platform::Engine& aEngine, const ModuleOptions&) {
        platform::AddUiSystem(aEngine);
        return true;
    },
};
} // namespace game::modules
