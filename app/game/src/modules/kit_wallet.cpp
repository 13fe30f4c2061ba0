/*
 * Supplies a module entry whose one hook registers the wallet's component types.
 */
#include "Module.h"

#include <publisher_kit/wallet/ZBDController.h>

namespace game::modules
{
extern const Module kit_wallet{
    .name = "kit_wallet",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { RegisterWalletComponents(aRegistry); },
};
} // namespace game::modules
