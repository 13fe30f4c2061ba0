// Finding a template controller: the Menu scenario of the engine's root, then the controller in it.
// Null when there is no Menu scenario or it holds no such controller.
#pragma once

#include "shell/registry/Menu.h"

#include <framework/ZilEngine.h>

namespace screens
{

template <class T>
T* FindInMenu()
{
    Menu* menu = ZilEngine::Get<Menu>();
    return menu ? menu->Get<T>() : nullptr;
}

} // namespace screens
