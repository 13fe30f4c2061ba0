// Base of everything in a scene that can be destroyed: game objects and components.
//
// Identity: each object gets a process-wide handle (slot + generation) at creation. Generations are 64-bit
// and drawn from one process-wide count, so a handle is never reused however often a slot is. The handle stops
// resolving the moment the object is destroyed or marked for destruction, so every Ref<T> to it reads null
// from then on, while the memory stays valid until the engine removes it (end of frame for Destroy, at once
// for DestroyImmediate). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform
{

struct ObjectHandle
{
    uint32_t index = 0; // 0 is the null handle
    uint64_t generation = 0;

    constexpr bool operator==(const ObjectHandle&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
    // Unique per object for the life of the process: the generation alone tells objects apart.
    constexpr uint64_t Packed() const { return generation; }
};

class Object;

namespace detail
{
// The registry's slot table (Object.cpp owns it), read inline: contact delivery and every Ref resolve
// handles by the million per second.
struct ObjectSlot
{
    Object* object = nullptr;
    uint64_t generation = 0; // 0: empty
};
extern const ObjectSlot* gObjectSlots;
extern std::size_t gObjectSlotCount;
} // namespace detail

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return _handle; }
    // Unique for the life of the process (never reused).
    int64_t GetInstanceID() const { return static_cast<int64_t>(_handle.Packed()); }

    // False once Destroy or DestroyImmediate was called on this object (or an owner of it).
    bool IsAlive() const { return Resolve(_handle) == this; }

    // Marks aObject (a game object with its children and components, or one component) as destroyed at once
    // and removes it at the end of the frame, running OnDisable (if enabled) then OnDestroy (if awoken) for each
    // component, children first. With aDelaySeconds > 0 (game time) the marking happens later; a null or
    // already destroyed object is ignored. Safe inside any hook, event handler, routine or iteration.
    // A Transform cannot be destroyed on its own: destroy its game object.
    static void Destroy(Object* aObject, float aDelaySeconds = 0.0f);
    // Same, but removes now. Safe inside hooks and events too: memory still in use by a running hook is freed
    // only when that hook returns (the object reads destroyed at once).
    static void DestroyImmediate(Object* aObject);

    // Resolves a handle; null when destroyed or never existed.
    static Object* Resolve(ObjectHandle aHandle);

private:
    friend class ObjectRegistry;
    ObjectHandle _handle;
};

inline Object* Object::Resolve(ObjectHandle aHandle)
{
    // An empty slot holds generation 0 and no object, so no extra test is needed for it.
    if (aHandle.index == 0 || aHandle.index >= detail::gObjectSlotCount)
        return nullptr;
    const detail::ObjectSlot& s = detail::gObjectSlots[aHandle.index];
    return s.generation == aHandle.generation ? s.object : nullptr;
}

} // namespace platform

template <>
struct std::hash<platform::ObjectHandle>
{
    size_t operator()(const platform::ObjectHandle& aHandle) const noexcept
    {
        return std::hash<uint64_t>{}(aHandle.Packed());
    }
};
