/*
 * Supplies a module entry whose one hook registers the gameplay layer's component types.
 */
#include "Module.h"

#include "gameplay/GameplayComponents.h"

namespace game::modules
{
extern const Module gameplay{
    .name = "gameplay",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { RegisterGameplayComponents(aRegistry); },
};
} // namespace game::modules
