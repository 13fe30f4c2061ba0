/*
 * Supplies a module entry whose one hook registers the templates layer's component types.
 */
#include "Module.h"

#include "templates/TemplatesComponents.h"

namespace game::modules
{
extern const Module templates{
    .name = "templates",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { RegisterTemplatesComponents(aRegistry); },
};
} // namespace game::modules
