/*
 * Gives the registry a name for each common widget class, from buttons and timers to the three
 * parts of a tab group. ISwitchButton and ISystemUI are not registered, since they are plain
 * interfaces; SwitchComposit reaches them through the components that implement them.
 */
#include "meta/widgets/MetaWidgetsComponents.h"

#include "meta/widgets/BaseButton.h"
#include "meta/widgets/ButtonShowOnCondition.h"
#include "meta/widgets/CountdownTimer.h"
#include "meta/widgets/DeactivateOnStart.h"
#include "meta/widgets/RewardReadyTester.h"
#include "meta/widgets/SwitchButton.h"
#include "meta/widgets/SwitchComposit.h"
#include "meta/widgets/SwitchSystem.h"
#include "meta/widgets/TextBox.h"
#include "meta/widgets/TextCloud.h"
#include "meta/widgets/TextPopup.h"

#include <platform/data/ComponentRegistry.h>

void RegisterMetaWidgetsComponents(platform::ComponentRegistry& aRegistry)
{
    // The string is passed separately from the type, so renaming a class leaves its registered
    // name as it was until the string is changed too.
    aRegistry.Register<BaseButton>("BaseButton");
    aRegistry.Register<CountdownTimer>("CountdownTimer");
    aRegistry.Register<SwitchButton>("SwitchButton");
    aRegistry.Register<SwitchComposit>("SwitchComposit");
    aRegistry.Register<SwitchSystem>("SwitchSystem");
    aRegistry.Register<TextPopup>("TextPopup");
    aRegistry.Register<TextBox>("TextBox");
    aRegistry.Register<TextCloud>("TextCloud");
    aRegistry.Register<ButtonShowOnCondition>("ButtonShowOnCondition");
    aRegistry.Register<DeactivateOnStart>("DeactivateOnStart");
    aRegistry.Register<RewardReadyTester>("RewardReadyTester");
}
