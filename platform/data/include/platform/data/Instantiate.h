// Instantiate: copies of objects and templates.
//
// A copy gets the original's hierarchy (names, active flags, layers, tags, local poses) and, for every
// component of a registered type, a fresh instance with the original's editor fields copied through
// VisitFields; working state (anything VisitFields does not name) starts from the member defaults.
// References inside the copied hierarchy (objects, components, callback targets) point into the copy;
// references outside it are kept. Components of unregistered types are skipped with a logged warning.
//
// The copy is created in one creation batch: every Awake of the copy runs before the call returns, then
// every OnEnable; Start follows on the next frame. The root copy is named after the original plus
// "(Clone)" and goes under aParent (its scene), or to the active scene's roots when aParent is null.
// Pose: with no parent, or with aWorldPositionStays, the copy takes the original's world pose; otherwise
// the original's local values under the new parent. A template copy's root takes the template's
// authored active flag.
// Null (logged) for an empty template or a destroyed original. Main thread only.
#pragma once

#include <platform/core/GameObject.h>
#include <platform/core/Math.h>
#include <platform/data/TemplateRef.h>

namespace platform
{

GameObject* Instantiate(const GameObject& aOriginal, Transform* aParent = nullptr, bool aWorldPositionStays = false);
GameObject* Instantiate(const GameObject& aOriginal, const Vector3& aPosition, const Quaternion& aRotation,
                        Transform* aParent = nullptr);
GameObject* Instantiate(const TemplateRef& aTemplate, Transform* aParent = nullptr, bool aWorldPositionStays = false);
GameObject* Instantiate(const TemplateRef& aTemplate, const Vector3& aPosition, const Quaternion& aRotation,
                        Transform* aParent = nullptr);

// Copies aOriginal's object and returns the copy's component at the same place (null when it was skipped).
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& aOriginal, Transform* aParent = nullptr, bool aWorldPositionStays = false)
{
    const GameObject& source = aOriginal.gameObject();
    GameObject* copy = Instantiate(source, aParent, aWorldPositionStays);
    if (!copy)
        return nullptr;
    for (std::size_t i = 0; i < source.componentCount(); ++i)
        if (source.GetComponentAt(i) == &aOriginal)
            return dynamic_cast<T*>(copy->GetComponentAt(i));
    return nullptr;
}

// The typed form over a template: the first T on the copy's root.
template <class T>
T* Instantiate(const TemplateRef& aTemplate, Transform* aParent = nullptr, bool aWorldPositionStays = false)
{
    GameObject* copy = Instantiate(aTemplate, aParent, aWorldPositionStays);
    return copy ? copy->GetComponent<T>() : nullptr;
}

namespace data
{
struct CopyOptions
{
    Scene* scene = nullptr;           // where a root copy goes (null: the parent's or the active scene)
    Transform* parent = nullptr;
    bool worldPositionStays = false;
    bool cloneSuffix = true;          // append "(Clone)" to the root's name
    int rootActive = -1;              // -1: the original's flag; 0 or 1: this one
    bool hasPose = false;             // place the root at this world pose (before the Awakes)
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
// The shared copy routine behind Instantiate and template instances in scene files.
GameObject* CopyHierarchy(const GameObject& aOriginal, const CopyOptions& aOptions);
} // namespace data

} // namespace platform
