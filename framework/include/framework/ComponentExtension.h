// The scene-object queries of SceneObjectExtension on a component's object, and copying a component.
#pragma once

#include "framework/SceneObjectExtension.h"

#include "platform/core/Component.h"

// Lets code that holds a component, rather than its scene object, run the typed parent and child
// searches. Each query takes the component by reference, so a null pointer must be ruled out
// before the call. It passes gameObject() and the inactive flag on unchanged, so matching and the
// no-match result are decided by SceneObjectExtension.
class ComponentExtension
{
public:
    ComponentExtension() = delete;

    enum class CopyMode
    {
        Add = 0,
        AddIfMissing = 1
    };

    template <class T>
    static T* GetComponentInParentExtended(const platform::Component& aComponent, bool aIncludeInactive)
    {
        return SceneObjectExtension::GetComponentInParentExtended<T>(aComponent.gameObject(), aIncludeInactive);
    }
    template <class T>
    static T* GetOnlyComponentInChildren(const platform::Component& aComponent, bool aIncludeInactive)
    {
        return SceneObjectExtension::GetOnlyComponentInChildren<T>(aComponent.gameObject(), aIncludeInactive);
    }
    template <class T>
    static std::vector<T*> GetOnlyComponentsInChildren(const platform::Component& aComponent, bool aIncludeInactive)
    {
        return SceneObjectExtension::GetOnlyComponentsInChildren<T>(aComponent.gameObject(), aIncludeInactive);
    }
};
