#pragma once

#include <initializer_list>

// Heap allocation counting for benchmarks. A program that links bench_allocations and calls Allocations()
// gets the global operator new and delete replaced by malloc/free versions that count every new; it reads
// the count before and after the region it measures and reports the difference.

namespace bench
{

// Allocations made through operator new since the program started, on any thread, leaving out those
// made from inside a library passed to LeaveOutLibrary.
long long Allocations();

// From now on, allocations made from inside a loaded library whose file name contains one of aNameParts
// are counted apart (LeftOutAllocations) instead. For a driver that allocates inside our draw calls, such
// as the software rasteriser's shader compiler, whose heap use a phone's GPU driver does not share. Call
// it after the libraries are loaded, and again after they may have been reloaded (the list is replaced);
// returns how many libraries were found.
int LeaveOutLibraries(std::initializer_list<const char*> aNameParts);
long long LeftOutAllocations();

} // namespace bench
