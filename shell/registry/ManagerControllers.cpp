/*
 * Fills the level's registry on Awake and hands out a fresh list of the live entries on request.
 */
#include "shell/registry/ManagerControllers.h"

#include <platform/core/GameObject.h>

std::vector<IActiveObject*> ManagerControllers::Controllers() const
{
    std::vector<IActiveObject*> out;
    for (const Entry& entry : _controllers)
    {
        if (entry.component.IsAlive())
        {
            out.push_back(entry.object);
        }
    }
    return out;
}

void ManagerControllers::Awake()
{
    _current = this;
    _controllers.clear();
    for (IActiveObject* found : gameObject().GetComponentsInChildren<IActiveObject>(false))
    {
        // The interface alone cannot tell whether its object still exists, so the component is
        // kept beside it and tested before the raw pointer is used.
        if (auto* component = dynamic_cast<platform::Component*>(found))
        {
            _controllers.push_back({platform::Ref<platform::Component>(component), found});
        }
    }
}

void ManagerControllers::OnDestroy()
{
    _controllers.clear();
    if (_current == this)
    {
        _current = nullptr;
    }
}
