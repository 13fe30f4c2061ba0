/*
 * Hands out the scenario set last, or a built-in root, created on first use, while the pointer is
 * null.
 */
#include "framework/ZilEngine.h"

namespace
{

ZilBaseScenario& BuiltInRoot()
{
    static ZilScenario root("Systems");
    return root;
}

ZilBaseScenario* gScenario = nullptr;

} // namespace

ZilBaseScenario& ZilEngine::Scenario()
{
    return gScenario != nullptr ? *gScenario : BuiltInRoot();
}

// Null brings the built-in root back; the pointer is stored without taking ownership.
void ZilEngine::SetScenario(ZilBaseScenario* aScenario)
{
    gScenario = aScenario;
}
