// The replaced operators live beside Allocations() on purpose: a benchmark that reads the count pulls
// this object file from the archive, and with it the replacement.
#include "bench/Allocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <new>

#include <execinfo.h>
#include <link.h>

namespace
{

std::atomic<long long> gAllocations{0};
std::atomic<long long> gLeftOut{0};

// Text ranges of the left-out libraries; written before a measured region, read by every allocation.
struct Range
{
    std::uintptr_t begin, end;
};
constexpr int kMaxRanges = 16;
Range gRanges[kMaxRanges];
std::atomic<int> gRangeCount{0};

bool InLeftOutLibrary(const void* aAddress, int aCount)
{
    const auto at = reinterpret_cast<std::uintptr_t>(aAddress);
    for (int i = 0; i < aCount; ++i)
        if (at >= gRanges[i].begin && at < gRanges[i].end)
            return true;
    return false;
}

// The caller, or its caller: the library may reach operator new through a standard-library function
// that this program exports (std::string's growth, say).
bool LeftOut(const void* aCaller)
{
    const int count = gRangeCount.load(std::memory_order_acquire);
    if (count == 0)
        return false;
    if (InLeftOutLibrary(aCaller, count))
        return true;
    void* frames[6];
    const int depth = backtrace(frames, 6);
    for (int i = 1; i < depth; ++i)
        if (InLeftOutLibrary(frames[i], count))
            return true;
    return false;
}

__attribute__((always_inline)) inline void* Allocate(std::size_t aSize, const void* aCaller)
{
    if (LeftOut(aCaller))
        gLeftOut.fetch_add(1, std::memory_order_relaxed);
    else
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

long long bench::LeftOutAllocations()
{
    return gLeftOut.load(std::memory_order_relaxed);
}

int bench::LeaveOutLibraries(std::initializer_list<const char*> aNameParts)
{
    // Rescanned each time: a driver unloaded with its context comes back at another address.
    gRangeCount.store(0, std::memory_order_release);
    struct Search
    {
        std::initializer_list<const char*> parts;
        int found = 0;
    } search{aNameParts};
    dl_iterate_phdr(
        [](dl_phdr_info* aInfo, std::size_t, void* aData)
        {
            auto& search = *static_cast<Search*>(aData);
            if (aInfo->dlpi_name == nullptr)
                return 0;
            bool wanted = false;
            for (const char* part : search.parts)
                wanted = wanted || std::strstr(aInfo->dlpi_name, part) != nullptr;
            if (!wanted)
                return 0;
            ++search.found;
            for (int i = 0; i < aInfo->dlpi_phnum; ++i)
            {
                const ElfW(Phdr)& header = aInfo->dlpi_phdr[i];
                const int count = gRangeCount.load(std::memory_order_relaxed);
                if (header.p_type != PT_LOAD || (header.p_flags & PF_X) == 0 || count == kMaxRanges)
                    continue;
                const std::uintptr_t begin = aInfo->dlpi_addr + header.p_vaddr;
                gRanges[count] = {begin, begin + header.p_memsz};
                gRangeCount.store(count + 1, std::memory_order_release);
            }
            return 0;
        },
        &search);
    return search.found;
}

// The replacement pairs malloc with free by design; GCC sees the inlined pair and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t aSize)
{
    return Allocate(aSize, __builtin_return_address(0));
}

void* operator new[](std::size_t aSize)
{
    return Allocate(aSize, __builtin_return_address(0));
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
