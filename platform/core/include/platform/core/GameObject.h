// GameObject: a named thing in a scene with a Transform and an ordered list of components.
//
// Ownership: the engine owns every object; a scene lists its roots, a transform its children; destroying an
// object destroys its children and components. Create objects with GameObject::Create (current engine,
// active scene) or Engine::CreateGameObject; never with new.
// Active state: activeSelf is the object's own flag; activeInHierarchy is true when it and every parent
// are active. Hooks run only in the hierarchy-active part of the tree.
// Queries skip components marked by Destroy. "InChildren" includes the object itself and searches depth-first
// in hierarchy order; "InParent" includes the object itself and walks up. Without aIncludeInactive only
// objects active in the hierarchy are searched (a component's enabled flag does not matter).
// Every query works on interfaces: T may be any class a component derives from (dynamic_cast).
// Main thread only.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/RememberedCast.h"
#include "platform/core/Transform.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform
{

class Scene;

namespace detail
{
// dynamic_cast<T*> of a component, remembered per class of component (RememberedCast): the scene-wide
// finds (FindObjectOfType) cast every component of the scene, most of them to a class they are not.
template <class T>
T* ComponentCast(Component* aComponent)
{
    if constexpr (std::is_base_of_v<T, Component>)
        return aComponent;
    else
        return RememberedCast<T>(aComponent);
}
} // namespace detail

class GameObject final : public Object
{
public:
    // In the current engine's active scene, or under aParent (keeping local values at their defaults).
    static GameObject* Create(std::string_view aName = "GameObject", Transform* aParent = nullptr);
    // First object active in the hierarchy, in the loaded scenes in order, whose name is aName; a path
    // "Root/Child" starts at a root object. Null when absent.
    static GameObject* Find(std::string_view aNameOrPath);
    static GameObject* FindWithTag(std::string_view aTag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view aTag);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string_view aName) { _name = aName; }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string_view aTag) { _tag = aTag; }
    bool CompareTag(std::string_view aTag) const { return _tag == aTag; }
    // 0..31; other values are refused with a logged error.
    int layer() const { return _layer; }
    void SetLayer(int aLayer);
    // Counts every layer change of any object: a system that mirrors layers checks this instead of
    // walking all its objects each time it looks.
    static std::uint64_t LayerChanges();

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Runs OnEnable / OnDisable down the subtree, in hierarchy order, when the hierarchy state changes.
    // Deactivating stops the subtree's routines.
    void SetActive(bool aActive);

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }
    Engine& engine() const { return *_engine; }
    // "Root/Child/This"
    std::string Path() const;

    // ---- components ----
    template <class T, class... Args>
    T* AddComponent(Args&&... aArgs)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
        auto component = std::make_unique<T>(std::forward<Args>(aArgs)...);
        T* raw = component.get();
        AttachComponent(std::move(component), HooksOf<T>());
        return raw;
    }
    // For factories (the component registry): aHooks should be HooksOf<Concrete>().
    Component* AddComponent(std::unique_ptr<Component> aComponent, ComponentHookMask aHooks = kAllComponentHooks);

    // The first component that is a T (the object's Transform included), or null.
    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : _components)
            if (!c->_marked)
                if (T* t = detail::ComponentCast<T>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& aOut) const
    {
        aOut = GetComponent<T>();
        return aOut != nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& aOut) const
    {
        for (const auto& c : _components)
            if (!c->_marked)
                if (T* t = detail::ComponentCast<T>(c.get()))
                    aOut.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        GetComponents<T>(out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool aIncludeInactive = false) const
    {
        if (!aIncludeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : _transform->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(aIncludeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& aOut, bool aIncludeInactive = false) const
    {
        if (!aIncludeInactive && !_activeInHierarchy)
            return;
        GetComponents<T>(aOut);
        for (Transform* child : _transform->children())
            child->gameObject().GetComponentsInChildren<T>(aOut, aIncludeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool aIncludeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, aIncludeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool aIncludeInactive = false) const
    {
        for (Transform* t = _transform; t; t = t->parent())
        {
            const GameObject& go = t->gameObject();
            if (!aIncludeInactive && !go._activeInHierarchy)
                continue;
            if (T* found = go.GetComponent<T>())
                return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool aIncludeInactive = false) const
    {
        std::vector<T*> out;
        for (Transform* t = _transform; t; t = t->parent())
        {
            const GameObject& go = t->gameObject();
            if (aIncludeInactive || go._activeInHierarchy)
                go.GetComponents<T>(out);
        }
        return out;
    }

    // Every component, in order, the Transform first (marked ones included; check IsAlive).
    size_t componentCount() const { return _components.size(); }
    // The hooks of every component ever attached here, together. It only grows, so a clear bit means no
    // component of this object has that hook: a module raising it can skip the object without a scan.
    ComponentHookMask componentHooks() const { return _componentHooks; }
    Component* GetComponentAt(size_t aIndex) const
    {
        return aIndex < _components.size() ? _components[aIndex].get() : nullptr;
    }

    // ---- messages by name (see Component.h) ----
    // Every live component of this object with a handler for aName gets it, in component order, disabled
    // ones and those of an inactive object included; returns how many did. No receiver is not an error.
    int SendMessage(std::string_view aName, const MessageArg& aArg = {});
    // The same on this object and then every object below it (active ones only).
    int BroadcastMessage(std::string_view aName, const MessageArg& aArg = {});
    // The same on this object and then each parent up to the root.
    int SendMessageUpwards(std::string_view aName, const MessageArg& aArg = {});

private:
    friend class Engine;
    friend class EngineImpl;
    friend class Transform;
    friend class Component;

    GameObject(Engine& aEngine, Scene& aScene, std::string_view aName);
    void AttachComponent(std::unique_ptr<Component> aComponent, ComponentHookMask aHooks);

    Engine* _engine;
    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    ComponentHookMask _componentHooks = 0;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _marked = false;
    bool _removed = false;
    size_t _engineIndex = 0;
};

// ---- Component queries, forwarded to the object ----
template <class T>
T* Component::GetComponent() const
{
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool aIncludeInactive) const
{
    return _gameObject->GetComponentInChildren<T>(aIncludeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool aIncludeInactive) const
{
    return _gameObject->GetComponentInParent<T>(aIncludeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const
{
    return _gameObject->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool aIncludeInactive) const
{
    return _gameObject->GetComponentsInChildren<T>(aIncludeInactive);
}

} // namespace platform
