/*
 * Supplies a module entry whose one hook registers the actors layer's component types.
 */
#include "Module.h"

#include "actors/ActorsComponents.h"

namespace game::modules
{
extern const Module actors{
    .name = "actors",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { RegisterActorsComponents(aRegistry); },
};
} // namespace game::modules
