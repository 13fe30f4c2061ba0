// ObjectFactory: creates a view from a build resource (a template under content/resources/) under a
// parent.
//
// Create<T>(path, parent): instantiates the resource, parents the new object under aParent without keeping
// its world position (when a parent is given), and returns its T, or else the first T among its children
// (inactive ones included). A missing resource or a copy without a T logs an error naming the path and
// returns null (the new object, if any, is kept: the caller may still find it). Main thread only.
#pragma once

#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>

#include <string_view>

class ObjectFactory
{
public:
    ObjectFactory() = delete;

    // The new object, or null after a logged error.
    static platform::GameObject* CreateObject(std::string_view aPath, platform::Transform* aParent = nullptr);

    template <class T> static T* Create(std::string_view aPath, platform::Transform* aParent = nullptr)
    {
        platform::GameObject* created = CreateObject(aPath, aParent);
        if (!created)
        {
            return nullptr;
        }
        T* found = created->GetComponent<T>();
        if (!found)
        {
            found = created->GetComponentInChildren<T>(true);
        }
        if (!found)
        {
            ReportMissingComponent(aPath);
        }
        return found;
    }

private:
    static void ReportMissingComponent(std::string_view aPath);
};
