// Ref<T>: a non-owning handle to a game object, a component, or an interface a component implements.
//
// Reads null as soon as the target is destroyed (or marked by Destroy). Equality and hashing are by the
// target's identity, so a Ref to a destroyed target still equals other Refs to that same target, and is
// still != a Ref to anything else; compare with nullptr (or use IsAlive) to test liveness.
// Main thread only. Copying is trivial; no allocation.
#pragma once

#include "platform/core/Object.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace platform
{

template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* aTarget) { Reset(aTarget); }
    Ref(T& aTarget) { Reset(&aTarget); }

    // Converting from a Ref of a derived type (or any type statically convertible to T*).
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& aOther) : _handle(aOther.handle()), _target(aOther.Raw())
    {
    }

    void Reset(T* aTarget = nullptr)
    {
        _target = aTarget;
        _handle = {};
        if (aTarget)
        {
            const Object* object;
            if constexpr (std::is_base_of_v<Object, T>)
                object = static_cast<const Object*>(aTarget);
            else
                object = dynamic_cast<const Object*>(aTarget);
            if (object && object->IsAlive())
                _handle = object->handle();
            else
                _target = nullptr;
        }
    }

    // The target, or null once it is destroyed.
    T* Get() const { return (_handle && Object::Resolve(_handle)) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    ObjectHandle handle() const { return _handle; }
    // The remembered pointer even when dead; only for identity, never dereference it.
    T* Raw() const { return _target; }

    template <class U>
    bool operator==(const Ref<U>& aOther) const
    {
        return _handle == aOther.handle();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* aOther) const { return Get() == aOther && (aOther != nullptr || !IsAlive()); }

    // Typed access through dynamic_cast; null when dead or not a U.
    template <class U>
    U* As() const
    {
        return dynamic_cast<U*>(Get());
    }

private:
    ObjectHandle _handle;
    T* _target = nullptr;
};

} // namespace platform

template <class T>
struct std::hash<platform::Ref<T>>
{
    size_t operator()(const platform::Ref<T>& aRef) const noexcept
    {
        return std::hash<platform::ObjectHandle>{}(aRef.handle());
    }
};
