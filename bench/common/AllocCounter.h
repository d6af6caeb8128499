#pragma once
// Counts heap allocations of the whole process (the benchmark executable replaces the global operator new).
// A benchmark reads the count before and after the work it measures.
#include <cstdint>

namespace Bench {

std::uint64_t AllocationCount();
// The calling thread's allocations only.
std::uint64_t ThreadAllocationCount();
std::uint64_t AllocatedBytes();

} // namespace Bench
