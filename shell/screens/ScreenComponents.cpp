/*
 * Ties the component classes of these screens to the text names under which a view resource refers
 * to them. A controller asks for the types just before it creates its view, and the registration
 * runs then only if the current registry lacks them.
 */
#include "shell/screens/ScreenComponents.h"

#include "shell/screens/gameover/GameOverView.h"
#include "shell/screens/labels/FlyingLabel.h"
#include "shell/screens/leaderboard/LeadboardList.h"
#include "shell/screens/leaderboard/LeadboardRow.h"
#include "shell/screens/leaderboard/LeadboardView.h"
#include "shell/screens/labels/FlyingLabelsView.h"
#include "shell/screens/names/NameData.h"
#include "shell/screens/rateus/RateUsView.h"
#include "shell/screens/rateus/StarButton.h"
#include "shell/screens/toast/PopupNotifyView.h"
#include "shell/ui/ScreenSupport.h"

#include <platform/data/ComponentRegistry.h>

void RegisterShellScreenComponents(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<GameOverView>("GameOverView");
    aRegistry.Register<PopupNotifyView>("PopupNotifyView");
    aRegistry.Register<RateUsView>("RateUsView");
    aRegistry.Register<StarButton>("StarButton");
    aRegistry.Register<FlyingLabelsView>("FlyingLabelsView");
    aRegistry.Register<FlyingLabel>("FlyingLabel");
    aRegistry.Register<LeadboardView>("LeadboardView");
    aRegistry.Register<LeadboardList>("LeadboardList");
    aRegistry.Register<LeadboardRow>("LeadboardRow");
    aRegistry.RegisterPreset<NameData>("NameData");
}

namespace screens
{
void EnsureScreenTypes()
{
    // The shared UI types come first and are ensured even when no registry is current.
    EnsureUiTypes();
    platform::ComponentRegistry* registry = platform::ComponentRegistry::Current();
    // One name stands for the whole set: once "GameOverView" is found, the other registrations are
    // taken as done, so repeated calls from several controllers register nothing twice.
    if (registry != nullptr && registry->Find("GameOverView") == nullptr)
        RegisterShellScreenComponents(*registry);
}
} // namespace screens
