// ManagerControllers: the registry of one level scene's controllers and actors (IActiveObject).
//
// Lives on the level's "Stage" root. When its object is created (Awake, after every object of the scene
// exists) it becomes Current and collects every component on its object and below that implements
// IActiveObject, active objects only, in hierarchy order (depth first). When it is destroyed (the level
// scene unloads) the list empties and Current is cleared, but only when Current is this one (a second
// registry being destroyed never hides the live one).
//
// Lookups are linear scans in registration order with a type test (a derived type matches its base); the
// first match wins. Between levels, and in a scene without a registry, GetController returns null: callers
// test for it. Entries whose object was destroyed during the level are skipped. Main thread only.
#pragma once

#include "shell/registry/IActiveObject.h"

#include <platform/core/Component.h>
#include <platform/core/Ref.h>
#include <platform/core/RememberedCast.h>

#include <vector>

class ManagerControllers : public platform::Component
{
public:
    static ManagerControllers* Current() { return _current; }

    // The first registered T of the current level, or null when none is or no level is loaded.
    template <class T> static T* GetController()
    {
        return _current ? _current->FindController<T>() : nullptr;
    }

    template <class T> T* FindController() const
    {
        for (const Entry& entry : _controllers)
        {
            if (!entry.component.IsAlive())
            {
                continue;
            }
            if (T* found = platform::RememberedCast<T>(entry.object))
            {
                return found;
            }
        }
        return nullptr;
    }

    // The registered objects still alive, in registration order.
    std::vector<IActiveObject*> Controllers() const;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry
    {
        platform::Ref<platform::Component> component;
        IActiveObject* object = nullptr;
    };

    static inline ManagerControllers* _current = nullptr;
    std::vector<Entry> _controllers;
};
