// RememberedCast<T>(p): dynamic_cast<T*>(p), remembered per dynamic class of *p. The T part of every
// object of one class sits at the same offset from its From part, since no class in this tree has a
// virtual base (whose place could differ while an object is being built or torn down). Lookups that cast
// every entry of a long list to the class asked for (the scene-wide finds, the level's registries) pay
// for the full cast once per class. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform
{
namespace detail
{
// Offsets by class: an open table that doubles at half full, so a T asked of every class of a long
// session never falls back to the full cast. Its heap part is never freed, so casts made while statics
// are torn down at exit still find it.
class CastCache
{
public:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN; // not a T

    // The offset remembered for aType, or null when aType was not seen yet.
    const std::ptrdiff_t* Find(const std::type_info* aType) const
    {
        const Slot* const slots = _heap != nullptr ? _heap : _inline;
        for (std::size_t at = Home(aType, _mask);; at = (at + 1) & _mask)
        {
            const Slot& slot = slots[at];
            if (slot.type == aType)
                return &slot.offset;
            if (slot.type == nullptr)
                return nullptr;
        }
    }
    void Add(const std::type_info* aType, std::ptrdiff_t aOffset);

private:
    struct Slot
    {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static std::size_t Home(const std::type_info* aType, std::size_t aMask)
    {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(aType) >> 3) * 0x9E3779B97F4A7C15ull >> 40) &
               aMask;
    }

    // The first classes fit in place, so most casts never allocate; one asked of many classes (the
    // scene-wide finds) moves to the heap as it grows, during the loads that bring new classes.
    static constexpr std::size_t kInline = 64;
    Slot _inline[kInline] = {};
    Slot* _heap = nullptr;
    std::size_t _mask = kInline - 1;
    std::size_t _used = 0;
};
} // namespace detail

template <class T, class From>
T* RememberedCast(From* aFrom)
{
    if (aFrom == nullptr)
        return nullptr;
    static constinit detail::CastCache cache;
    const std::type_info* type = &typeid(*aFrom);
    auto* const bytes = reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(aFrom));
    if (const std::ptrdiff_t* offset = cache.Find(type))
        return *offset == detail::CastCache::kNone ? nullptr : reinterpret_cast<T*>(bytes + *offset);
    T* cast = dynamic_cast<T*>(aFrom);
    cache.Add(type, cast ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(cast)) - bytes
                         : detail::CastCache::kNone);
    return cast;
}

} // namespace platform
