/*
 * Supplies a module entry whose one hook registers the shell layer's component types.
 */
#include "Module.h"

#include "shell/ShellComponents.h"

namespace game::modules
{
extern const Module shell{
    .name = "shell",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { RegisterShellComponents(aRegistry); },
};
} // namespace game::modules
