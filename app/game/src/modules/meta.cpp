/*
 * Supplies a module entry whose one hook registers the meta layer's component types.
 */
#include "Module.h"

#include "meta/MetaComponents.h"

namespace game::modules
{
extern const Module meta{
    .name = "meta",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { RegisterMetaComponents(aRegistry); },
};
} // namespace game::modules
