#pragma once

// Heap allocation counting for benchmarks. A program that links bench_allocations and calls Allocations()
// gets the global operator new and delete replaced by malloc/free versions that count every new; it reads
// the count before and after the region it measures and reports the difference.

namespace bench
{

// Allocations made through operator new since the program started, on any thread.
long long Allocations();

} // namespace bench
