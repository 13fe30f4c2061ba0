// Adapters from Ref<T> fields to the type-erased ReferenceSlot of FieldVisitor.h.
//
// Ref<GameObject> is an object reference. Any other Ref<T> is a component reference: T may be a component
// type (Transform included) or an interface that components implement; setting it from an object takes
// the object's first component that is a T, in component order.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/data/FieldVisitor.h>

#include <type_traits>

namespace platform
{

template <class T>
class RefSlotAdapter final : public ReferenceSlot
{
public:
    explicit RefSlotAdapter(Ref<T>& aRef) : _ref(aRef) {}

    ReferenceKind Kind() const override
    {
        return std::is_same_v<T, GameObject> ? ReferenceKind::Object : ReferenceKind::Component;
    }

    GameObject* Object() const override
    {
        T* target = _ref.Get();
        if (!target)
            return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return target;
        else
        {
            Component* component = AsComponent(target);
            return component ? &component->gameObject() : nullptr;
        }
    }

    Component* Target() const override
    {
        if constexpr (std::is_same_v<T, GameObject>)
            return nullptr;
        else
            return AsComponent(_ref.Get());
    }

    bool SetObject(GameObject* aObject) override
    {
        if (!aObject)
        {
            _ref.Reset();
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>)
        {
            _ref.Reset(aObject);
            return true;
        }
        else
        {
            T* target = aObject->template GetComponent<T>();
            if (!target)
                return false;
            _ref.Reset(target);
            return true;
        }
    }

    bool SetTarget(Component* aComponent) override
    {
        if (!aComponent)
        {
            _ref.Reset();
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>)
        {
            _ref.Reset(&aComponent->gameObject());
            return true;
        }
        else
        {
            T* target = dynamic_cast<T*>(aComponent);
            if (!target)
                return false;
            _ref.Reset(target);
            return true;
        }
    }

private:
    static Component* AsComponent(T* aTarget)
    {
        if constexpr (std::is_base_of_v<Component, T>)
            return aTarget;
        else
            return dynamic_cast<Component*>(aTarget);
    }

    Ref<T>& _ref;
};

} // namespace platform
