// Menu: the framework scenario "Menu" (priority 1 in the engine) that holds the template screen
// controllers (IController), such as the transition screen and the game-over popup.
//
// Create<T> constructs a T, lists it and adds it to the scenario as a system with priority 0, which runs its
// AddedToEngine (where a template controller creates its view). The scenario owns what it created; a
// controller removed by DestroyController stays allocated until the scenario goes, so pointers handed out
// never dangle. Callers find a controller with ZilEngine::Get<Menu>() and then Get<T>() on the scenario.
// Main thread only.
#pragma once

#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <framework/ZilBaseScenario.h>
#include <platform/core/RememberedCast.h>

#include <type_traits>
#include <vector>

class Menu : public ZilScenario
{
public:
    Menu() : ZilScenario("Menu") {}

    template <class T> T* Create()
    {
        static_assert(std::is_base_of_v<IController, T> && std::is_base_of_v<ISystem, T>,
                      "a Menu controller is an IController and an ISystem");
        T* created = Add<T>(0);
        _controllers.push_back(created);
        return created;
    }
    template <class T> T* GetController() const
    {
        for (IController* controller : _controllers)
        {
            if (T* found = platform::RememberedCast<T>(controller))
            {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> bool ContainsController() const { return GetController<T>() != nullptr; }
    // The first listed T leaves the scenario (its RemovedFromEngine runs) and the list; nothing when none.
    template <class T> void DestroyController()
    {
        for (auto it = _controllers.begin(); it != _controllers.end(); ++it)
        {
            if (T* found = platform::RememberedCast<T>(*it))
            {
                _controllers.erase(it);
                Remove(static_cast<ISystem*>(found));
                return;
            }
        }
    }

private:
    std::vector<IController*> _controllers;
};
