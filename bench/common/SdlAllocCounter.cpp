/*
 * Puts counting wrappers between SDL and its memory functions: each allocating wrapper adds one to
 * a shared total and passes the call on to the saved function, while frees pass through uncounted.
 */
#include "bench/common/SdlAllocCounter.h"

#include <SDL.h>

#include <atomic>

namespace {
std::atomic<std::uint64_t> allocations{0};
SDL_malloc_func realMalloc = nullptr;
SDL_calloc_func realCalloc = nullptr;
SDL_realloc_func realRealloc = nullptr;
SDL_free_func realFree = nullptr;

void* SDLCALL CountMalloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return realMalloc(size);
}
void* SDLCALL CountCalloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return realCalloc(count, size);
}
// A reallocation counts as one: it may move the block (a resize in place is counted too).
void* SDLCALL CountRealloc(void* p, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return realRealloc(p, size);
}
void SDLCALL ForwardFree(void* p) {
    realFree(p);
}
} // namespace

namespace Bench {

bool InstallSdlAllocCounter() {
    // A set realMalloc marks the wrappers as installed. Fetching again would save the wrappers
    // themselves as the real functions, and each call would then recurse without end.
    if (realMalloc != nullptr) return true;
    SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
    if (SDL_SetMemoryFunctions(CountMalloc, CountCalloc, CountRealloc, ForwardFree) == 0) return true;
    // Clears the mark, so a later call tries again.
    realMalloc = nullptr;
    return false;
}

std::uint64_t SdlAllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

} // namespace Bench
