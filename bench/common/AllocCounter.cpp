/*
 * Replaces the global operator new and delete so that each replaced new adds to running totals,
 * then takes its memory from the C heap. The deletes only free, so work is measured by subtracting
 * two readings. Two totals are shared by all threads; a third is kept per thread.
 */
#include "bench/common/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> bytes{0};
// The calling thread's own (the save store's writer thread allocates apart from the frame).
thread_local std::uint64_t threadAllocations = 0;

// Counts before it allocates, so a request that then fails is counted too.
void* Allocate(std::size_t size) {
    ++threadAllocations;
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for out of memory here, so an empty request
    // takes one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++threadAllocations;
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 become (20 + 15) / 16 * 16 =
    // 32, and 0 becomes 16 below. The byte total keeps the 20 asked for.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
} // namespace

namespace Bench {
std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
std::uint64_t ThreadAllocationCount() {
    return threadAllocations;
}
std::uint64_t AllocatedBytes() {
    return bytes.load(std::memory_order_relaxed);
}
} // namespace Bench

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// Does not call Allocate, whose throw would end the program inside noexcept; failure comes back as
// null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++threadAllocations;
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++threadAllocations;
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// free also takes blocks from aligned_alloc, so the alignment is not needed.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
