// The process-wide table behind object handles; private to platform_core (and its own tests, which move
// the generation count past 32 bits without creating 2^32 objects).
#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <vector>

namespace platform
{

// Process-wide slot table: a handle resolves while its slot holds the same generation. Slots are reused
// last-in-first-out, so each object takes a fresh generation from one 64-bit count that never wraps.
class ObjectRegistry
{
public:
    using Slot = detail::ObjectSlot;

    static uint64_t& NextGeneration()
    {
        static uint64_t next = 1;
        return next;
    }

    static std::vector<Slot>& Slots()
    {
        static std::vector<Slot> slots(1); // slot 0 is the null handle
        return slots;
    }
    static std::vector<uint32_t>& Free()
    {
        static std::vector<uint32_t> free;
        return free;
    }

    static void Register(Object& aObject)
    {
        auto& slots = Slots();
        auto& free = Free();
        uint32_t index;
        if (!free.empty())
        {
            index = free.back();
            free.pop_back();
        }
        else
        {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
            detail::gObjectSlots = slots.data();
            detail::gObjectSlotCount = slots.size();
        }
        slots[index].object = &aObject;
        slots[index].generation = NextGeneration()++;
        aObject._handle = {index, slots[index].generation};
    }

    static void Unregister(Object& aObject)
    {
        auto& slots = Slots();
        const ObjectHandle h = aObject._handle;
        if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation)
            return;
        slots[h.index].object = nullptr;
        // The next object in this slot takes a later generation, so an old handle never resolves to it.
        slots[h.index].generation = 0;
        Free().push_back(h.index);
    }
};

} // namespace platform
