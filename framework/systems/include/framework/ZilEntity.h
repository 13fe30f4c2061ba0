// ZilEntity: the component that makes a scene object take part in the engine's node families.
//
// Components added or removed through Add<T> and Remove raise EventComponentAdded / EventComponentRemoved,
// which keep every family current; components changed on the object directly are not seen until the
// entity is registered again. An entity that is destroyed while registered leaves the engine (every entry
// of it) when it is destroyed, so no family keeps a node of a dead object.
// Main thread only.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

#include <cstdint>
#include <typeindex>
#include <utility>
#include <vector>

class ZilEntity : public platform::Component
{
public:
    // (entity, the component's type, the component itself). For a removal the component is marked
    // destroyed already; compare it by address only.
    using ComponentChangeDelegate = platform::Event<ZilEntity&, std::type_index, platform::Component*>;
    using EntityDelegate = platform::Event<ZilEntity&>;

    ~ZilEntity() override;

    ComponentChangeDelegate EventComponentAdded;
    ComponentChangeDelegate EventComponentRemoved;
    EntityDelegate EventAddedToEngine;
    EntityDelegate EventRemovedFromEngine;

    bool IsAddedToEngine = false;

    // The object's transform, fetched once.
    platform::Transform& Transform();
    // World pose of that transform.
    platform::Vector3 Position() { return Transform().position(); }
    void SetPosition(const platform::Vector3& aPosition) { Transform().SetPosition(aPosition); }
    platform::Quaternion Rotation() { return Transform().rotation(); }
    void SetRotation(const platform::Quaternion& aRotation) { Transform().SetRotation(aRotation); }

    // By exact run-time type.
    bool Has(std::type_index aType) const { return Get(aType) != nullptr; }
    platform::Component* Get(std::type_index aType) const;
    // T may be any class a component derives from.
    template <class T> bool Has() const { return gameObject().GetComponent<T>() != nullptr; }
    template <class T> T* Get() const { return gameObject().GetComponent<T>(); }

    // Adds a new T to the object and raises EventComponentAdded with T's type.
    template <class T> T* Add()
    {
        T* component = gameObject().AddComponent<T>();
        EventComponentAdded.Raise(*this, std::type_index(typeid(T)), static_cast<platform::Component*>(component));
        return component;
    }
    // DestroyComponent, then EventComponentRemoved with the component's run-time type. Null is refused.
    platform::Component* Remove(platform::Component* aComponent);
    // The object's first T through Remove; null (and nothing raised) when it has none.
    template <class T> T* Remove()
    {
        T* component = Get<T>();
        if (component == nullptr)
        {
            return nullptr;
        }
        Remove(dynamic_cast<platform::Component*>(component));
        return component;
    }

    // Destroys the component (deferred, as Object::Destroy).
    virtual void DestroyComponent(platform::Component* aComponent);

    void OnDestroy() override;

private:
    friend class ZilEngine;

    void Init();
    void LeaveEngine();

    platform::Transform* _cachedTransform = nullptr;
    bool _isInit = false;
    // One pair per registration: the engine's subscriptions to the two component events.
    std::vector<std::pair<platform::EventSubscription, platform::EventSubscription>> _engineSubscriptions;
};
