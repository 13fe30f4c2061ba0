/*
 * Binds each component type to the name under which the registry knows it.
 */
#include "shell/ui/UiComponents.h"

#include "shell/ui/PreloaderView.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/TransitionControllerCanvas.h"
#include "shell/ui/TransitionView.h"
#include "shell/ui/UIButtonTrigger.h"

#include <platform/data/ComponentRegistry.h>

void RegisterShellUiComponents(platform::ComponentRegistry& aRegistry)
{
    // The string is the key that resources use, so changing it breaks those that name it, while
    // the class itself can be renamed freely.
    aRegistry.Register<UIButtonTrigger>("UIButtonTrigger");
    aRegistry.Register<ResizeScreenHandler>("ResizeScreenHandler");
    aRegistry.Register<TransitionView>("TransitionView");
    aRegistry.Register<PreloaderView>("PreloaderView");
    aRegistry.Register<TransitionControllerCanvas>("TransitionControllerCanvas");
}
