// The replaced operators live beside Allocations() on purpose: a benchmark that reads the count pulls
// this object file from the archive, and with it the replacement.
#include "bench/Allocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<long long> gAllocations{0};

void* Allocate(std::size_t aSize)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(aSize == 0 ? 1 : aSize))
    {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

long long bench::Allocations()
{
    return gAllocations.load(std::memory_order_relaxed);
}

// The replacement pairs malloc with free by design; GCC sees the inlined pair and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t aSize)
{
    return Allocate(aSize);
}

void* operator new[](std::size_t aSize)
{
    return Allocate(aSize);
}

void operator delete(void* aMemory) noexcept
{
    std::free(aMemory);
}

void operator delete[](void* aMemory) noexcept
{
    std::free(aMemory);
}

void operator delete(void* aMemory, std::size_t) noexcept
{
    std::free(aMemory);
}

void operator delete[](void* aMemory, std::size_t) noexcept
{
    std::free(aMemory);
}
