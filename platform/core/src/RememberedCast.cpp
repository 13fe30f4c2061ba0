/*
 * Stores cast results in an open-addressed hash table that starts in inline storage and moves to
 * the heap when it grows. Collisions step to the next slot and wrap round through the mask.
 */
#include "platform/core/RememberedCast.h"

namespace platform
{

void detail::CastCache::Add(const std::type_info* aType, std::ptrdiff_t aOffset)
{
    // Keeps at least half the slots empty, so the probe loops end. With 8 slots the fifth entry
    // gives 10 > 8 and the table grows to 16.
    if (2 * (_used + 1) > _mask + 1)
    {
        Slot* const old = _heap != nullptr ? _heap : _inline;
        const std::size_t oldSize = _mask + 1;
        _heap = new Slot[2 * oldSize];
        _mask = 2 * oldSize - 1;
        for (std::size_t i = 0; i < oldSize; ++i)
            if (old[i].type != nullptr)
            {
                std::size_t at = Home(old[i].type, _mask);
                while (_heap[at].type != nullptr)
                    at = (at + 1) & _mask;
                _heap[at] = old[i];
            }
        // The inline slots are not a heap block and must not be deleted.
        if (old != _inline)
            delete[] old;
    }
    Slot* const slots = _heap != nullptr ? _heap : _inline;
    std::size_t at = Home(aType, _mask);
    while (slots[at].type != nullptr)
        at = (at + 1) & _mask;
    slots[at] = {aType, aOffset};
    ++_used;
}

} // namespace platform
