// The scene-object queries of SceneObjectExtension on a component's object, and copying a component.
//
// CopyTo copies what a component's field list (VisitFields) names: its editor fields, nested records and
// lists, references and assets. C++ has no reflection over private working state, so members the list
// leaves out keep the target's values (a new target starts from its member defaults). Main thread only.
#pragma once

#include "framework/SceneObjectExtension.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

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

    // The target is aTo's own T when aCopyMode is AddIfMissing and it has one; otherwise a new component of
    // aOriginal's run-time type is added to aTo (its type must be in the current component registry, else
    // an error is logged and null returned). aOriginal's fields are copied into the target; with
    // aRemoveOriginalComponent aOriginal is then destroyed (deferred). Returns the target as T.
    template <class T>
        requires std::is_base_of_v<platform::Component, T>
    static T* CopyTo(T& aOriginal, platform::GameObject& aTo, CopyMode aCopyMode, bool aRemoveOriginalComponent)
    {
        platform::Component* target = nullptr;
        if (aCopyMode == CopyMode::AddIfMissing)
        {
            target = aTo.GetComponent<T>();
        }
        if (target == nullptr)
        {
            target = AddComponentLike(aOriginal, aTo);
        }
        if (target == nullptr)
        {
            return nullptr;
        }
        CopyFields(aOriginal, *target);
        if (aRemoveOriginalComponent)
        {
            platform::Object::Destroy(&aOriginal);
        }
        return dynamic_cast<T*>(target);
    }

    // A new component of aOriginal's run-time type on aTo, or null (logged) when the type is not registered.
    static platform::Component* AddComponentLike(const platform::Component& aOriginal, platform::GameObject& aTo);
    // Copies the fields aFrom's field list names into aTo, in list order. When aTo's list has another
    // shape (a different type), copying stops at the first field that does not match, with a warning;
    // false then.
    static bool CopyFields(platform::Component& aFrom, platform::Component& aTo);
};
