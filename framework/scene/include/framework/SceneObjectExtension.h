// Queries on a game object's ancestors and descendants, and a one-frame activation.
//
// The searches in children list the object's own components first (core's GetComponentsInChildren),
// which the "Only" queries rely on. Main thread only.
#pragma once

#include "platform/core/GameObject.h"

#include <string_view>
#include <vector>

class SceneObjectExtension
{
public:
    SceneObjectExtension() = delete;

    // Active, then inactive at once: its creation-time code runs while it stays hidden.
    static void ActivateAndDeactivate(platform::GameObject& aObject)
    {
        aObject.SetActive(true);
        aObject.SetActive(false);
    }

    // Any ancestor (the object itself left out) has the tag (exact text).
    static bool IsChildOfTag(const platform::GameObject& aObject, std::string_view aTag)
    {
        for (platform::Transform* t = aObject.transform().parent(); t != nullptr; t = t->parent())
        {
            if (t->gameObject().tag() == aTag)
                return true;
        }
        return false;
    }
    static bool HasOrIsChildOfTag(const platform::GameObject& aObject, std::string_view aTag)
    {
        return aObject.tag() == aTag || IsChildOfTag(aObject, aTag);
    }

    template <class T> static bool IsChildOfComponent(const platform::GameObject& aObject)
    {
        for (platform::Transform* t = aObject.transform().parent(); t != nullptr; t = t->parent())
        {
            if (t->gameObject().GetComponent<T>() != nullptr)
                return true;
        }
        return false;
    }
    template <class T> static bool HasOrIsChildOfComponent(const platform::GameObject& aObject)
    {
        return aObject.GetComponent<T>() != nullptr || IsChildOfComponent<T>(aObject);
    }

    // From the object up, the first T of the first object active in the hierarchy that has one (any object
    // when aIncludeInactive); null when none.
    template <class T>
    static T* GetComponentInParentExtended(const platform::GameObject& aObject, bool aIncludeInactive)
    {
        for (platform::Transform* t = &aObject.transform(); t != nullptr; t = t->parent())
        {
            const platform::GameObject& object = t->gameObject();
            if (!aIncludeInactive && !object.activeInHierarchy())
                continue;
            if (T* found = object.GetComponent<T>())
                return found;
        }
        return nullptr;
    }

    // The first T of the search when it is not on the object itself; else the search's second T (null
    // when there is only one).
    template <class T>
    static T* GetOnlyComponentInChildren(const platform::GameObject& aObject, bool aIncludeInactive)
    {
        const std::vector<T*> found = aObject.GetComponentsInChildren<T>(aIncludeInactive);
        if (found.empty())
            return nullptr;
        if (!IsOn(found.front(), aObject))
            return found.front();
        return found.size() > 1 ? found[1] : nullptr;
    }
    // Every T of the search, less the object's own first T.
    template <class T>
    static std::vector<T*> GetOnlyComponentsInChildren(const platform::GameObject& aObject, bool aIncludeInactive)
    {
        std::vector<T*> found = aObject.GetComponentsInChildren<T>(aIncludeInactive);
        if (!found.empty() && IsOn(found.front(), aObject))
            found.erase(found.begin());
        return found;
    }

private:
    template <class T> static bool IsOn(T* aComponent, const platform::GameObject& aObject)
    {
        const auto* component = dynamic_cast<const platform::Component*>(aComponent);
        return component != nullptr && &component->gameObject() == &aObject;
    }
};
